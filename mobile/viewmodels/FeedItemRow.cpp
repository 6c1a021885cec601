/*
 * Computes the texts and colours of a feed row from its item each time they are read; nothing is
 * cached. The getters reach the record through Item(), which gives an empty item for a default
 * row, so they need no null checks of their own. The preview is flattened to one line first and
 * cut to length after that.
 */
#include "viewmodels/FeedItemRow.h"

#include "records/FeedItemText.h"
#include "viewmodels/ScoreStyling.h"
#include "viewmodels/SharedTexts.h"

#include <algorithm>

namespace Brenvik {
namespace {

bool IsLineEnding(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\f':
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// Every line ending as one PreviewLineBreak; CR LF is one line ending. A note on one line is
// shared, not copied.
QString OneLine(const QString& text) {
    if (std::none_of(text.begin(), text.end(), IsLineEnding))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!IsLineEnding(c)) {
            line += c;
            continue;
        }
        // Steps over the LF of a CR LF pair: "a\r\nb" becomes "a b", while "a\n\nb" gets two
        // spaces. The bounds test covers a CR that ends the text.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        line += FeedItemRow::PreviewLineBreak;
    }
    return line;
}

} // namespace

// The empty item is static because the method returns a reference, which must outlive the call.
const FeedItem& FeedItemRow::Item() const {
    static const FeedItem none{};
    return record_ ? *record_ : none;
}

QString FeedItemRow::ScoreText() const {
    return ScoreStyling::ScoreText(Item());
}

QColor FeedItemRow::ScoreBrush() const {
    return ScoreStyling::BrushForScore(Item().Score);
}

bool FeedItemRow::HasBody() const {
    return !IsBlank(Item().Note);
}

QString FeedItemRow::MetaLine() const {
    const FeedItem& item = Item();
    return SharedTexts::JoinParts({item.MetaText1, item.Type, item.MetaText3, item.MetaText4});
}

QString FeedItemRow::TagsText() const {
    const TextArray& tags = Item().Tags;
    if (!tags || tags->isEmpty())
        return QStringLiteral("");
    return tags->join(SharedTexts::ListSeparator);
}

QString FeedItemRow::StatsLine() const {
    const FeedItem& item = Item();
    // Tests presence, not value: a count of 0 still gives a line, while an amount without a count
    // gives none.
    if (!item.Count)
        return QStringLiteral("");
    const QString count = FeedItemText::FormatGroupedNumber(*item.Count);
    if (!item.Amount)
        return StatsPrefix + count + StatsCountSuffix;
    return StatsPrefix + count + StatsCountSuffix + StatsAmountInfix +
           FeedItemText::FormatScaledAmount(*item.Amount);
}

// The line starts with StatsPrefix whenever there is a count, so the line need not be built.
bool FeedItemRow::HasStats() const {
    static_assert(!StatsPrefix.isEmpty());
    return Item().Count.has_value();
}

QString FeedItemRow::PreviewText() const {
    const QString& note = Item().Note;
    if (note.isEmpty())
        return QStringLiteral("");
    // Flattened before measuring, so a CR LF takes one place of CutLength. The ellipsis comes on
    // top: a cut preview is longer than CutLength by the ellipsis.
    const QString line = OneLine(note);
    if (line.size() <= SharedTexts::CutLength)
        return line;
    return line.left(SharedTexts::CutLength) + SharedTexts::Ellipsis;
}

} // namespace Brenvik
