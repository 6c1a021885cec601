/*
 * Builds the small patterns that split a location value, cut and judge its items, and clean a
 * query. Each sits in a function-local static, so it is compiled once, at first use. Several share
 * pieces of pattern text, above all the runs that can be entered only at their start, and StripAll
 * depends on how the vicinity pattern is anchored to the end of the text.
 */
#include "text/LocationFilterPatterns.h"

#include "pattern/RegexUtilities.h"
#include "text/LabeledLocationLinePattern.h"
#include "text/LocationPatternText.h"
#include "text/PlaceVocabulary.h"

#include <algorithm>

namespace Brenvik {

using namespace Qt::StringLiterals;
using LocationPatternText::Alternation;
using LocationPatternText::ClassOf;
using LocationPatternText::Whitespace;

namespace {

// Possessive: a run of blanks is taken whole and never given back, so a failed match does not
// retry shorter runs.
constexpr QStringView Blanks = u"[ \\t]*+";
// What may follow "동" in a building designation.
constexpr QStringView BuildingTailMembers = u" \\t,(/0-9\\-";

QString Digit() {
    return RegexUtilities::DecimalDigit.toString();
}
QString Hangul() {
    return RegexUtilities::HangulSyllable.toString();
}
QString EndOfText() {
    return RegexUtilities::EndOfText.toString();
}

// White space entered at the start of its run only. A match from inside a run would have the
// same continuation after the run as one from the run's start, which a search reaches first;
// skipping those positions keeps a search linear on long runs.
QString WhitespaceRunFromStart(QStringView repeat) {
    // `repeat` applies to the last white-space class: "*+" also accepts no white space at all,
    // "++" demands at least one.
    return u"(?<!" + Whitespace() + u')' + Whitespace() + repeat;
}

// A digit run entered at its start only, for the same reason as white space above.
QString DigitRunFromStart() {
    return u"(?<!" + Digit() + u')' + Digit() + u"++";
}

// These words are removed even when written onto the name, as in "강남역근처".
QStringList ClosingVicinityWords() {
    return {u"근처"_s, u"부근"_s, u"인근"_s, u"일대"_s, u"주변"_s};
}

// These need white space before them or must be the whole text, because a syllable such as 내 or 외
// can also end a name.
QStringList SeparateVicinityWords() {
    return {u"외"_s,
            u"쪽"_s,
            u"지역"_s,
            u"등"_s,
            LabeledLocationLinePattern::CityLabelWord(),
            LabeledLocationLinePattern::WorkLabelWord.toString(),
            u"사무실"_s,
            u"방면"_s,
            u"내"_s};
}

// Worked out from both lists, so a longer word added to either widens the search window in
// StripAll by itself.
qsizetype LongestVicinityWord() {
    qsizetype longest = 0;
    for (const QStringList& words : {ClosingVicinityWords(), SeparateVicinityWords()})
        for (const QString& word : words)
            longest = std::max(longest, word.size());
    return longest;
}

} // namespace

const Pattern& LeadingBulletPattern::Instance() {
    // Needs at least one bullet, so a line without one gives no match rather than an empty one.
    static const Pattern instance(u"\\A" + Blanks + ClassOf(Bullets) + u"++" + Blanks);
    return instance;
}

const Pattern& LocationLabelPrefixPattern::Instance() {
    // For "근무지: (12345) 강남역" the prefix is 13 characters long and the item starts at "강". A label
    // is limited to 12 characters before its colon.
    static const Pattern instance(
        u"\\A" + Blanks + u"(?:" + ClassOf(LeadingBulletPattern::Bullets) + u"++" + Blanks +
        u")?(?:[0-9A-Za-z " + RegexUtilities::HangulSyllableMembers + u"]{1,12}[:\\x{FF1A}]" +
        Blanks + u")?(?:\\(" + Digit() + u"{5}\\)" + Blanks + u")?");
    return instance;
}

const Pattern& LocationListSeparatorPattern::Instance() {
    static const Pattern instance = [] {
        const QString ws = Whitespace();
        // The words for "or" and "and" need white space on both sides, so the same syllables
        // inside a name do not split it.
        return Pattern(u"\\G(?:" + ClassOf(SeparatorCharacters) + u'|' + ws + u"또는" + ws + u'|' +
                       ws + u"혹은" + ws + u'|' + ws + u"및" + ws + u')');
    }();
    return instance;
}

const Pattern& AddressTailCutPattern::Instance() {
    // "강남역 변경 가능" is cut before the space in front of "변경", the leftmost match.
    static const Pattern instance(u"\\(|" + WhitespaceRunFromStart(u"*+") +
                                  u"(?:변경|가능|미팅|예정|추후|필요|협의|상세" + Whitespace() +
                                  u"?주소)");
    return instance;
}

const Pattern& TrailingVicinityPattern::Instance() {
    static const Pattern instance(WhitespaceRunFromStart(u"*+") +
                                  Alternation(ClosingVicinityWords()) + EndOfText() + u"|(?:" +
                                  WhitespaceRunFromStart(u"++") + u"|\\A)" +
                                  Alternation(SeparateVicinityWords()) + EndOfText());
    return instance;
}

// Takes off one word a round: "강남역 근처 사무실" becomes "강남역 근처", then "강남역". A text that is nothing
// but a vicinity word ends up empty.
QString TrailingVicinityPattern::StripAll(QStringView text) {
    static const qsizetype longestWord = LongestVicinityWord();
    QStringView rest = text.trimmed();
    for (;;) {
        // A match is white space and one word that ends the text: none starts before the
        // white-space run that reaches into the last `longestWord` characters.
        qsizetype from = std::max<qsizetype>(0, rest.size() - longestWord);
        // The pattern enters white space only at the start of a run, so the search has to begin
        // there and not inside it.
        while (from > 0 && rest[from - 1].isSpace())
            --from;
        const auto match = Instance().Match(rest, from);
        if (!match)
            return rest.toString();
        rest = rest.first(match->Start()).trimmed();
    }
}

const Pattern& FloorUnitPattern::Instance() {
    // "3층" and "201호" match, but "2호선" does not, because a syllable follows 호. The building part
    // accepts "101동" or "가동" at the start, not a neighbourhood such as "성수동".
    static const Pattern instance(DigitRunFromStart() + Whitespace() + u"*+[층호](?!" + Hangul() +
                                  u")|\\A" + Whitespace() +
                                  u"*+(?:[A-Za-z0-9]{1,4}|[가나다라마바사아자차카타파하])동(?:[" +
                                  BuildingTailMembers + u"]|" + EndOfText() + u')');
    return instance;
}

const Pattern& NonPlaceLocationPattern::Instance() {
    // Found anywhere in the item. Ignoring case matters for the one Latin word.
    static const Pattern instance(
        u"재택|전국|해외|협의|원격|자택|미정|무관|기타|온라인|비대면|리모트|remote"_s,
        PatternOptions{.IgnoreCase = true});
    return instance;
}

const Pattern& GenericRoadNamePattern::Instance() {
    // Anchored at both ends, so the whole name has to be generic: one or two syllables, a text
    // ending in the particle, or one of the listed names.
    static const Pattern instance(
        u"\\A(?:" + Hangul() + u"{1,2}|[^\\n]*" +
        RegexUtilities::Literal(PlaceVocabulary::ParticleToward) +
        u"|중앙로|시장길|중앙대로|대학로|시청로|역전로|강변대로|공원로|문화로|해안대로)" +
        EndOfText());
    return instance;
}

const Pattern& BracketNoisePattern::Instance() {
    // The look-around leaves the white space in place, so "강남역 인근 카페" loses only the middle word.
    // One at the end is left to TrailingVicinityPattern.
    static const Pattern instance(u"\\(" + Digit() + u"{5}\\)|\\([^()]*+\\)|지도보기|(?<=" +
                                  Whitespace() + u")(?:근처|부근|인근)(?=" + Whitespace() + u')');
    return instance;
}

const Pattern& UnitNumberOrArrowPattern::Instance() {
    // Takes a range as a whole: "2-3층" goes completely, without leaving "2-" in the query.
    static const Pattern instance(DigitRunFromStart() + u"(?:-" + Digit() + u"++)?" + Whitespace() +
                                  u"*+[층호](?!" + Hangul() + u")|>");
    return instance;
}

const Pattern& WhitespaceRunPattern::Instance() {
    static const Pattern instance(Whitespace() + u'+');
    return instance;
}

} // namespace Brenvik
