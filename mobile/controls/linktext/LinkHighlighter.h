#pragma once

#include <QColor>
#include <QList>
#include <QSyntaxHighlighter>

namespace Brenvik {

// Underlines ranges of a document in one colour. The ranges are document positions, sorted and
// free of overlaps; a range may cross block ends.
class LinkHighlighter final : public QSyntaxHighlighter {
    Q_OBJECT
public:
    struct Range {
        int Start = 0;
        int End = 0;
    };

    explicit LinkHighlighter(QTextDocument* document);

    // Takes effect at the next highlighting pass of the document.
    void SetRanges(QList<Range> ranges) { m_ranges = std::move(ranges); }
    // Applies at once.
    void SetColor(const QColor& color);

protected:
    void highlightBlock(const QString& text) override;

private:
    QList<Range> m_ranges;
    QColor m_color;
};

} // namespace Brenvik
