#include "LinkTextController.h"

#include "app/Theme.h"
#include "pattern/PatternError.h"
#include "records/Record.h"
#include "text/AddressLinkifier.h"
#include "viewmodels/Command.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <ranges>

namespace Brenvik {

namespace {

List<DetectedLink> ScanSafely(const QString& text, bool isLocationField) {
    try {
        return isLocationField ? AddressLinkifier::FindLocationFieldLinks(text)
                               : AddressLinkifier::FindAddressLinks(text);
    } catch (const PatternError&) {
        // Whatever the reason, the text is still worth showing: plain, without links.
        return EmptyDetectedLinks();
    }
}

// Text positions after each CR LF pair, which the layout holds as one block end.
QList<int> CrLfEnds(const QString& text) {
    QList<int> ends;
    for (qsizetype i = text.indexOf(u"\r\n"); i >= 0; i = text.indexOf(u"\r\n", i + 2))
        ends.append(int(i + 2));
    return ends;
}

int LayoutPosition(const QList<int>& crLfEnds, int textPosition) {
    const auto before = std::upper_bound(crLfEnds.cbegin(), crLfEnds.cend(), textPosition);
    return textPosition - int(before - crLfEnds.cbegin());
}

// The first index of [0, count) at which `reached` holds; `reached` must turn true once and stay.
template <class Predicate> int FirstWhere(int count, Predicate reached) {
    const auto indices = std::views::iota(0, count);
    return int(std::ranges::partition_point(indices, std::not_fn(reached)) - indices.begin());
}

qreal Bottom(const QTextLayout& layout) {
    return layout.position().y() + layout.boundingRect().bottom();
}

// The first line of a laid-out block that ends after `position` (relative to the block).
int FirstLineEndingAfter(const QTextLayout& layout, int position) {
    return FirstWhere(layout.lineCount(), [&](int n) {
        const QTextLine line = layout.lineAt(n);
        return line.textStart() + line.textLength() > position;
    });
}

// The caret position nearest to `point` on the first line whose band holds it, as the document's
// fuzzy hit test answers there, found by bisection over the blocks and their lines: that hit test
// walks every block before the point. None off every line, where no link rectangle holds the
// point either.
std::optional<int> CaretOnLineAt(const QTextDocument& document, QPointF point) {
    const int number = FirstWhere(document.blockCount(), [&](int n) {
        return Bottom(*document.findBlockByNumber(n).layout()) > point.y();
    });
    const QTextBlock block = document.findBlockByNumber(number);
    if (!block.isValid())
        return std::nullopt;
    const QTextLayout& layout = *block.layout();
    const QPointF p = point - layout.position();
    const int n = FirstWhere(layout.lineCount(), [&](int k) {
        return layout.lineAt(k).naturalTextRect().bottom() > p.y();
    });
    if (n == layout.lineCount() || layout.lineAt(n).naturalTextRect().top() > p.y())
        return std::nullopt;
    return block.position() + layout.lineAt(n).xToCursor(p.x(), QTextLine::CursorBetweenCharacters);
}

} // namespace

LinkTextController::LinkTextController(QObject* parent)
    : QObject(parent)
    , m_links(EmptyDetectedLinks()) {
    connect(&Theme::Current(), &Theme::VariantChanged, this, [this] {
        if (m_highlighter)
            m_highlighter->SetColor(Theme::Current().AccentBrush());
    });
}

void LinkTextController::SetEdit(QQuickItem* edit) {
    if (edit == m_edit)
        return;
    delete m_highlighter;
    m_highlighter = nullptr;
    if (m_edit)
        m_edit->removeEventFilter(this);
    m_edit = edit;
    if (m_edit) {
        m_edit->setAcceptHoverEvents(true);
        m_edit->installEventFilter(this);
    }
    if (QTextDocument* document = Document()) {
        m_highlighter = new LinkHighlighter(document);
        m_highlighter->SetColor(Theme::Current().AccentBrush());
        m_highlighter->SetRanges(m_layoutRanges);
        m_restingCursor = m_edit->cursor();
        // The edit fills its document late (when its component completes), with default block
        // formats.
        connect(document, &QTextDocument::contentsChange, m_highlighter,
                [this](int, int, int added) {
                    if (added > 0 && m_lineHeight > 0 && !m_applyingLineHeight)
                        ApplyLineHeight();
                });
    }
    ShowText();
    emit editChanged();
}

void LinkTextController::SetText(const QString& text) {
    if (SameText(text, m_text))
        return;
    m_text = text;
    Rebuild();
    emit textChanged();
}

void LinkTextController::SetIsLocationField(bool isLocationField) {
    if (isLocationField == m_isLocationField)
        return;
    m_isLocationField = isLocationField;
    Rebuild();
    emit isLocationFieldChanged();
}

void LinkTextController::SetLinkCommand(Command* command) {
    if (command == m_linkCommand)
        return;
    m_linkCommand = command;
    emit linkCommandChanged();
}

void LinkTextController::Rebuild() {
    m_links = ScanSafely(m_text, m_isLocationField);
    const QList<int> crLfEnds = CrLfEnds(m_text);
    m_layoutRanges.clear();
    m_layoutRanges.reserve(m_links->size());
    for (const Ref<DetectedLink>& link : *m_links)
        m_layoutRanges.append(
            {LayoutPosition(crLfEnds, link->Start), LayoutPosition(crLfEnds, link->End())});
    m_hovered.reset();
    ShowText();
}

void LinkTextController::ShowText() {
    if (!m_edit)
        return;
    if (m_highlighter)
        m_highlighter->SetRanges(m_layoutRanges);
    // A new text is highlighted as the edit lays it out; an equal one keeps its layout.
    if (m_edit->property("text").toString() == m_text) {
        if (m_highlighter)
            m_highlighter->rehighlight();
    } else {
        m_edit->setProperty("text", m_text);
    }
}

void LinkTextController::SetLineHeight(int lineHeight) {
    if (lineHeight == m_lineHeight)
        return;
    m_lineHeight = lineHeight;
    ApplyLineHeight();
    emit lineHeightChanged();
}

void LinkTextController::ApplyLineHeight() {
    QTextDocument* document = Document();
    if (!document)
        return;
    QTextBlockFormat format;
    if (m_lineHeight > 0)
        format.setLineHeight(m_lineHeight, QTextBlockFormat::FixedHeight);
    else
        format.setLineHeight(100, QTextBlockFormat::SingleHeight);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    m_applyingLineHeight = true;
    cursor.mergeBlockFormat(format);
    m_applyingLineHeight = false;
}

bool LinkTextController::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit)
        return false;
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        PointerMoved(static_cast<QHoverEvent*>(event)->position());
        break;
    case QEvent::HoverLeave:
        PointerExited();
        break;
    case QEvent::MouseButtonPress:
        m_pressedButton = static_cast<QMouseEvent*>(event)->button();
        break;
    case QEvent::MouseButtonRelease:
        if (m_pressedButton == Qt::LeftButton)
            PrimaryReleased(static_cast<QMouseEvent*>(event)->position());
        m_pressedButton = Qt::NoButton;
        break;
    default:
        break;
    }
    return false;
}

QTextDocument* LinkTextController::Document() const {
    if (!m_edit)
        return nullptr;
    auto* handle = m_edit->property("textDocument").value<QQuickTextDocument*>();
    return handle ? handle->textDocument() : nullptr;
}

std::optional<DetectedLink> LinkTextController::LinkAt(QPointF point) const {
    QTextDocument* document = Document();
    if (m_links->isEmpty() || !document)
        return std::nullopt;
    const QPointF p = point - QPointF(m_edit->property("leftPadding").toReal(),
                                      m_edit->property("topPadding").toReal());
    const std::optional<int> caret = CaretOnLineAt(*document, p);
    if (!caret)
        return std::nullopt;
    const int i = *caret;
    // Sorted and disjoint, the ranges end in order too: the first one ending at or after i is
    // the first that may hold it.
    const auto range = std::ranges::partition_point(
        m_layoutRanges, [i](const LayoutRange& r) { return r.End < i; });
    if (range == m_layoutRanges.cend() || range->Start > i || !AnyRectangleHolds(*range, p))
        return std::nullopt;
    return *m_links->at(range - m_layoutRanges.cbegin());
}

bool LinkTextController::AnyRectangleHolds(const LayoutRange& range, QPointF point) const {
    QTextDocument* document = Document();
    for (QTextBlock block = document->findBlock(range.Start);
         block.isValid() && block.position() < range.End; block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int n = FirstLineEndingAfter(*layout, range.Start - block.position());
             n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const int lineStart = block.position() + line.textStart();
            if (lineStart >= range.End)
                break;
            const int from = std::max(range.Start, lineStart);
            const int to = std::min(range.End, lineStart + line.textLength());
            if (to <= from)
                continue;
            const qreal x1 = line.cursorToX(from - block.position());
            const qreal x2 = line.cursorToX(to - block.position());
            const QRectF rectangle(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
            if (rectangle.translated(layout->position()).contains(point))
                return true;
        }
    }
    return false;
}

void LinkTextController::PointerMoved(QPointF point) {
    std::optional<DetectedLink> link = LinkAt(point);
    if (link == m_hovered)
        return;
    SetHovered(std::move(link), point);
}

void LinkTextController::PointerExited() {
    // Whatever the state before.
    SetHovered(std::nullopt);
}

void LinkTextController::SetHovered(std::optional<DetectedLink> link, QPointF point) {
    m_hovered = std::move(link);
    QString tip;
    if (m_hovered)
        tip = ToolTipPrefix + m_hovered->Query;
    if (m_hovered && point != m_toolTipPosition) {
        m_toolTipPosition = point;
        emit toolTipPositionChanged();
    }
    if (m_edit)
        m_edit->setCursor(m_hovered ? QCursor(Qt::PointingHandCursor) : m_restingCursor);
    if (tip != m_toolTipText) {
        m_toolTipText = tip;
        emit toolTipTextChanged();
    }
}

void LinkTextController::PrimaryReleased(QPointF point) {
    if (!m_edit ||
        m_edit->property("selectionStart").toInt() != m_edit->property("selectionEnd").toInt())
        return;
    const std::optional<DetectedLink> link = LinkAt(point);
    if (link && m_linkCommand && m_linkCommand->canExecute())
        m_linkCommand->execute(link->Query);
}

} // namespace Brenvik
