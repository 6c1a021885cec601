/*
 * Turns address and place mentions into links in two passes over one LinkCollector. Road addresses
 * go in first, then the items of labelled lines or of a whole location field; the first claim on a
 * stretch of text wins, so a place item cannot cut into a road address. The first pass also leaves
 * a list of its spans, which the second uses to skip items that follow a road address in the same
 * value, so AddRoadAddresses has to run first. Each accepted span gets a separately cleaned query,
 * while its position and text stay as written.
 */
#include "text/AddressLinkifier.h"

#include "records/Record.h"
#include "text/LabeledLocationLinePattern.h"
#include "text/LocationFilterPatterns.h"
#include "text/PlaceNamePattern.h"
#include "text/RoadAddressPattern.h"
#include "text/UriDataEscape.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace Brenvik {

namespace {

// Step 1 of the query cleanup replaces noise with this; the later steps split words at it.
constexpr QChar QuerySeparator = u' ';
// Trimmed from both ends of a query after the noise is gone.
constexpr QStringView QueryTrimCharacters = u" ,.-";
static_assert(QueryTrimCharacters.size() == 4);

// Counts only lines that hold items; the blank line allowed before them is not included.
constexpr qsizetype MaxFollowingLines = 4;
constexpr qsizetype MinItemLength = 2;
constexpr qsizetype MaxItemLength = 40;
constexpr qsizetype MaxItemWords = 4;
// Applies to relaxed items that match no place name; those that do may have up to MaxItemWords.
constexpr qsizetype MaxRelaxedItemWords = 2;
constexpr qsizetype MinQueryLength = 2;
constexpr qsizetype MaxRepeatedWords = 3;

// Covers whole precomposed syllables only, so a lone letter such as ㅋ does not count.
bool IsHangulSyllable(QChar c) {
    return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3;
}

// Counts spaces, not words: two spaces in a row add two, and an empty text gives 1.
qsizetype WordCount(QStringView text) {
    return text.count(u' ') + 1;
}

QStringView WithoutTrailingWhitespace(QStringView text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

QString TrimCharacters(const QString& text, QStringView characters) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text[begin]))
        ++begin;
    while (end > begin && characters.contains(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// A leading group of one to three words written twice in a row is kept once; the largest such
// group wins.
QString WithoutRepeatedLeadingWords(const QString& text) {
    const QStringList words = text.split(QuerySeparator);
    // Half the word count bounds k, so the second group never reads past the list. "A B A B C" has
    // 5 words, so k starts at 2, the groups match and "A B C" remains.
    for (qsizetype k = std::min(MaxRepeatedWords, words.size() / 2); k >= 1; --k) {
        if (std::equal(words.begin(), words.begin() + k, words.begin() + k))
            return words.sliced(k).join(QuerySeparator);
    }
    return text;
}

// The order matters: each removal leaves a space behind, so runs are collapsed only after both
// removals, and the repeated-word check needs single spaces to split into real words. The vicinity
// word goes last, when nothing else is left to hide it at the end.
QString CleanLocationQuery(QStringView span) {
    const QString separator(QuerySeparator);
    QString query = BracketNoisePattern::Instance().ReplaceAll(span, separator);
    query = UnitNumberOrArrowPattern::Instance().ReplaceAll(query, separator);
    query = WhitespaceRunPattern::Instance().ReplaceAll(query, separator);
    query = TrimCharacters(query, QueryTrimCharacters);
    query = WithoutRepeatedLeadingWords(query);
    return TrailingVicinityPattern::StripAll(query);
}

// The links of one call. Links never overlap, so the one with the greatest start below a span's
// end is the only one that can overlap it.
class LinkCollector {
public:
    explicit LinkCollector(QStringView text)
        : text_(text) {}

    void AddRoadAddresses() {
        const Pattern& generic = GenericRoadNamePattern::Instance();
        for (const PatternMatch& match : RoadAddressPattern::Instance().MatchAll(text_)) {
            // A road name that opens the match has nothing before it to say which town it is in,
            // so a generic one is dropped. The same name after a region stays.
            const CaptureSpan road = match.Group(RoadAddressPattern::RoadNameGroup);
            if (road.Matched() && road.Start == match.Start() &&
                generic.IsMatch(match.Captured(RoadAddressPattern::RoadNameGroup)))
                continue;
            AddLinkSpan(match.Start(), match.Length());
        }
        // Taken from links_ rather than from the matches, so rejected spans are left out, and in
        // map order, which the binary search in RoadAddressBetween needs.
        for (const auto& [start, link] : links_)
            roadAddresses_.emplace_back(start, link.End());
    }

    void AddLabeledLines() {
        for (const LabeledLine& line : LabeledLocationLinePattern::FindAll(text_)) {
            // A separator with nothing after it is treated like a label that ends its line: the
            // items are looked for below.
            if (line.Value.Matched() && line.Value.Length > 0)
                SplitLocationList(line.Value.Start, line.Value.Length, line.Listed);
            else
                AddFollowingLines(line.Whole.End());
        }
    }

    // Cuts a value into items at separators outside parentheses, so "강남역(1, 2번 출구), 홍대" gives two
    // items, not three. Indexes run within the value; valueStart turns them into positions in the
    // whole text.
    void SplitLocationList(qsizetype valueStart, qsizetype valueLength, bool relaxed) {
        const QStringView value = text_.sliced(valueStart, valueLength);
        const auto prefix = LocationLabelPrefixPattern::Instance().Match(value);
        qsizetype itemStart = prefix ? prefix->Length() : 0;
        const Pattern& separator = LocationListSeparatorPattern::Instance();
        int depth = 0;
        for (qsizetype i = itemStart; i < value.size();) {
            if (value[i] == u'(')
                ++depth;
            else if (value[i] == u')')
                depth = std::max(0, depth - 1);
            if (depth == 0) {
                if (const auto match = separator.Match(value, i); match && match->Start() == i) {
                    AddLocationItem(valueStart, valueStart + itemStart,
                                    value.sliced(itemStart, i - itemStart), relaxed);
                    // A separator is at least one character long, so the scan moves forward. Both
                    // indexes jump past it, and the next item starts clean.
                    itemStart = i = match->End();
                    continue;
                }
            }
            ++i;
        }
        // The last item has no separator after it. If the value ends in one, this item is empty
        // and fails the length check.
        AddLocationItem(valueStart, valueStart + itemStart, value.sliced(itemStart), relaxed);
    }

    List<DetectedLink> Result() const {
        QList<Ref<DetectedLink>> sorted;
        sorted.reserve(qsizetype(links_.size()));
        // The map is ordered by start, which gives the sorted result without another sort.
        for (const auto& entry : links_)
            sorted.append(Ref<DetectedLink>(entry.second));
        return List<DetectedLink>(std::move(sorted));
    }

private:
    // The items of a label that stands alone on its line: the next non-blank line (one blank
    // line may come first), and further lines while they carry the same bullet.
    void AddFollowingLines(qsizetype matchEnd) {
        const qsizetype firstBreak = text_.indexOf(u'\n', matchEnd);
        if (firstBreak < 0)
            return;
        qsizetype lineStart = firstBreak + 1;
        qsizetype taken = 0;
        qsizetype blanks = 0;
        std::optional<QString> firstBullet;
        while (lineStart < text_.size() && taken < MaxFollowingLines) {
            qsizetype lineEnd = text_.indexOf(u'\n', lineStart);
            if (lineEnd < 0)
                lineEnd = text_.size();
            QStringView line = text_.sliced(lineStart, lineEnd - lineStart);
            while (line.endsWith(u'\r'))
                line.chop(1);
            if (line.trimmed().isEmpty()) {
                // One blank line is allowed before the first item; a second one, or a blank line
                // after an item, ends the list.
                if (taken > 0 || ++blanks > 1)
                    return;
                lineStart = lineEnd + 1;
                continue;
            }
            // Stays empty when the line has no bullet. The blanks around the bullet are trimmed,
            // so the indentation of a line does not make its bullet different.
            std::optional<QString> bullet;
            if (const auto match = LeadingBulletPattern::Instance().Match(line))
                bullet = match->Captured().trimmed().toString();
            if (taken > 0 && bullet != firstBullet)
                return;
            firstBullet = bullet;
            SplitLocationList(lineStart, line.size(), false);
            ++taken;
            // Without a bullet nothing shows that the next line belongs to the list, so only this
            // one is taken.
            if (!bullet)
                return;
            lineStart = lineEnd + 1;
        }
    }

    // Runs one item through the filters, from cut to place-name check, and links what is left. A
    // failed check drops the item silently and the caller goes on with the next.
    void AddLocationItem(qsizetype valueStart, qsizetype itemStart, QStringView item,
                         bool relaxed) {
        // What follows a road address in the same value is usually its detail, such as a building,
        // and not another place.
        if (RoadAddressBetween(valueStart, itemStart))
            return;
        if (item.contains(u'[') || item.contains(u']'))
            return;
        QStringView cut = item;
        if (const auto tail = AddressTailCutPattern::Instance().Match(item))
            cut = item.first(tail->Start());
        // StripAll trims the front as well, so the white space skipped here has to be added back
        // for the link to start on the first character of t. Apart from that it only shortens the
        // end, so t.size() is also the length in the text.
        qsizetype lead = 0;
        while (lead < cut.size() && cut[lead].isSpace())
            ++lead;
        const QString t = TrailingVicinityPattern::StripAll(cut);
        if (FloorUnitPattern::Instance().IsMatch(t))
            return;
        if (t.size() < MinItemLength || t.size() > MaxItemLength)
            return;
        const qsizetype words = WordCount(t);
        if (words > MaxItemWords)
            return;
        if (std::none_of(t.begin(), t.end(), IsHangulSyllable))
            return;
        // Tests the uncut item, so a remark counts too: "강남역 (재택 가능)" is dropped although the cut
        // leaves "강남역".
        if (NonPlaceLocationPattern::Instance().IsMatch(item))
            return;
        if (!PlaceNamePattern::Instance().IsMatch(t)) {
            const bool hasDigit =
                std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
            // A relaxed item may pass without a known place name, but only with at most two words
            // and no digit.
            if (!relaxed || words > MaxRelaxedItemWords || hasDigit)
                return;
        }
        AddLinkSpan(itemStart + lead, t.size());
    }

    // The first link to claim a stretch of text owns it.
    void AddLinkSpan(qsizetype start, qsizetype length) {
        const QStringView span = WithoutTrailingWhitespace(text_.sliced(start, length));
        // Runs before the query is built, so an overlapping span costs no cleanup.
        if (span.isEmpty() || Claimed(start, start + span.size()))
            return;
        QString query = CleanLocationQuery(span);
        // A stretch whose query is too short is not claimed, and a later item may still link it.
        if (query.size() < MinQueryLength)
            return;
        links_.emplace(start, DetectedLink{.Start = int(start),
                                           .Length = int(span.size()),
                                           .Text = span.toString(),
                                           .Query = std::move(query)});
    }

    bool Claimed(qsizetype start, qsizetype end) const {
        // Finds the last link that starts before `end`. With a link over 10 to 18, the span 15 to
        // 20 is claimed, as 18 > 15, while 18 to 20 is free: links may touch.
        auto after = links_.lower_bound(end);
        if (after == links_.begin())
            return false;
        return std::prev(after)->second.End() > start;
    }

    // Whether a road address of the first pass lies wholly between the two positions.
    bool RoadAddressBetween(qsizetype from, qsizetype to) const {
        // The links are sorted and do not overlap, so the first one starting at or after `from`
        // also ends first; if it ends beyond `to`, so do the later ones.
        const auto first = std::lower_bound(roadAddresses_.begin(), roadAddresses_.end(), from,
                                            [](const std::pair<qsizetype, qsizetype>& link,
                                               qsizetype at) { return link.first < at; });
        return first != roadAddresses_.end() && first->second <= to;
    }

    // A view, so the caller's text has to outlive the collector; the links hold their own copies.
    QStringView text_;
    std::map<qsizetype, DetectedLink> links_;
    // Start and end of each link of the first pass, by start.
    std::vector<std::pair<qsizetype, qsizetype>> roadAddresses_;
};

} // namespace

const List<DetectedLink>& EmptyDetectedLinks() {
    static const List<DetectedLink> empty = List<DetectedLink>::New();
    return empty;
}

List<DetectedLink> AddressLinkifier::FindAddressLinks(QStringView text) {
    if (IsBlank(text))
        return EmptyDetectedLinks();
    LinkCollector links(text);
    links.AddRoadAddresses();
    links.AddLabeledLines();
    return links.Result();
}

List<DetectedLink> AddressLinkifier::FindLocationFieldLinks(QStringView text) {
    if (IsBlank(text))
        return EmptyDetectedLinks();
    LinkCollector links(text);
    links.AddRoadAddresses();
    // The field has no label line to find, so the whole text, line breaks included, is split as
    // one value.
    links.SplitLocationList(0, text.size(), true);
    return links.Result();
}

QString AddressLinkifier::BuildMapSearchUrl(QStringView query) {
    if (query.isNull())
        return {};
    return MapSearchPrefix + EscapeUriData(query);
}

} // namespace Brenvik
