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
    void SetRanges(QList<Range> ranges) { ranges_ = std::move(ranges); }
    // Applies at once.
    void SetColor(const QColor& color);

protected:
    void highlightBlock(const QString& text) override;

private:
    QList<Range> ranges_;
    QColor color_;
};

} // namespace Brenvik
