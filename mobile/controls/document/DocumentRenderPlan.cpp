/*
 * Translates a document's blocks into a flat list of items with fonts and sizes worked out.
 * RenderBlocks walks the blocks and gathers plain paragraphs until something else has to be shown;
 * a table goes to RenderTable, which measures columns and calls RenderBlocks again for cells with
 * nested blocks. The functions keep no state between calls, and the result depends on the blocks
 * and the base font size alone.
 */
#include "controls/document/DocumentRenderPlan.h"

#include "records/TableLayout.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>

namespace Brenvik {

namespace {

constexpr int RegularWeight = 400;
constexpr int SemiBoldWeight = 600;
constexpr int BoldWeight = 700;

DocumentPlanItem TextItem(const QString& text, double fontSize, int weight = RegularWeight) {
    DocumentPlanItem item;
    item.Text = text;
    item.FontSize = fontSize;
    item.LineHeight = DocumentRenderPlan::LineHeightFor(fontSize);
    item.FontWeight = weight;
    return item;
}

// One point size below the text around it; the line height stays 0, as that field is for text
// items.
DocumentPlanItem SeparatorItem(double fontSize) {
    DocumentPlanItem item;
    item.What = DocumentPlanItem::Kind::Separator;
    item.Text = DocumentRenderPlan::SeparatorLine.toString();
    item.FontSize = fontSize - 1;
    return item;
}

// With a base size of 13, level 1 gives 16, level 2 gives 15, and any other level, or none, gives
// 14.
int HeadingIncrement(std::optional<int> level) {
    if (level == 1)
        return 3;
    if (level == 2)
        return 2;
    return 1;
}

// Plain paragraphs waiting to be shown as one text.
class PendingParagraph {
public:
    PendingParagraph(QList<DocumentPlanItem>& target, double fontSize)
        : target_(target)
        , fontSize_(fontSize) {}

    void Append(const QString& text) { lines_.append(text); }
    void Flush() {
        // Lets callers flush before every other kind of item without adding empty texts.
        if (lines_.isEmpty())
            return;
        target_.append(TextItem(lines_.join(DocumentRenderPlan::ParagraphSeparator), fontSize_));
        lines_.clear();
    }

private:
    QList<DocumentPlanItem>& target_;
    double fontSize_;
    QStringList lines_;
};

} // namespace

// A size of 13 gives 19.5 and so 20, while 15 gives 22.5 and so 22.
int DocumentRenderPlan::LineHeightFor(double fontSize) {
    // The default rounding mode takes a half to the even neighbour.
    return int(std::nearbyint(1.5 * fontSize));
}

QList<DocumentPlanItem> DocumentRenderPlan::Build(const EntryDocument* document,
                                                  double baseFontSize) {
    if (!document || !document->Blocks)
        return {};
    return RenderBlocks(document->Blocks, true, baseFontSize);
}

QList<DocumentPlanItem> DocumentRenderPlan::RenderBlocks(const List<DocumentBlock>& blocks,
                                                         bool isTopLevel, double baseFontSize) {
    QList<DocumentPlanItem> target;
    if (!blocks)
        return target;
    PendingParagraph pending(target, baseFontSize);
    for (const Ref<DocumentBlock>& ref : *blocks) {
        if (!ref)
            continue;
        const DocumentBlock& block = *ref;
        if (block.Type == DocumentBlockKind::Paragraph) {
            // A bold paragraph stands alone and is shown even when empty. An empty plain one is
            // dropped and does not split the paragraphs around it.
            if (block.IsBold) {
                pending.Flush();
                target.append(TextItem(block.Text, baseFontSize, SemiBoldWeight));
            } else if (!block.Text.isEmpty()) {
                pending.Append(block.Text);
            }
        } else if (block.Type == DocumentBlockKind::Heading) {
            pending.Flush();
            DocumentPlanItem heading =
                TextItem(block.Text, baseFontSize + HeadingIncrement(block.Level), BoldWeight);
            // The gap separates a heading from what precedes it, so the first item of a list has
            // none. The flush above must come first, or waiting paragraphs would not count.
            heading.TopMargin = target.isEmpty() ? 0 : Spacing;
            target.append(std::move(heading));
        } else if (block.Type == DocumentBlockKind::Separator) {
            pending.Flush();
            target.append(SeparatorItem(baseFontSize));
        } else if (block.Type == DocumentBlockKind::Table && block.Rows && !block.Rows->isEmpty()) {
            pending.Flush();
            DocumentPlanItem table;
            table.What = DocumentPlanItem::Kind::Table;
            table.Table = std::make_shared<const DocumentTablePlan>(
                RenderTable(block, isTopLevel, baseFontSize));
            target.append(std::move(table));
        }
        // Anything else, an empty table included, leaves the pending paragraphs as they are.
    }
    // Paragraphs at the end of the list have no later block to flush them.
    pending.Flush();
    return target;
}

int DocumentRenderPlan::MeasureCellChars(const TableCell& cell) {
    // Any text that is not null decides the width, even an empty one, which measures 0. For
    // "ab\nabcd" the result is 4.
    if (!cell.Text.isNull()) {
        qsizetype longest = 0;
        for (const QStringView line : QStringView(cell.Text).split(u'\n'))
            longest = std::max(longest, line.size());
        return int(std::min<qsizetype>(longest, std::numeric_limits<int>::max()));
    }
    return cell.Blocks && !cell.Blocks->isEmpty() ? 24 : 0;
}

DocumentTablePlan DocumentRenderPlan::RenderTable(const DocumentBlock& table, bool isTopLevel,
                                                  double baseFontSize) {
    const TableLayoutResult layout = TableLayout::LayoutTable(table);
    QList<int> chars(layout.ColumnCount, 0);
    // Only cells of a single column set its width, since a spanning cell does not tell how its
    // text divides. Each counts for 2 to 24 characters, so neither an empty cell nor a very long
    // line takes the column to an extreme.
    for (const CellPlacement& placement : layout.Placements)
        if (placement.ColumnSpan == 1)
            chars[placement.Column] = std::max(
                chars[placement.Column], std::clamp(MeasureCellChars(*placement.Cell), 2, 24));

    DocumentTablePlan plan;
    plan.IsTopLevel = isTopLevel;
    plan.RowCount = layout.RowCount;
    // A column still at 0 has no single-column cell and gets weight 4, so a minimum of 18 + 6.5 x
    // 4 = 44. The minimum stops growing at 12 characters: a column of 24 has weight 24 but a
    // minimum of 18 + 78 = 96.
    for (const int columnChars : chars) {
        const double weight = columnChars == 0 ? 4 : columnChars;
        const double minimum = 18 + 6.5 * std::min(weight, 12.0);
        plan.Columns.append({weight, minimum});
        plan.NaturalWidth += minimum;
    }

    const double cellFontSize = baseFontSize - 1;
    for (const CellPlacement& placement : layout.Placements) {
        const TableCell& cell = *placement.Cell;
        DocumentCellPlan cellPlan;
        cellPlan.Row = placement.Row;
        cellPlan.Column = placement.Column;
        cellPlan.RowSpan = placement.RowSpan;
        // In a table of 4 columns, a cell at column 2 with a span of 5 is cut to 2.
        cellPlan.ColumnSpan = std::min(placement.ColumnSpan, layout.ColumnCount - placement.Column);
        cellPlan.IsHeader = cell.IsHeader;
        // Nested blocks win over the cell's own text. They keep the full base size, while plain
        // cell text is one smaller.
        if (cell.Blocks && !cell.Blocks->isEmpty()) {
            cellPlan.IsStack = true;
            cellPlan.Content = RenderBlocks(cell.Blocks, false, baseFontSize);
        } else if (!cell.Text.isEmpty()) {
            cellPlan.Content.append(
                TextItem(cell.Text, cellFontSize, cell.IsHeader ? SemiBoldWeight : RegularWeight));
        }
        plan.Cells.append(std::move(cellPlan));
    }
    return plan;
}

} // namespace Brenvik
