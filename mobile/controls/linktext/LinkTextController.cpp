/*
 * Makes the links in a text edit visible and clickable. Rebuild scans the text and maps each link
 * to layout positions, which ShowText hands to the highlighter together with the text for the
 * edit. An event filter on the edit feeds pointer events to LinkAt, whose answer drives the
 * cursor, the tool tip and, on a left click, the command. links_ and layoutRanges_ run in
 * parallel, so an index found in one is used in the other.
 */
#include "controls/linktext/LinkTextController.h"

#include "pattern/PatternError.h"
#include "records/Record.h"
#include "style/Theme.h"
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

// Takes off one position for each pair that ends at or before textPosition. In "a\r\nb" the only
// end is 3, so b moves from 3 to 2 while a stays at 0.
int LayoutPosition(const QList<int>& crLfEnds, int textPosition) {
    const auto before = std::upper_bound(crLfEnds.cbegin(), crLfEnds.cend(), textPosition);
    return textPosition - int(before - crLfEnds.cbegin());
}

// The first index of [0, count) at which `reached` holds; `reached` must turn true once and stay.
template <class Predicate> int FirstWhere(int count, Predicate reached) {
    // partition_point looks for the end of the leading run that satisfies its test, hence the
    // negation. If `reached` never holds, the result is `count`, which callers must handle.
    const auto indices = std::views::iota(0, count);
    return int(std::ranges::partition_point(indices, std::not_fn(reached)) - indices.begin());
}

// In document coordinates, as the layout's own rectangle is relative to its position.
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
    // A point below the last block gives a number equal to the block count, for which Qt returns
    // an invalid block.
    const QTextBlock block = document.findBlockByNumber(number);
    if (!block.isValid())
        return std::nullopt;
    const QTextLayout& layout = *block.layout();
    // Lines are placed relative to their layout, so the point is moved into the same coordinates.
    const QPointF p = point - layout.position();
    const int n = FirstWhere(layout.lineCount(), [&](int k) {
        return layout.lineAt(k).naturalTextRect().bottom() > p.y();
    });
    // The line found is only the first to end below the point; it may also start below it, as when
    // the point lies in a gap between blocks.
    if (n == layout.lineCount() || layout.lineAt(n).naturalTextRect().top() > p.y())
        return std::nullopt;
    return block.position() + layout.lineAt(n).xToCursor(p.x(), QTextLine::CursorBetweenCharacters);
}

} // namespace

// links_ starts as an empty list rather than null, since LinkAt dereferences it even before a text
// is set. Passing `this` as context ends the theme connection together with the controller.
LinkTextController::LinkTextController(QObject* parent)
    : QObject(parent)
    , links_(EmptyDetectedLinks()) {
    connect(&Theme::Current(), &Theme::VariantChanged, this, [this] {
        if (highlighter_)
            highlighter_->SetColor(Theme::Current().AccentBrush());
    });
}

void LinkTextController::SetEdit(QQuickItem* edit) {
    if (edit == edit_)
        return;
    // The highlighter is also the context of the contentsChange connection below, so deleting it
    // stops the old document from calling back.
    delete highlighter_;
    highlighter_ = nullptr;
    if (edit_)
        edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_) {
        edit_->setAcceptHoverEvents(true);
        edit_->installEventFilter(this);
    }
    if (QTextDocument* document = Document()) {
        highlighter_ = new LinkHighlighter(document);
        highlighter_->SetColor(Theme::Current().AccentBrush());
        // Ranges may already exist, because the text can be set before the edit.
        highlighter_->SetRanges(layoutRanges_);
        // Kept so that SetHovered can give the edit its own cursor back when the pointer leaves a
        // link.
        restingCursor_ = edit_->cursor();
        // The edit fills its document late (when its component completes), with default block
        // formats.
        connect(document, &QTextDocument::contentsChange, highlighter_,
                [this](int, int, int added) {
                    // Only added text can bring blocks without the line height. The flag keeps
                    // ApplyLineHeight from calling itself through the change it makes.
                    if (added > 0 && lineHeight_ > 0 && !applyingLineHeight_)
                        ApplyLineHeight();
                });
    }
    ShowText();
    emit editChanged();
}

void LinkTextController::SetText(const QString& text) {
    if (SameText(text, text_))
        return;
    text_ = text;
    // Done before the signal, so its handlers already find the links of the new text.
    Rebuild();
    emit textChanged();
}

void LinkTextController::SetIsLocationField(bool isLocationField) {
    if (isLocationField == isLocationField_)
        return;
    isLocationField_ = isLocationField;
    Rebuild();
    emit isLocationFieldChanged();
}

void LinkTextController::SetLinkCommand(Command* command) {
    if (command == linkCommand_)
        return;
    linkCommand_ = command;
    emit linkCommandChanged();
}

// Scans again and stores the ranges in layout positions, which fall behind text positions by one
// for each earlier CR LF pair. There must be exactly one range per link, in the same order, for
// LinkAt to find the link by index.
void LinkTextController::Rebuild() {
    links_ = ScanSafely(text_, isLocationField_);
    const QList<int> crLfEnds = CrLfEnds(text_);
    layoutRanges_.clear();
    layoutRanges_.reserve(links_->size());
    for (const Ref<DetectedLink>& link : *links_)
        layoutRanges_.append(
            {LayoutPosition(crLfEnds, link->Start), LayoutPosition(crLfEnds, link->End())});
    hovered_.reset();
    ShowText();
}

void LinkTextController::ShowText() {
    if (!edit_)
        return;
    // The ranges go in before the text, since setting the text can start the highlighting pass
    // that reads them.
    if (highlighter_)
        highlighter_->SetRanges(layoutRanges_);
    // A new text is highlighted as the edit lays it out; an equal one keeps its layout.
    if (edit_->property("text").toString() == text_) {
        if (highlighter_)
            highlighter_->rehighlight();
    } else {
        edit_->setProperty("text", text_);
    }
}

void LinkTextController::SetLineHeight(int lineHeight) {
    if (lineHeight == lineHeight_)
        return;
    lineHeight_ = lineHeight;
    ApplyLineHeight();
    emit lineHeightChanged();
}

// Gives every block the fixed height, or plain single spacing when the height is 0 or less, which
// undoes an earlier fixed height. Merging leaves the other block properties alone.
void LinkTextController::ApplyLineHeight() {
    QTextDocument* document = Document();
    if (!document)
        return;
    QTextBlockFormat format;
    if (lineHeight_ > 0)
        format.setLineHeight(lineHeight_, QTextBlockFormat::FixedHeight);
    else
        format.setLineHeight(100, QTextBlockFormat::SingleHeight);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    applyingLineHeight_ = true;
    cursor.mergeBlockFormat(format);
    applyingLineHeight_ = false;
}

bool LinkTextController::eventFilter(QObject* watched, QEvent* event) {
    // Only the current edit counts; events of other objects pass through untouched.
    if (watched != edit_)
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
        // A release acts on the button of the latest press, so one that follows a right press, or
        // no press at all, opens nothing.
        pressedButton_ = static_cast<QMouseEvent*>(event)->button();
        break;
    case QEvent::MouseButtonRelease:
        if (pressedButton_ == Qt::LeftButton)
            PrimaryReleased(static_cast<QMouseEvent*>(event)->position());
        pressedButton_ = Qt::NoButton;
        break;
    default:
        break;
    }
    // The event is only observed: the edit still gets it for selection and its own hover handling.
    return false;
}

// Null without an edit, and also when the edit has no `textDocument` property of the expected
// type.
QTextDocument* LinkTextController::Document() const {
    if (!edit_)
        return nullptr;
    auto* handle = edit_->property("textDocument").value<QQuickTextDocument*>();
    return handle ? handle->textDocument() : nullptr;
}

// Finds the link in two steps: the caret position picks one candidate range by bisection, then the
// candidate's rectangles confirm that the point is really on it. The second step is needed because
// a point beside a line still yields the nearest caret position.
std::optional<DetectedLink> LinkTextController::LinkAt(QPointF point) const {
    QTextDocument* document = Document();
    if (links_->isEmpty() || !document)
        return std::nullopt;
    // Pointer positions count from the edit's corner, but the text starts inside its padding.
    const QPointF p = point - QPointF(edit_->property("leftPadding").toReal(),
                                      edit_->property("topPadding").toReal());
    const std::optional<int> caret = CaretOnLineAt(*document, p);
    if (!caret)
        return std::nullopt;
    // The caret is rounded to the nearer gap between characters. Over the right half of the last
    // character of a range 5 to 9 it is 9, so an end equal to i must still qualify.
    const int i = *caret;
    // Sorted and disjoint, the ranges end in order too: the first one ending at or after i is
    // the first that may hold it.
    const auto range = std::ranges::partition_point(
        layoutRanges_, [i](const LayoutRange& r) { return r.End < i; });
    if (range == layoutRanges_.cend() || range->Start > i || !AnyRectangleHolds(*range, p))
        return std::nullopt;
    return *links_->at(range - layoutRanges_.cbegin());
}

// Goes through the lines the range touches and tests one rectangle per line, so a link that wraps
// is hit on each of its parts but not in the empty space beside them. The caller must have checked
// that there is a document.
bool LinkTextController::AnyRectangleHolds(const LayoutRange& range, QPointF point) const {
    QTextDocument* document = Document();
    for (QTextBlock block = document->findBlock(range.Start);
         block.isValid() && block.position() < range.End; block = block.next()) {
        const QTextLayout* layout = block.layout();
        // For a range that starts in an earlier block the relative position is negative, and the
        // search gives the block's first line.
        for (int n = FirstLineEndingAfter(*layout, range.Start - block.position());
             n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const int lineStart = block.position() + line.textStart();
            if (lineStart >= range.End)
                break;
            // The part of the range on this line: a range 5 to 20 on a line from 12 to 30 gives 12
            // to 20.
            const int from = std::max(range.Start, lineStart);
            const int to = std::min(range.End, lineStart + line.textLength());
            if (to <= from)
                continue;
            const qreal x1 = line.cursorToX(from - block.position());
            const qreal x2 = line.cursorToX(to - block.position());
            // In right-to-left text the later position can lie further left, so the edges are put
            // in order.
            const QRectF rectangle(std::min(x1, x2), line.y(), std::abs(x2 - x1), line.height());
            if (rectangle.translated(layout->position()).contains(point))
                return true;
        }
    }
    return false;
}

void LinkTextController::PointerMoved(QPointF point) {
    std::optional<DetectedLink> link = LinkAt(point);
    // Moving within one link changes nothing, so the tool tip stays where the pointer entered it.
    if (link == hovered_)
        return;
    SetHovered(std::move(link), point);
}

void LinkTextController::PointerExited() {
    // Whatever the state before.
    SetHovered(std::nullopt);
}

// Brings the cursor, tool tip text and position in line with the hovered link, signalling only
// what differs. The position is updated before the text, so a handler that shows the tip on a text
// change reads the right place. Without a link the text becomes empty and the last position is
// kept.
void LinkTextController::SetHovered(std::optional<DetectedLink> link, QPointF point) {
    hovered_ = std::move(link);
    QString tip;
    if (hovered_)
        tip = ToolTipPrefix + hovered_->Query;
    if (hovered_ && point != toolTipPosition_) {
        toolTipPosition_ = point;
        emit toolTipPositionChanged();
    }
    if (edit_)
        edit_->setCursor(hovered_ ? QCursor(Qt::PointingHandCursor) : restingCursor_);
    if (tip != toolTipText_) {
        toolTipText_ = tip;
        emit toolTipTextChanged();
    }
}

void LinkTextController::PrimaryReleased(QPointF point) {
    // A release that leaves text selected ends a selection, not a click, and must not follow the
    // link under it.
    if (!edit_ ||
        edit_->property("selectionStart").toInt() != edit_->property("selectionEnd").toInt())
        return;
    // Looked up afresh at the release point, so a click works without a hover event before it.
    const std::optional<DetectedLink> link = LinkAt(point);
    if (link && linkCommand_ && linkCommand_->canExecute())
        linkCommand_->execute(link->Query);
}

} // namespace Brenvik
