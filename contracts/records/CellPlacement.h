#pragma once

#include "records/DocumentBlock.h"

namespace Brenvik {

// Where a table cell stands on the grid. A plain value: copied whole, never absent, and its
// equality and hash have no record-type step.
struct CellPlacement final {
    Ref<TableCell> Cell{};
    int Row = 0;
    int Column = 0;
    int RowSpan = 1;
    int ColumnSpan = 1;

    static constexpr bool IsPlainValue = true;

    BRENVIK_RECORD(CellPlacement, Cell, Row, Column, RowSpan, ColumnSpan)
};

} // namespace Brenvik
