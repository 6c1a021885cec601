#pragma once

#include "records/CellPlacement.h"

#include <QList>

namespace Brenvik {

struct TableLayoutResult {
    QList<CellPlacement> Placements{}; // one per present cell, row by row, left to right
    int RowCount = 0;
    int ColumnCount = 1;
};

namespace TableLayout {

// Bounds on what a server's spans and counts can make the layout and the grid cost. Cells
// that would start beyond the last column are placed on it with a span of 1; once the budget
// of covered slots is spent, later row spans no longer push cells to the right.
inline constexpr int MaxColumnSpan = 1000;
inline constexpr int MaxColumnCount = 10000;
inline constexpr qsizetype MaxCoveredSlots = qsizetype(1) << 18;

// Places the cells of a table block on a grid. An absent row counts as an empty row; an absent
// cell is skipped.
[[nodiscard]] TableLayoutResult LayoutTable(const DocumentBlock& block);

} // namespace TableLayout
} // namespace Brenvik
