/*
 * Underlines and colours the stored ranges block by block: Qt calls highlightBlock for each block
 * it lays out again, and the part of every range inside that block is formatted.
 */
#include "controls/linktext/LinkHighlighter.h"

#include <QTextBlock>
#include <algorithm>

namespace Brenvik {

LinkHighlighter::LinkHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document) {}

void LinkHighlighter::SetColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    // Without ranges there is nothing to recolour, so the pass is spared.
    if (!ranges_.isEmpty())
        rehighlight();
}

void LinkHighlighter::highlightBlock(const QString& text) {
    const int blockStart = currentBlock().position();
    const int blockEnd = blockStart + int(text.size());
    QTextCharFormat format;
    format.setFontUnderline(true);
    format.setForeground(color_);
    // Skips ranges that end at or before the block. For a block at 10 to 15, a range 8 to 12 is
    // cut to 10 to 12 and formatted at offset 0, length 2.
    auto range = std::upper_bound(ranges_.cbegin(), ranges_.cend(), blockStart,
                                  [](int position, const Range& r) { return position < r.End; });
    for (; range != ranges_.cend() && range->Start < blockEnd; ++range) {
        const int from = std::max(range->Start, blockStart);
        const int to = std::min(range->End, blockEnd);
        if (to > from)
            setFormat(from - blockStart, to - from, format);
    }
}

} // namespace Brenvik
