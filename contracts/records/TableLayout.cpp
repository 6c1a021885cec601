/*
 * Turns a table's rows of spanning cells into explicit grid positions. LayoutTable walks the rows
 * from top to bottom with a column cursor, moves each cell right past the slots already taken,
 * clamps its spans and marks its rectangle in OccupiedSlots. Those marks are what let a row span
 * push aside the cells of later rows, so the rows must be handled in order.
 */
#include "records/TableLayout.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace Brenvik::TableLayout {
namespace {

class OccupiedSlots {
public:
    bool Contains(int row, int column) const { return slots_.contains(Key(row, column)); }

    // Marks the rectangle, as far as the budget of covered slots reaches.
    void Cover(int row, int column, int rowSpan, int columnSpan) {
        for (int i = 0; i < rowSpan; ++i)
            for (int j = 0; j < columnSpan; ++j) {
                if (budget_ == 0)
                    return;
                --budget_;
                slots_.insert(Key(row + i, column + j));
            }
    }

private:
    static quint64 Key(int row, int column) {
        // The row fills the high 32 bits and the column the low 32, so (1, 2) and (2, 1) get
        // different keys.
        return (quint64(quint32(row)) << 32) | quint32(column);
    }

    QSet<quint64> slots_;
    qsizetype budget_ = MaxCoveredSlots;
};

} // namespace

TableLayoutResult LayoutTable(const DocumentBlock& block) {
    TableLayoutResult result;
    const qsizetype rowTotal = block.Rows ? block.Rows->size() : 0;
    const int rowCount = int(std::min<qsizetype>(rowTotal, std::numeric_limits<int>::max()));
    int columns = std::clamp(block.ColumnCount.value_or(0), 0, MaxColumnCount);
    constexpr int lastColumn = MaxColumnCount - 1;
    OccupiedSlots occupied;

    for (int r = 0; r < rowCount; ++r) {
        const List<TableCell>& row = (*block.Rows)[r];
        if (!row)
            continue;
        int cursor = 0;
        for (const Ref<TableCell>& cell : *row) {
            if (!cell)
                continue;
            int column = std::min(cursor, lastColumn);
            // If a cell above covers (r, 0) with a row span of 2, this row's first cell starts at
            // column 1. The search ends at the last column even when that slot is taken.
            while (column < lastColumn && occupied.Contains(r, column))
                ++column;
            // A span of 9 at row 3 of 5 becomes 2; r < rowCount keeps the upper bound at 1 or
            // more.
            const int rowSpan = std::clamp(cell->RowSpan, 1, rowCount - r);
            const int columnSpan =
                std::min(std::clamp(cell->ColumnSpan, 1, MaxColumnSpan), MaxColumnCount - column);
            occupied.Cover(r, column, rowSpan, columnSpan);
            result.Placements.append(CellPlacement{cell, r, column, rowSpan, columnSpan});
            cursor = column + columnSpan;
            columns = std::max(columns, cursor);
        }
    }

    result.RowCount = rowCount;
    // A table without rows or cells still reports one column.
    result.ColumnCount = std::max(columns, 1);
    return result;
}

} // namespace Brenvik::TableLayout
