/*
 * Builds each reference pattern on first use and returns the same object from then on. Their
 * white-space class comes from the library's own member list, so both forms agree on what a space
 * is.
 */
#include "contracts/text/PlainPatternForms.h"

#include "pattern/RegexUtilities.h"
#include "text/LabeledLocationLinePattern.h"

namespace Brenvik::PlainPatternForms {

namespace {

QString Ws() {
    return u'[' + RegexUtilities::WhitespaceMembers.toString() + u']';
}

} // namespace

const Pattern& TailCut() {
    static const Pattern pattern(u"\\(|" + Ws() + u"*(?:변경|가능|미팅|예정|추후|필요|협의|상세" +
                                 Ws() + u"?주소)");
    return pattern;
}

const Pattern& Vicinity() {
    // Words of the second group need white space or the start of the text before them: 내 is cut
    // from "역 내" but not from "시내". The lookahead accepts the end of the text or a final line
    // feed.
    static const Pattern pattern(
        Ws() + u"*(?:근처|부근|인근|일대|주변)(?=\\n?\\z)|(?:" + Ws() + u"+|\\A)(?:외|쪽|지역|등|" +
        RegexUtilities::Literal(LabeledLocationLinePattern::CityLabelWord()) +
        u"|근무|사무실|방면|내)(?=\\n?\\z)");
    return pattern;
}

const Pattern& FloorUnit() {
    // The Hangul check keeps longer words whole: "3층" matches, "3호선" does not.
    static const Pattern pattern(u"\\p{Nd}+" + Ws() + u"*[층호](?![\\x{AC00}-\\x{D7A3}])|\\A" +
                                 Ws() +
                                 u"*(?:[A-Za-z0-9]{1,4}|[가나다라마바사아자차카타파하])동(?:[ "
                                 u"\\t,(/0-9\\-]|(?=\\n?\\z))");
    return pattern;
}

const Pattern& UnitNumber() {
    static const Pattern pattern(u"\\p{Nd}+(?:-\\p{Nd}+)?" + Ws() +
                                 u"*[층호](?![\\x{AC00}-\\x{D7A3}])|>");
    return pattern;
}

QString StripVicinity(QString text) {
    // Removing one word can bring another to the end: "역 근처 내" becomes "역 근처", then "역". Each pass
    // that changes the text shortens it, so the loop ends.
    for (;;) {
        const QString next = Vicinity().ReplaceAll(text, u"").trimmed();
        if (next == text)
            return text;
        text = next;
    }
}

} // namespace Brenvik::PlainPatternForms
