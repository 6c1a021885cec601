/*
 * Checks category display texts, the shared filter list and the enum name tables. Display texts
 * are tested by exact wording in a data-driven test and by length and uniqueness in another, so
 * the two value-ordered tables must change together. The tests share no state and can run in any
 * order.
 */
#include "records/EntityCategoryCatalog.h"

#include "records/FormFieldKind.h"

#include <QSet>
#include <QTest>
#include <limits>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// Collects the lower-cased names in a set. Two names that differ only in case collapse into one
// entry, which leaves the set smaller than the table and makes the result false.
template <class E> bool NamesDifferIgnoringCase() {
    QSet<QString> seen;
    for (const auto& [value, name] : EnumNames<E>::Entries)
        seen.insert(QString::fromLatin1(name).toLower());
    return seen.size() == qsizetype(EnumNames<E>::Entries.size());
}

} // namespace

class EntityCategoryCatalogTest : public QObject {
    Q_OBJECT

private slots:
    void displayText_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");

        const QStringList known{u"미분류"_s,       u"장소"_s,     u"행사"_s,     u"문화예술시설"_s,
                                u"체육레저시설"_s, u"음식점"_s,   u"전통시장"_s, u"의료기관"_s,
                                u"관공서"_s,       u"교육기관"_s, u"관광지"_s};
        // The list index doubles as the enum's numeric value, so the order of the texts matters.
        for (int value = 0; value < known.size(); ++value)
            QTest::addRow("%d", value) << value << known[value];
        // Just past the last named value, 10: a number without a name is shown as its decimal
        // digits.
        QTest::newRow("11 has no name") << 11 << u"11"_s;
        QTest::newRow("-1 has no name") << -1 << u"-1"_s;
        QTest::newRow("int min") << std::numeric_limits<int>::min() << u"-2147483648"_s;
    }

    void displayText() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(EntityCategoryCatalog::CategoryDisplayText(EntityCategory{value}), text);
    }

    void displayTextsHaveTheirLengthsAndDiffer() {
        const QList<qsizetype> lengths{3, 2, 2, 6, 6, 3, 4, 4, 3, 4, 3};
        QSet<QString> texts;
        for (int value = 0; value < lengths.size(); ++value) {
            const QString text = EntityCategoryCatalog::CategoryDisplayText(EntityCategory{value});
            QCOMPARE(text.size(), lengths[value]);
            texts.insert(text);
        }
        QCOMPARE(texts.size(), lengths.size());
    }

    void filterCategoriesAreOneSharedList() {
        const QList<EntityCategory>& first = EntityCategoryCatalog::FilterCategories();
        // Equal addresses prove one shared object, not two equal copies.
        QCOMPARE(&first, &EntityCategoryCatalog::FilterCategories());
        QCOMPARE(first.size(), 10);
        // Ten distinct values within 1 to 10 mean that only category 0 is left out.
        QCOMPARE(QSet<EntityCategory>(first.cbegin(), first.cend()).size(), 10);
        for (EntityCategory category : first) {
            const int value = static_cast<int>(category);
            QVERIFY(value >= 1 && value <= 10);
        }
    }

    void enumValueNamesDifferIgnoringCase() {
        QVERIFY(NamesDifferIgnoringCase<EntityCategory>());
        QVERIFY(NamesDifferIgnoringCase<FormFieldKind>());
    }
};

QTEST_GUILESS_MAIN(EntityCategoryCatalogTest)
#include "EntityCategoryCatalogTest.moc"
