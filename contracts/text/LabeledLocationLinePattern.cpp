/*
 * Finds labelled location lines with one regular expression and a little index work. The
 * expression covers the bullet, the label and the separator and stops where the value begins;
 * FindAll then measures the value back from the end of the line and stretches the match over the
 * whole line before it searches on. The city label word is read from the place vocabulary, so both
 * use one spelling.
 */
#include "text/LabeledLocationLinePattern.h"

#include "pattern/RegexUtilities.h"
#include "text/LocationPatternText.h"
#include "text/PlaceVocabulary.h"

namespace Brenvik {

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView BulletCharacters =
    u"-*+\u2022\u00B7\u25E6\u25AA\u25A0\u25A1\u25CF\u25CB\u25B6";

// The label list, tried in this order; S? is at most one space or tab.
QString LabelListText() {
    const QString s = u"[ \\t]?"_s;
    const QString city = RegexUtilities::Literal(LabeledLocationLinePattern::CityLabelWord());
    const QString work = RegexUtilities::Literal(LabeledLocationLinePattern::WorkLabelWord);
    return work + u"(?:지" + s + u"주소|" + s + u"장소|지|" + s + u"지역|" + s + u"주소|처)" +
           u"|행사" + s + u"(?:위치|장소)" + u"|거주" + s + u"지역" + u'|' + city + u"(?:" + s +
           u"(?:위치|장소|지역|근무지)|지)" + u"|소재(?:지|" + s + u"지역)" +
           u"|(?:회사|기업|본사|사업장)" + s + u"(?:위치|주소|소재지)" + u"|오시는길" + u"|모집" +
           s + u"지역" + u"|면접" + s + u"(?:위치|장소|지역)" + u"|프로젝트" + s +
           u"(?:위치|장소|지역)";
}

QString PatternText() {
    const QString blanks = u"[ \\t]*+"_s;
    const QString digit = RegexUtilities::DecimalDigit.toString();
    // In "1) 근무지: 강남역" the number, the label and the colon match, and the empty value group lands
    // at index 8. A hyphen separates only when a blank follows it. The last branch takes a label
    // that ends its line and leaves the value group out of the match.
    return u"(?m)^" + blanks + u"(?:" + LocationPatternText::ClassOf(BulletCharacters) + u"++|" +
           digit + u"++[).]|[\\x{AC00}-\\x{D558}][).]|\\[)?" + blanks + u"(?:(?<" +
           LabeledLocationLinePattern::ListedGroup + u'>' + LabelListText() + u")|(?<" +
           LabeledLocationLinePattern::WordGroup + u">주소|위치|장소|지역|소재지))\\]?" + blanks +
           u"(?:(?:[:\\x{FF1A}]|-(?=[ \\t]))" + blanks + u"(?<" +
           LabeledLocationLinePattern::ValueGroup + u">)|\\r?(?![^\\n]))";
}

// The entry of the city list whose name is also a label word.
constexpr size_t CityLabelEntry = 63;

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// The shortest value from `start` after which only spaces or tabs, an optional carriage return
// and the end of the line follow.
CaptureSpan ValueUpTo(QStringView text, qsizetype start, qsizetype lineEnd) {
    qsizetype end = lineEnd;
    // The carriage return goes first, since blanks may stand before it. Neither step passes
    // `start`, so a value of blanks only has length 0.
    if (end > start && text[end - 1] == u'\r')
        --end;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return {.Start = start, .Length = end - start};
}

} // namespace

QString LabeledLocationLinePattern::CityLabelWord() {
    // Picks the entry by position, so CityLabelEntry has to follow any change in the order of the
    // city list.
    return PlaceVocabulary::Cities()[CityLabelEntry].Names().front();
}

const Pattern& LabeledLocationLinePattern::Instance() {
    static const Pattern instance(PatternText());
    return instance;
}

QList<LabeledLine> LabeledLocationLinePattern::FindAll(QStringView text) {
    QList<LabeledLine> lines;
    qsizetype from = 0;
    while (const auto match = Instance().Match(text, from)) {
        LabeledLine line{.Whole = match->Group(0),
                         .Listed = match->Group(ListedGroup).Matched(),
                         .Value = match->Group(ValueGroup)};
        // The group takes part only if a separator matched, which is how callers tell the two
        // kinds of line apart.
        if (line.Value.Matched()) {
            qsizetype lineEnd = text.indexOf(u'\n', line.Value.Start);
            if (lineEnd < 0)
                lineEnd = text.size();
            line.Value = ValueUpTo(text, line.Value.Start, lineEnd);
            // Stretching the match to the line break keeps the next search out of the value, and
            // lets a caller look for following lines from the match's end.
            line.Whole.Length = lineEnd - line.Whole.Start;
        }
        // A match holds at least a label, so every round moves forward and the loop ends.
        from = line.Whole.End();
        lines.append(line);
    }
    return lines;
}

} // namespace Brenvik
