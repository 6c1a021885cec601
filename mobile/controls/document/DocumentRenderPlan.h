#pragma once

#include "records/EntryDocument.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <memory>

namespace Brenvik {

struct DocumentTablePlan;

// One control of a rendered block list, top to bottom.
struct DocumentPlanItem {
    enum class Kind {
        Text,      // a link text block
        Separator, // a plain line of text in the secondary colour
        Table,
    };

    Kind What = Kind::Text;
    QString Text{};
    double FontSize = 0;
    // Text only: the line height in pixels.
    int LineHeight = 0;
    int FontWeight = 400;
    double TopMargin = 0;
    // Table only.
    std::shared_ptr<const DocumentTablePlan> Table{};
};

struct DocumentColumnPlan {
    // Share of the width left over once every column has its minimum.
    double Weight = 0;
    double MinimumWidth = 0;
};

struct DocumentCellPlan {
    int Row = 0;
    int Column = 0;
    int RowSpan = 1;
    // Never reaches past the last column.
    int ColumnSpan = 1;
    bool IsHeader = false;
    // True: Content is the cell's own blocks, stacked 4 apart; false: at most one text item.
    bool IsStack = false;
    QList<DocumentPlanItem> Content{};
};

// A bordered grid: star columns with minimums, rows as tall as their cells. Each cell draws its
// right and bottom lines and the table its left and top ones, so every line is drawn once.
struct DocumentTablePlan {
    QList<DocumentColumnPlan> Columns{};
    int RowCount = 0;
    QList<DocumentCellPlan> Cells{};
    // The sum of the column minimums.
    double NaturalWidth = 0;
    // A top-level table is as wide as the panel, never below its natural width plus its left
    // line, and scrolls sideways; a nested one stretches over its cell.
    bool IsTopLevel = true;

    double MinimumOuterWidth() const { return NaturalWidth + 1; }
};

// What the document panel shows for a document: plain paragraphs merged, headings, separators
// and tables, with their sizes derived from the base font size.
namespace DocumentRenderPlan {

inline constexpr double DefaultBaseFontSize = 13;
inline constexpr double Spacing = 6;
inline constexpr double CellSpacing = 4;
// Joins merged plain paragraphs.
inline constexpr QStringView ParagraphSeparator = u"\n";
inline constexpr QStringView SeparatorLine = u"────";
static_assert(ParagraphSeparator.size() == 1 && SeparatorLine.size() == 4);

// No document, or one without blocks, renders nothing.
[[nodiscard]] QList<DocumentPlanItem> Build(const EntryDocument* document, double baseFontSize);
[[nodiscard]] QList<DocumentPlanItem> RenderBlocks(const List<DocumentBlock>& blocks,
                                                   bool isTopLevel, double baseFontSize);
[[nodiscard]] DocumentTablePlan RenderTable(const DocumentBlock& table, bool isTopLevel,
                                            double baseFontSize);
// The width of a cell in characters: its longest line, or 24 for nested blocks alone.
[[nodiscard]] int MeasureCellChars(const TableCell& cell);
// 1.5 x the size, to the nearest whole pixel, a half to the even neighbour.
[[nodiscard]] int LineHeightFor(double fontSize);

} // namespace DocumentRenderPlan

} // namespace Brenvik
