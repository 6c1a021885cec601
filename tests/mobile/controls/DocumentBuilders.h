#pragma once

#include "records/EntryDocument.h"

#include <QList>
#include <QString>
#include <optional>

// Document blocks and cells for tests, made the way a server's reply would hold them.
namespace Brenvik::Testing {

inline Ref<DocumentBlock> Paragraph(const QString& text, bool bold = false) {
    DocumentBlock block;
    block.Text = text;
    block.IsBold = bold;
    return block;
}
inline Ref<DocumentBlock> Heading(const QString& text, std::optional<int> level) {
    DocumentBlock block;
    block.Type = DocumentBlockKind::Heading.toString();
    block.Text = text;
    block.Level = level;
    return block;
}
inline Ref<DocumentBlock> OfKind(QStringView kind) {
    DocumentBlock block;
    block.Type = kind.toString();
    return block;
}
inline Ref<TableCell> Cell(const QString& text, int columnSpan = 1, int rowSpan = 1,
                           bool header = false) {
    TableCell cell;
    cell.Text = text;
    cell.ColumnSpan = columnSpan;
    cell.RowSpan = rowSpan;
    cell.IsHeader = header;
    return cell;
}
inline Ref<TableCell> CellOfBlocks(QList<Ref<DocumentBlock>> blocks, QString text = {}) {
    TableCell cell;
    cell.Text = std::move(text);
    cell.Blocks = List<DocumentBlock>(std::move(blocks));
    return cell;
}
inline Ref<DocumentBlock> Table(QList<QList<Ref<TableCell>>> rows) {
    DocumentBlock block;
    block.Type = DocumentBlockKind::Table.toString();
    QList<List<TableCell>> lists;
    for (QList<Ref<TableCell>>& row : rows)
        lists.append(List<TableCell>(std::move(row)));
    block.Rows = ListOfLists<TableCell>(std::move(lists));
    return block;
}
inline Ref<DocumentBlock> TableWithoutRows() {
    return OfKind(DocumentBlockKind::Table);
}
inline Ref<EntryDocument> DocumentOf(QList<Ref<DocumentBlock>> blocks) {
    return EntryDocument{.Version = 1, .Blocks = List<DocumentBlock>(std::move(blocks))};
}

} // namespace Brenvik::Testing
