/*
 * Builds the one expression that decides whether an item names a place. It joins four
 * alternatives: a known region standing alone, a known district, a short name with a typical last
 * syllable, and a facility word after a permitted character. The region list is put together from
 * the vocabulary's provinces, the names kept here and names borrowed from the district lists by
 * index, each placed by its entry number. Compile-time checks guard the tables' sizes and the
 * lengths of the names kept here.
 */
#include "text/PlaceNamePattern.h"

#include "pattern/RegexUtilities.h"
#include "text/LocationPatternText.h"
#include "text/PlaceVocabulary.h"

#include <QStringList>
#include <iterator>

namespace Brenvik {

using namespace Qt::StringLiterals;

namespace {

// Names of neighbourhoods and places that the district lists do not hold, each at its place in
// the region list (entries 14 to 78); the gaps are names shared with the district lists.
struct OwnRegionName {
    // Position in the region list, not in this table; subtracting FirstSingleName gives the slot
    // in SingleNames.
    int Entry = 0;
    QStringView Name{};
};

constexpr OwnRegionName OwnRegionNames[] = {
    {14, u"여의도"}, {15, u"명동"},     {16, u"홍대"},   {17, u"이태원"}, {18, u"광화문"},
    {19, u"신촌"},   {20, u"잠실"},     {21, u"판교"},   {23, u"건대"},   {26, u"성수"},
    {27, u"합정"},   {28, u"망원"},     {29, u"왕십리"}, {30, u"연남"},   {31, u"서면"},
    {32, u"야탑"},   {33, u"서현"},     {34, u"일산"},   {35, u"평촌"},   {36, u"산본"},
    {37, u"압구정"}, {38, u"가로수길"}, {39, u"해방촌"}, {40, u"익선동"}, {41, u"광교"},
    {42, u"위례"},   {43, u"송도"},     {44, u"청라"},   {45, u"마곡"},   {46, u"상암"},
    {47, u"목동"},   {48, u"문정"},     {50, u"가산"},   {52, u"역삼"},   {53, u"삼성"},
    {54, u"선릉"},   {55, u"교대"},     {56, u"사당"},   {57, u"신림"},   {59, u"혜화"},
    {60, u"종각"},   {61, u"서촌"},     {62, u"북촌"},   {63, u"오송"},   {64, u"다산"},
    {65, u"경리단"}, {66, u"운정"},     {67, u"삼송"},   {68, u"미사"},   {69, u"배곧"},
    {70, u"세교"},   {71, u"대치"},
};

// Catches a damaged or mistyped name at compile time: entry 38 has four characters, the listed
// entries three and the others two, as in "가로수길", "여의도" and "홍대".
constexpr bool HasItsLength(const OwnRegionName& own) {
    constexpr int threeCharacterEntries[] = {14, 17, 18, 29, 37, 39, 40, 65};
    qsizetype length = own.Entry == 38 ? 4 : 2;
    for (const int entry : threeCharacterEntries)
        length = own.Entry == entry ? 3 : length;
    return own.Name.size() == length;
}

constexpr bool OwnNamesHaveTheirLengths() {
    for (const OwnRegionName& own : OwnRegionNames)
        if (!HasItsLength(own))
            return false;
    return true;
}
static_assert(std::size(OwnRegionNames) == 52 && OwnNamesHaveTheirLengths());

// Region-list entries that are names of the district lists: entry, list, index in that list.
enum class DistrictList { Cities, Districts };

struct SharedRegionName {
    int Entry = 0;
    DistrictList List = DistrictList::Cities;
    size_t Index = 0;
};

// The indexes point into the vocabulary by position. Reordering Cities or Districts changes the
// names picked here without failing any check in this code.
constexpr SharedRegionName SharedRegionNames[] = {
    {22, DistrictList::Districts, 16}, {24, DistrictList::Districts, 51},
    {25, DistrictList::Districts, 81}, {49, DistrictList::Districts, 44},
    {51, DistrictList::Districts, 63}, {58, DistrictList::Districts, 2},
    {72, DistrictList::Districts, 18}, {73, DistrictList::Districts, 13},
    {74, DistrictList::Cities, 1},     {75, DistrictList::Cities, 0},
    {76, DistrictList::Cities, 3},     {77, DistrictList::Cities, 16},
    {78, DistrictList::Cities, 10},
};

constexpr int FirstSingleName = 14;
constexpr int SingleNameCount = 65;
// Entries run from 14 to 14 + 65 - 1 = 78. Only the total is checked, 52 + 13 = 65, so when
// editing the tables keep each entry number used exactly once; a gap would leave an empty name in
// the list.
static_assert(std::size(OwnRegionNames) + std::size(SharedRegionNames) == SingleNameCount);

// Province alternatives whose bare names close the region list, in this order; between them
// stand the two bare names that begin with the same syllable.
constexpr size_t BareProvincesBefore[] = {3, 1};
constexpr size_t BareProvincesAfter[] = {4, 6, 7, 13};

// Each character is a separate ending, such as 역 for a station or 동 for a neighbourhood.
constexpr QStringView EndSyllables = u"역동읍면리로길가항촌";
constexpr QStringView FacilityWords[] = {u"단지", u"밸리", u"본관",   u"본사", u"빌딩", u"사옥",
                                         u"센터", u"청사", u"캠퍼스", u"타워", u"파크", u"플라자"};

// Fills the slots by entry number, so the order of rows in the two tables does not matter: entry
// 50 goes to slot 36 wherever it stands.
QStringList SingleNames() {
    QStringList names(SingleNameCount);
    for (const OwnRegionName& own : OwnRegionNames)
        names[own.Entry - FirstSingleName] = own.Name.toString();
    for (const SharedRegionName& shared : SharedRegionNames) {
        const auto list = shared.List == DistrictList::Cities ? PlaceVocabulary::Cities()
                                                              : PlaceVocabulary::Districts();
        // An entry can have several names; the region list takes the first.
        names[shared.Entry - FirstSingleName] = list[shared.Index].Names().front();
    }
    return names;
}

QString BareProvinceName(size_t alternative) {
    return RegexUtilities::Literal(PlaceVocabulary::Provinces()[alternative].Head);
}

// Joins the alternatives in the order they are tried: provinces in full, then the single names,
// then the bare province names, so a bare name is tried after the fuller forms.
QString RegionListText() {
    QStringList entries;
    for (const PlaceVocabulary::ProvinceAlternative& province : PlaceVocabulary::Provinces())
        entries.append(province.PatternText());
    for (const QString& name : SingleNames())
        entries.append(RegexUtilities::Literal(name));
    for (const size_t alternative : BareProvincesBefore)
        entries.append(BareProvinceName(alternative));
    // Stands for two names, 대구 and 대전.
    entries.append(u"대[구전]"_s);
    for (const size_t alternative : BareProvincesAfter)
        entries.append(BareProvinceName(alternative));
    return u"(?:" + entries.join(u'|') + u')';
}

QString DistrictListText() {
    QStringList entries;
    for (const PlaceVocabulary::NameEntry& entry : PlaceVocabulary::AllDistrictEntries())
        entries.append(entry.PatternText());
    return u"(?:" + entries.join(u'|') + u')';
}

QString PatternText() {
    const QString hangul = RegexUtilities::HangulSyllable.toString();
    const QString notHangulNext = u"(?!" + hangul + u')';
    QStringList facilities;
    for (const QStringView word : FacilityWords)
        facilities.append(word.toString());
    // A region must not touch another syllable on either side: "홍대 앞" passes here, "홍대입구" does
    // not. A district may follow other syllables and take 구, 군 or 시. The third part needs two
    // syllables or digits before the ending, so "강남역" passes but "강남역에서" does not, as a syllable
    // follows. The last part accepts a facility word only after one of the guard characters.
    return u"(?:\\A|[^" + RegexUtilities::HangulSyllableMembers + u"])" + RegionListText() +
           notHangulNext + u'|' + DistrictListText() + u"[구군시]?" + notHangulNext + u"|[0-9" +
           RegexUtilities::HangulSyllableMembers + u"]{2}" +
           LocationPatternText::ClassOf(EndSyllables) + notHangulNext + u"|[" +
           PlaceVocabulary::GuardMembers + u']' + LocationPatternText::Alternation(facilities) +
           notHangulNext;
}

} // namespace

const Pattern& PlaceNamePattern::Instance() {
    // The expression is large, so it is put together and compiled once, at the first call, and
    // shared after that.
    static const Pattern instance(PatternText());
    return instance;
}

} // namespace Brenvik
