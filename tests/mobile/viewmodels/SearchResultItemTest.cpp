/*
 * Checks how a search result row turns an entity record into display text and flags. A data table
 * pairs entities with the meta and tag lines they must give, and a separate test follows one
 * entity's category, title and flags through the row. Rows are built straight from records, so no
 * server is involved.
 */
#include "viewmodels/CategoryBrushes.h"
#include "viewmodels/DistanceFormatter.h"
#include "viewmodels/SearchResultItemViewModel.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// addColumn accepts only types declared as meta-types.
Q_DECLARE_METATYPE(Brenvik::Ref<Brenvik::EntityInfo>)

namespace {

Ref<EntityInfo> Entity(EntityInfo entity) {
    return Ref<EntityInfo>(std::move(entity));
}

} // namespace

class SearchResultItemTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void lines_data();
    void lines();
    void flags();
};

void SearchResultItemTest::lines_data() {
    QTest::addColumn<Ref<EntityInfo>>("entity");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("tags");

    // A space, an empty string and a tab all count as blank, and none may leave a stray separator
    // behind.
    QTest::newRow("all meta parts blank, no distance, tags absent")
        << Entity({.InfoLine1 = u" "_s, .InfoLine2 = u""_s, .TagNames = nullptr, .Item = u"\t"_s})
        << u""_s << u""_s;
    QTest::newRow("tags empty") << Entity({.TagNames = TextArray(QStringList{})}) << u""_s << u""_s;
    // The decimals are chosen before rounding: 9.96 gets one and becomes 10.0, while 12.4 in the
    // last row gets none and becomes 12.
    QTest::newRow("distance alone") << Entity({.Distance = 9.96}) << u"거리 10.0km"_s << u""_s;
    QTest::newRow("every part in order")
        << Entity({.InfoLine1 = u"1"_s,
                   .InfoLine2 = u"2"_s,
                   .InfoLine3 = u"3"_s,
                   .TagNames = TextArray(QStringList{u"야외"_s, u"무료"_s}),
                   .Distance = 12.4,
                   .Item = u"봄 축제"_s})
        << u"봄 축제 · 거리 12km · 1 · 2 · 3"_s << u"# 야외, 무료"_s;
}

void SearchResultItemTest::lines() {
    QFETCH(Ref<EntityInfo>, entity);
    QFETCH(QString, meta);
    QFETCH(QString, tags);
    const SearchResultItemViewModel row(entity);
    QCOMPARE(row.MetaLine(), meta);
    QCOMPARE(row.TagLine(), tags);
    // QString treats null and empty as equal, so the comparison above cannot tell them apart.
    QVERIFY(!row.TagLine().isNull());
    QCOMPARE(row.HasTagList(), !tags.isEmpty());
}

void SearchResultItemTest::flags() {
    // IsFollowed differs from the other two flags, so a row that mixed it up with either would
    // fail.
    const SearchResultItemViewModel row(Entity({.Category = EntityCategory::Restaurant,
                                                .Title = u"식당"_s,
                                                .IsMarked = true,
                                                .IsFollowed = false,
                                                .HasForm = true}));
    QCOMPARE(row.Title(), u"식당"_s);
    QCOMPARE(row.CategoryBrush(), CategoryBrushes::BrushFor(EntityCategory::Restaurant));
    QVERIFY(!row.CategoryLabel().isEmpty());
    QVERIFY(row.IsMarked());
    QVERIFY(!row.IsFollowed());
    QVERIFY(row.HasForm());
}

QTEST_GUILESS_MAIN(SearchResultItemTest)
#include "SearchResultItemTest.moc"
