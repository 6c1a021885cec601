/*
 * Checks the list model that feeds QML views, over the three kinds of row used here: value records
 * with properties, object pointers and plain text. The cases read rows through roles as a view
 * would, and compare the exact order of change signals, since a view keeps its position and
 * delegates only when changes are reported finely. In most cases Qt's own model tester listens
 * alongside and fails the test when a signal breaks the model contract.
 */
#include "viewmodels/ListModel.h"

#include "records/GroupInfo.h"
#include "viewmodels/BrowseItemRow.h"
#include "viewmodels/OptionEntry.h"
#include "viewmodels/SelectableOption.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Every structural signal of a model, in order, as "insert 0-2", "remove 0-1", "change 3", "reset".
class ModelLog final {
public:
    // The connections hang on context_, so they end with the log and not with the model. As
    // context_ is declared after entries it is destroyed first, and no signal can reach a list
    // that is gone.
    explicit ModelLog(QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             entries << u"insert %1-%2"_s.arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             entries << u"remove %1-%2"_s.arg(first).arg(last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context_,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             entries << u"change %1-%2"_s.arg(from.row()).arg(to.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context_,
                         [this] { entries << u"reset"_s; });
    }

    QStringList entries;

private:
    QObject context_;
};

// Looks the role up backwards from its name; -1 stands for a name the model does not offer.
int RoleOf(const QAbstractItemModel& model, const QByteArray& name) {
    return model.roleNames().key(name, -1);
}

BrowseItemRow Row(QString name) {
    return BrowseItemRow(GroupInfo{.Kind = u"Art"_s, .GroupName = std::move(name)});
}

} // namespace

class ListModelTest : public QObject {
    Q_OBJECT
private slots:
    void gadgetRows_rolePerPropertyAndRow();
    void changes_areFineGrained();
    void objectRows_ownedAndReleased();
    void textRows_rowIsTheText();
    void indexesAndRolesNotHeld_giveNoValue();
};

void ListModelTest::gadgetRows_rolePerPropertyAndRow() {
    ListModel<OptionEntry> model;
    // Made before the first change, because it follows the model through its signals.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Rebuild({OptionEntry(u""_s, u"전체"_s), OptionEntry(u"k1"_s, u"하나"_s)});

    const QModelIndex second = model.index(1);
    QCOMPARE(model.data(second, RoleOf(model, "Name")).toString(), u"하나"_s);
    QCOMPARE(model.data(second, RoleOf(model, "Key")).toString(), u"k1"_s);
    // Besides one role per property, the "row" role hands over the whole record.
    QCOMPARE(model.data(second, RoleOf(model, "row")).value<OptionEntry>(),
             OptionEntry(u"k1"_s, u"하나"_s));
    QCOMPARE(model.count(), 2);
}

void ListModelTest::changes_areFineGrained() {
    ListModel<BrowseItemRow> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ModelLog log(model);
    QSignalSpy counts(&model, &RowListModel::countChanged);

    // From empty, two rows give insert 0-1 and no remove. Two more give 2-3, and replacing row 1
    // gives a change alone. The next rebuild first removes all four, 0-3, and then inserts 0-0.
    // Appending nothing and rebuilding an empty model with nothing log no entry.
    model.Rebuild({Row(u"a"_s), Row(u"b"_s)});
    model.Append({Row(u"c"_s), Row(u"d"_s)});
    model.Replace(1, Row(u"B"_s));
    model.Rebuild({Row(u"x"_s)});
    model.Append(QList<BrowseItemRow>{});
    model.RemoveAt(0);
    model.Rebuild({});

    QCOMPARE(log.entries, (QStringList{u"insert 0-1"_s, u"insert 2-3"_s, u"change 1-1"_s,
                                       u"remove 0-3"_s, u"insert 0-0"_s, u"remove 0-0"_s}));
    // One for each of the five inserts and removes in the log. The replaced row leaves the count
    // as it was, and so do the two empty calls.
    QCOMPARE(counts.size(), 5);
    QCOMPARE(model.Count(), 0);
}

void ListModelTest::objectRows_ownedAndReleased() {
    ListModel<SelectableOption*> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QPointer<SelectableOption> first = new SelectableOption(u"t1"_s, u"하나"_s, false);
    QPointer<SelectableOption> second = new SelectableOption(u"t2"_s, u"둘"_s, true);
    // The model becomes the parent of the objects and from here on decides when they are deleted;
    // the QPointers just watch.
    model.Rebuild({first, second});
    QCOMPARE(first->parent(), &model);
    // Object rows offer the row itself as their one role, and a delegate reads the properties from
    // the object.
    QCOMPARE(model.roleNames().size(), 1);
    QCOMPARE(model.data(model.index(1), RowListModel::RowRole).value<QObject*>(), second.data());

    // Replacing normally releases the old row, so the model has to notice that old and new are the
    // same pointer, or it would delete the row it still shows.
    model.Replace(1, second); // the same row again stays alive
    model.RemoveAt(0);
    // The removed row is deleted later, not inside RemoveAt, so the event is delivered here before
    // the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(second);
}

void ListModelTest::textRows_rowIsTheText() {
    ListModel<QString> model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.Append(u"서울"_s);
    QCOMPARE(model.data(model.index(0), RowListModel::RowRole).toString(), u"서울"_s);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole), QVariant());
}

void ListModelTest::indexesAndRolesNotHeld_giveNoValue() {
    ListModel<OptionEntry> model;
    ListModel<OptionEntry> other;
    model.Rebuild({OptionEntry(u"k0"_s, u"영"_s), OptionEntry(u"k1"_s, u"하나"_s)});
    other.Append(OptionEntry(u"x"_s, u"x"_s));
    // Kept from before the removal, so it points at row 1 of a model that then has one row.
    const QModelIndex removed = model.index(1);
    model.RemoveAt(1);
    const int name = RoleOf(model, "Name");

    QCOMPARE(model.data(removed, name), QVariant());
    // Row 0 exists in both models; only the index's model pointer tells them apart.
    QCOMPARE(model.data(other.index(0), name), QVariant());
    // With roles numbered on from RowRole, n of them end at RowRole + n - 1, so this value lies
    // beyond the last.
    const int pastLastProperty = RowListModel::RowRole + 1 + int(model.roleNames().size());
    for (const int role : {int(Qt::DisplayRole), pastLastProperty})
        QCOMPARE(model.data(model.index(0), role), QVariant());
    // The row that is still held answers as before, so the empty values above do not come from a
    // broken model.
    QCOMPARE(model.data(model.index(0), name).toString(), u"영"_s);
}

QTEST_GUILESS_MAIN(ListModelTest)
#include "ListModelTest.moc"
