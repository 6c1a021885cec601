/*
 * Checks the place-name tables and literal sets of PlaceVocabulary against fixed counts, index
 * positions and lengths. A table entry can stand for several names, a stem followed by one
 * character out of a set, so the helpers either expand entries into names or group their indexes
 * by length. Positions are tested along with contents because other code refers to entries by
 * index, and the joined list must keep the order of the separate ones. Character classes are
 * tested by running them through the pattern engine.
 */
#include "text/PlaceVocabulary.h"

#include "pattern/Pattern.h"

#include <QSet>
#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

using Entries = std::span<const PlaceVocabulary::NameEntry>;

// Entries by length (a split entry counts under its full length), the two-name entries apart.
QMap<qsizetype, QList<qsizetype>> IndexesByLength(Entries entries) {
    QMap<qsizetype, QList<qsizetype>> byLength;
    for (qsizetype i = 0; i < qsizetype(entries.size()); ++i) {
        const auto& entry = entries[size_t(i)];
        // The negated length serves as the separate key: 영주 and 영천 share one entry, filed under
        // -2, and an entry that is a bare set of one-syllable names goes under -1.
        byLength[entry.OneOf.size() > 1 ? -entry.Length() : entry.Length()].append(i);
    }
    return byLength;
}

QStringList AllNames(Entries entries) {
    QStringList names;
    for (const auto& entry : entries)
        names.append(entry.Names());
    return names;
}

bool AllHangul(QStringView text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// Writes the suffixes of an alternative, in their order, as a short text that can be compared at a
// glance. A one-character suffix appears as itself, a longer one as its length and an empty one as
// 0; an optional tail of n characters adds +n?. So a three-character suffix, then 시, then the
// empty suffix give "3 시 0", and "3+5?" is a three-character suffix that may be followed by five
// more.
QString SuffixShape(const PlaceVocabulary::ProvinceAlternative& province) {
    QStringList shape;
    for (const auto& suffix : province.Suffixes) {
        QString part =
            suffix.Text.size() == 1 ? suffix.Text.toString() : QString::number(suffix.Text.size());
        if (!suffix.OptionalTail.isEmpty())
            part += u"+%1?"_s.arg(suffix.OptionalTail.size());
        shape.append(part.isEmpty() ? u"0"_s : part);
    }
    return shape.join(u' ');
}

// Lists the members of a character class by matching each UTF-16 code unit against it, so that the
// engine itself interprets ranges and escapes. The result is in ascending order without
// duplicates, which classes() relies on when it reads the first and last members as the bounds.
QList<char16_t> MembersOf(QStringView classMembers) {
    const Pattern member(u'[' + classMembers.toString() + u']');
    QList<char16_t> members;
    // The counter is wider than 16 bits because a char16_t could never exceed 0xFFFF, and the loop
    // would not end.
    for (char32_t code = 0; code <= 0xFFFF; ++code) {
        const QChar c(code);
        if (member.IsMatch(QStringView(&c, 1)))
            members.append(char16_t(code));
    }
    return members;
}

} // namespace

class PlaceVocabularyTest : public QObject {
    Q_OBJECT

private slots:
    void provinces() {
        const auto provinces = PlaceVocabulary::Provinces();
        QCOMPARE(provinces.size(), size_t(14));
        const QStringList shapes = {
            u"3 시 0"_s,    u"3 시 0"_s,           u"3 시 0"_s,    u"3 시 0"_s, u"3 0"_s,
            u"3 시 0"_s,    u"3 시 0"_s,           u"5 시 0"_s,    u"도 0"_s,   u"5 도 0"_s,
            u"3 북 3 남"_s, u"6 3 북 3+5? 3 남"_s, u"3 북 3 남"_s, u"5 도 0"_s};
        for (size_t i = 0; i < provinces.size(); ++i) {
            const auto& province = provinces[i];
            QCOMPARE(SuffixShape(province), shapes[qsizetype(i)]);
            // Alternatives 10 to 12 have a one-syllable head and reach both a north and a south
            // division through their suffixes. That is how 14 alternatives cover 17 divisions: 11
            // + 3 × 2.
            QCOMPARE(province.Head.size(), (i >= 10 && i <= 12) ? 1 : 2);
            QVERIFY(AllHangul(province.Head));
        }
        QCOMPARE(provinces[10].Head, u"충");
        QCOMPARE(provinces[11].Head, u"전");
        QCOMPARE(provinces[12].Head, u"경");

        // Shared literals: one 3-character suffix for alternatives 1-6, one 5-character suffix
        // for 9 and 13; alternatives 0 and 7 have their own.
        const QStringView metropolitan = provinces[1].Suffixes[0].Text;
        for (size_t i = 2; i <= 6; ++i)
            QCOMPARE(provinces[i].Suffixes[0].Text, metropolitan);
        QCOMPARE(provinces[13].Suffixes[0].Text, provinces[9].Suffixes[0].Text);
        QVERIFY(provinces[0].Suffixes[0].Text != metropolitan);
        QVERIFY(provinces[7].Suffixes[0].Text != provinces[9].Suffixes[0].Text);

        // Heads that are also names of the city list.
        const auto cities = PlaceVocabulary::Cities();
        // provinces[4] is 광주, the one metropolitan alternative whose shape "3 0" has no bare 시.
        // The same name stands in the city list, so 광주 followed by 시 is left to that list.
        QCOMPARE(cities[24].Names(), QStringList{provinces[4].Head.toString()});
        QCOMPARE(cities[74].Names(), QStringList{provinces[13].Head.toString()});
        QCOMPARE(cities[76].Names(), QStringList{provinces[7].Head.toString()});
    }

    void provincesSpellTheSeventeenDivisions() {
        // The set also holds short forms, so the full division names are looked up in it instead
        // of comparing the two as wholes.
        QSet<QString> spelled;
        for (const auto& province : PlaceVocabulary::Provinces()) {
            for (const QString& name : province.Names())
                spelled.insert(name);
        }
        const QStringList divisions = {u"서울특별시"_s,     u"부산광역시"_s,     u"대구광역시"_s,
                                       u"인천광역시"_s,     u"광주광역시"_s,     u"대전광역시"_s,
                                       u"울산광역시"_s,     u"세종특별자치시"_s, u"경기도"_s,
                                       u"강원특별자치도"_s, u"충청북도"_s,       u"충청남도"_s,
                                       u"전북특별자치도"_s, u"전라남도"_s,       u"경상북도"_s,
                                       u"경상남도"_s,       u"제주특별자치도"_s};
        for (const QString& division : divisions)
            QVERIFY2(spelled.contains(division), qPrintable(division));
        // 광주 never stands with a bare 시: that is the city of the city list.
        QVERIFY(!spelled.contains(u"광주시"_s));
    }

    void cityList() {
        const auto cities = PlaceVocabulary::Cities();
        QCOMPARE(cities.size(), size_t(77));
        const auto byLength = IndexesByLength(cities);
        // QMap returns its keys in ascending order, so the key of the two-name entries comes
        // first. The groups add up to the whole list: 72 + 4 + 1 = 77.
        QCOMPARE(byLength.keys(), QList<qsizetype>({-2, 2, 3}));
        QCOMPARE(byLength[3], QList<qsizetype>({2, 7, 12, 75}));
        QCOMPARE(byLength[-2], QList<qsizetype>({62}));
        QCOMPARE(byLength[2].size(), 72);
        QCOMPARE(cities[62].Names(), QStringList({u"영주"_s, u"영천"_s}));
    }

    void districtList() {
        const auto districts = PlaceVocabulary::Districts();
        QCOMPARE(districts.size(), size_t(82));
        QCOMPARE(districts[1].Names(), QStringList{u"중"_s});
        // This entry has no stem: each of its four characters is a whole district name. It is
        // therefore filed under -1, apart from the plain one-syllable 중 at index 1.
        QVERIFY(districts[25].Stem.isEmpty());
        QCOMPARE(districts[25].OneOf.size(), 4);
        const auto byLength = IndexesByLength(districts);
        // The five groups account for the whole list: 8 + 2 + 70 + 1 + 1 = 82.
        QCOMPARE(byLength[3], QList<qsizetype>({5, 12, 18, 27, 29, 37, 60, 61}));
        QCOMPARE(byLength[4], QList<qsizetype>({75, 76}));
        QCOMPARE(byLength[2].size(), 70);
        QCOMPARE(byLength[1], QList<qsizetype>({1}));
        QCOMPARE(byLength[-1], QList<qsizetype>({25}));
    }

    void countyList() {
        const auto counties = PlaceVocabulary::Counties();
        QCOMPARE(counties.size(), size_t(79));
        const auto byLength = IndexesByLength(counties);
        QCOMPARE(byLength.keys(), QList<qsizetype>({-2, 2}));
        // These two entries stand for four counties, 영덕, 영양, 울릉 and 울진; the other 77 have one
        // two-syllable name each.
        QCOMPARE(byLength[-2], QList<qsizetype>({62, 69}));
        QCOMPARE(counties[62].Stem, u"영");
        QCOMPARE(counties[62].OneOf, u"덕양");
        QCOMPARE(counties[69].Stem, u"울");
        QCOMPARE(counties[69].OneOf, u"릉진");
    }

    void namesAreHangulAndDistinctWithinEachList() {
        for (const Entries entries : {PlaceVocabulary::Cities(), PlaceVocabulary::Districts(),
                                      PlaceVocabulary::Counties()}) {
            const QStringList names = AllNames(entries);
            // A duplicate would make the set smaller than the list. Each list gets its own set, so
            // the same name may occur in two different lists.
            QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
            for (const QString& name : names)
                QVERIFY2(AllHangul(name), qPrintable(name));
        }
    }

    // The place-name list: 240 entries, the first 159 as in the city and district lists, the
    // county entries with two names split in place.
    void allDistrictEntries() {
        const auto& all = PlaceVocabulary::AllDistrictEntries();
        // The lists hold 77 + 82 + 79 = 238 entries, and splitting the two county entries with two
        // names adds 2.
        QCOMPARE(all.size(), 240);
        // District i sits at 77 + i, so 78 is district 1 and 102 is district 25. Counties start at
        // 159, and each split moves the later ones up by one: county 62 fills 221 and 222, county
        // 69 fills 159 + 69 + 1 = 229 and 230, and county 78 ends the list at 159 + 78 + 2 = 239.
        QCOMPARE(all[78].Names(), QStringList{u"중"_s});
        QCOMPARE(all[102].OneOf, PlaceVocabulary::Districts()[25].OneOf);
        QCOMPARE(all[62].Names(), PlaceVocabulary::Cities()[62].Names());
        QCOMPARE(all[221].Names() + all[222].Names(), PlaceVocabulary::Counties()[62].Names());
        QCOMPARE(all[229].Names() + all[230].Names(), PlaceVocabulary::Counties()[69].Names());
        QCOMPARE(all[239].Names(), PlaceVocabulary::Counties()[78].Names());
        QMap<qsizetype, int> lengths;
        // The entry without a stem is counted under 0 to keep it apart from 중, which has length 1.
        // Length 2 gathers 73 cities, 70 districts and 77 + 4 counties, 224 in all.
        for (const auto& entry : all)
            ++lengths[entry.Stem.isEmpty() ? 0 : entry.Length()];
        QCOMPARE(lengths, (QMap<qsizetype, int>{{0, 1}, {1, 1}, {2, 224}, {3, 12}, {4, 2}}));

        // Entries that the place-name region list reuses, with the lengths it relies on.
        const auto districts = PlaceVocabulary::Districts();
        for (const size_t i : {16, 51, 81, 44, 63, 2, 13})
            QCOMPARE(districts[i].Length(), 2);
        QCOMPARE(districts[18].Length(), 3);
        for (const size_t i : {1, 0, 3, 16, 10})
            QCOMPARE(PlaceVocabulary::Cities()[i].Length(), 2);
    }

    void literalSets() {
        QCOMPARE(PlaceVocabulary::UnitSuffixes.size(), 7);
        // Putting the characters into a set shows that none of the seven is repeated.
        QCOMPARE(
            QSet<QChar>(PlaceVocabulary::UnitSuffixes.begin(), PlaceVocabulary::UnitSuffixes.end())
                .size(),
            7);
        QCOMPARE(PlaceVocabulary::UnitParticles.size(), 5);
        QCOMPARE(PlaceVocabulary::UnitConjunctions, u"과및와");
        for (const QStringView set :
             {PlaceVocabulary::UnitSuffixes, PlaceVocabulary::UnitParticles})
            QVERIFY(AllHangul(set));
        for (const QStringView literal :
             {PlaceVocabulary::ParticleAt, PlaceVocabulary::ParticleToward,
              PlaceVocabulary::ParticleUntil, PlaceVocabulary::ParticleFrom,
              PlaceVocabulary::NumberPrefix, PlaceVocabulary::ParcelSuffix}) {
            QCOMPARE(literal.size(), 2);
            QVERIFY(AllHangul(literal));
        }
        QCOMPARE(QSet<QStringView>({PlaceVocabulary::ParticleAt, PlaceVocabulary::ParticleToward,
                                    PlaceVocabulary::ParticleUntil, PlaceVocabulary::ParticleFrom})
                     .size(),
                 4);
    }

    void classes() {
        // Guard: exactly the ASCII letters and digits, plus one range beyond ASCII.
        const QList<char16_t> guard = MembersOf(PlaceVocabulary::GuardMembers);
        QList<char16_t> asciiGuard, otherGuard;
        for (const char16_t c : guard)
            (c < 0x80 ? asciiGuard : otherGuard).append(c);
        // There are 26 + 26 + 10 = 62 ASCII letters and digits, so 62 distinct members that are
        // all letters or digits must be exactly these.
        QCOMPARE(asciiGuard.size(), 62);
        for (const char16_t c : asciiGuard)
            QVERIFY(QChar(c).isLetterOrNumber());
        // Must come before the next check, because first() and last() need a list that is not
        // empty.
        QVERIFY(!otherGuard.isEmpty());
        // The members are ascending and distinct, so a span equal to their number means one range
        // without gaps.
        QCOMPARE(qsizetype(otherGuard.last() - otherGuard.first() + 1), otherGuard.size());

        // Trailing class: ASCII only, highest member ']'.
        const QList<char16_t> trailing = MembersOf(PlaceVocabulary::TrailingMembers);
        // As the list is ascending, a last member of ']' also proves that no member lies beyond
        // ASCII.
        QCOMPARE(trailing.last(), u']');
        QVERIFY(trailing.contains(u'('));

        // Number boundary: digits of every script, Hangul syllables, ASCII letters.
        const QList<char16_t> boundary = MembersOf(PlaceVocabulary::NumberBoundaryMembers);
        // 가 and 힣 are the two ends of the Hangul syllable block, and the fullwidth ０ stands for
        // digits outside ASCII. The hyphen belongs to the class as well.
        for (const char16_t c : {u'0', u'9', u'a', u'Z', u'가', u'힣', u'０', u'-'})
            QVERIFY(boundary.contains(c));
        for (const char16_t c : {u' ', u',', u'.', u')', u'(', u'\n'})
            QVERIFY(!boundary.contains(c));
    }
};

QTEST_GUILESS_MAIN(PlaceVocabularyTest)
#include "PlaceVocabularyTest.moc"
