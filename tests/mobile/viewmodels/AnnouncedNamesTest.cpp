/*
 * Guards the agreement between the names that view models announce through PropertyChanged and the
 * notify signals they raise next. Each row builds one view model, attaches an AnnouncementWatch,
 * lets the page load from the peer, and then has WriteEach change its properties one by one. The
 * watch remembers the last announced name and compares it when a notify signal arrives, so the
 * announcement must come first. A run passes with no mismatch and with every changed property seen
 * by the watch.
 */
#include "mobile/viewmodels/PageFixture.h"
#include "support/PeerSetUp.h"
#include "viewmodels/AllCategoriesFilterViewModel.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/CategoryFilterViewModel.h"
#include "viewmodels/EntityDetailViewModel.h"
#include "viewmodels/FeedPageViewModel.h"
#include "viewmodels/FormFieldViewModel.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SearchViewModel.h"
#include "viewmodels/SelectableOption.h"

#include <QMetaProperty>
#include <QMultiHash>
#include <QSet>
#include <QTest>
#include <functional>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

// The names that view models announce are typed by hand beside the properties they stand for: each
// notify signal that follows an announcement must follow its own property's name.
namespace {

// Follows every announcement of a view model and the notify signal raised right after it.
class AnnouncementWatch final : public QObject {
    Q_OBJECT
public:
    // Connects to every property with a notify signal, inherited ones included. Only the latest
    // announcement is kept, so a second one before any notify signal replaces the first.
    explicit AnnouncementWatch(ObservableObject* model) {
        connect(model, &ObservableObject::PropertyChanged, this,
                [this](const QString& name) { announced_ = name; });
        const QMetaObject* meta = model->metaObject();
        // The signals are known only at run time, so the connection is made between QMetaMethods,
        // and the slot must be looked up by its signature.
        const QMetaMethod check = metaObject()->method(metaObject()->indexOfSlot("Check()"));
        for (int i = 0; i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal())
                continue;
            // Several properties may share one notify signal. One connection for each signal keeps
            // Check to one run per raise, and the question must come before the insert below, or
            // no signal would be connected.
            if (!names_.contains(property.notifySignalIndex()))
                connect(model, property.notifySignal(), this, check);
            names_.insert(property.notifySignalIndex(), QString::fromLatin1(property.name()));
        }
    }

    const QStringList& Mismatches() const { return mismatches_; }
    const QSet<QString>& Checked() const { return checked_; }

private slots:
    void Check() {
        if (announced_.isNull())
            return; // raised without an announcement
        // senderSignalIndex counts as notifySignalIndex does, so it finds the properties of the
        // raised signal. With a shared signal, any of their names is a match.
        const QList<QString> names = names_.values(senderSignalIndex());
        if (names.contains(announced_))
            checked_.insert(announced_);
        else
            mismatches_ << u"%1 announced before the notify signal of %2"_s.arg(announced_,
                                                                                names.join(u", "));
        // Uses the announcement up, so that a later notify signal without one of its own is not
        // compared with an old name.
        announced_ = QString();
    }

private:
    QMultiHash<int, QString> names_;
    QString announced_;
    QStringList mismatches_;
    QSet<QString> checked_;
};

// A value unlike the current one, for the property types that screens write.
QVariant OtherValue(const QVariant& current) {
    // Toggles, adds one or swaps between two texts, so the result always differs from the text or
    // flag given. Types outside the list give an invalid QVariant, which WriteEach takes as a sign
    // to skip the property.
    switch (current.metaType().id()) {
    case QMetaType::QString:
        return current.toString() == u"명동" ? u"강남"_s : u"명동"_s;
    case QMetaType::Bool:
        return !current.toBool();
    case QMetaType::Int:
        return current.toInt() + 1;
    case QMetaType::Double:
        return current.toDouble() + 1;
    default:
        return {};
    }
}

// A model without an IsBusy property reads as an invalid QVariant and counts as idle, so waiting
// on it ends at once.
bool IsBusy(const QObject* model) {
    const QVariant busy = model->property("IsBusy");
    return busy.isValid() && busy.toBool();
}

// Writes every writable property of a type that screens write, each once its page is idle; the
// names of those that changed.
QStringList WriteEach(ObservableObject* model) {
    QStringList changed;
    const QMetaObject* meta = model->metaObject();
    // Starts after the properties of ObservableObject and its bases, which leaves out QObject's
    // objectName.
    for (int i = ObservableObject::staticMetaObject.propertyCount(); i < meta->propertyCount();
         ++i) {
        const QMetaProperty property = meta->property(i);
        const QVariant value = OtherValue(property.read(model));
        // The busy mark is the page's own; raised from outside, it would stay up.
        if (!property.isWritable() || !property.hasNotifySignal() || !value.isValid() ||
            property.name() == QByteArrayView("IsBusy"))
            continue;
        // Read again just before the write, since a setter may refuse or adjust the value; only a
        // property that really reads differently afterwards is listed and must have been
        // announced.
        const QVariant before = property.read(model);
        property.write(model, value);
        if (property.read(model) != before)
            changed << QString::fromLatin1(property.name());
        // A write may start a load. After a time-out the loop stops with the model still busy,
        // which the caller's own IsBusy check then reports.
        if (!QTest::qWaitFor([&] { return !IsBusy(model); }, 5000))
            break;
    }
    return changed;
}

} // namespace

class AnnouncedNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Makes a new peer and fixture for each row. The content is also kept here, because the makers
    // take their first item, group or entity from it.
    void init() {
        QString error;
        content = ServiceContent::Load(SampleContentFolder(), error);
        QVERIFY2(content, qPrintable(error));
        fixture = std::make_unique<PageFixture>();
        fixture->peer->SetContent(*content);
    }
    void cleanup() {
        // Pages go before the fixture whose client they were given.
        DeletePages();
        fixture.reset();
    }

    void announcedNames_data();
    void announcedNames();

private:
    std::optional<ServiceContent> content;
    std::unique_ptr<PageFixture> fixture;
};

using MakeModel = std::function<std::shared_ptr<ObservableObject>(std::shared_ptr<ApiClient>,
                                                                  const ServiceContent&)>;
// Lets a QtTest data table hold the function as a column.
Q_DECLARE_METATYPE(MakeModel)

void AnnouncedNamesTest::announcedNames_data() {
    // The rows hold makers instead of finished models, because QtTest builds the table before init
    // has made the fixture and its client.
    QTest::addColumn<MakeModel>("make");
    QTest::newRow("feed") << MakeModel([](auto api, const auto&) {
        return MakeShared<FeedPageViewModel>(nullptr, std::move(api));
    });
    QTest::newRow("item") << MakeModel([](auto api, const ServiceContent& sample) {
        return MakeShared<ItemDetailViewModel>(nullptr, std::move(api), sample.FeedItems.first(),
                                               nullptr);
    });
    QTest::newRow("browse") << MakeModel([](auto api, const auto&) {
        return MakeShared<BrowsePageViewModel>(nullptr, std::move(api), false);
    });
    QTest::newRow("group") << MakeModel([](auto api, const ServiceContent& sample) {
        return MakeShared<GroupDetailViewModel>(std::move(api), sample.Groups.first()->Group);
    });
    QTest::newRow("entity") << MakeModel([](auto api, const ServiceContent& sample) {
        return MakeShared<EntityDetailViewModel>(std::move(api), sample.Entities.first()->Entity,
                                                 nullptr);
    });
    QTest::newRow("search") << MakeModel(
        [](auto api, const auto&) { return MakeShared<SearchViewModel>(nullptr, std::move(api)); });
    QTest::newRow("form field") << MakeModel([](auto, const auto&) {
        // This row and the ones below it ignore the client: their models are built from plain
        // values and have nothing to fetch from the peer.
        return MakeShared<FormFieldViewModel>(FormField{.Label = u"좌석"_s, .Hint = u"번호"_s});
    });
    QTest::newRow("option") << MakeModel(
        [](auto, const auto&) { return MakeShared<SelectableOption>(u"k"_s, u"이름"_s, false); });
    QTest::newRow("category") << MakeModel(
        [](auto, const auto&) { return MakeShared<CategoryFilterViewModel>(EntityCategory{}); });
    QTest::newRow("all categories") << MakeModel(
        [](auto, const auto&) { return MakeShared<AllCategoriesFilterViewModel>(nullptr); });
}

// Each view model loads its page, then every property that a screen writes is written once.
void AnnouncedNamesTest::announcedNames() {
    QFETCH(MakeModel, make);
    const std::shared_ptr<ObservableObject> model = make(fixture->Client(), *content);
    // Attached before the event loop runs again, so announcements made during the load are
    // compared as well.
    AnnouncementWatch watch(model.get());
    QVERIFY(QTest::qWaitFor([&] { return !IsBusy(model.get()); }, 5000));
    const QStringList written = WriteEach(model.get());
    // Fails when WriteEach gave up on a page that stayed busy.
    QVERIFY(!IsBusy(model.get()));
    QVERIFY2(watch.Mismatches().isEmpty(), qPrintable(watch.Mismatches().join(u'\n')));
    // Without a single changed property the loop below would pass without checking anything.
    QVERIFY(!written.isEmpty());
    for (const QString& name : written)
        QVERIFY2(watch.Checked().contains(name), qPrintable(name + u" was never announced"_s));
}

QTEST_MAIN(AnnouncedNamesTest)
#include "AnnouncedNamesTest.moc"
