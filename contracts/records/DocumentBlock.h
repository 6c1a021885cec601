#pragma once

#include "records/JsonForm.h"
#include "records/Record.h"

namespace Brenvik {

// Block kinds that the document panel draws, compared exactly and case-sensitively.
namespace DocumentBlockKind {
inline constexpr QStringView Paragraph = u"p";
inline constexpr QStringView Heading = u"h";
inline constexpr QStringView Separator = u"sep";
inline constexpr QStringView Table = u"table";
static_assert(Paragraph.size() == 1 && Heading.size() == 1 && Separator.size() == 3 &&
              Table.size() == 5);
} // namespace DocumentBlockKind

struct DocumentBlock;

// One cell of a table block; its own blocks may hold tables again.
struct TableCell final {
    QString Text{};
    List<DocumentBlock> Blocks{};
    int ColumnSpan = 1;
    int RowSpan = 1;
    bool IsHeader = false;

    BRENVIK_RECORD(TableCell, Text, Blocks, ColumnSpan, RowSpan, IsHeader)
};

// Documents are the only records that leave members out when they hold nothing.
template <> struct JsonForm<TableCell> {
    using R = TableCell;
    static constexpr auto Rules = std::make_tuple(
        JsonOmitWhenNull(&R::Text), JsonOmitWhenNull(&R::Blocks), JsonOmitWhenFalse(&R::IsHeader));
};
static_assert(IsValidJsonForm<TableCell>());

struct DocumentBlock final {
    // Kind of a block made in code without naming it.
    static constexpr QStringView DefaultType = DocumentBlockKind::Paragraph;

    QString Type = DefaultType.toString();
    QString Text{};
    std::optional<int> Level{};
    bool IsBold = false;
    std::optional<int> ColumnCount{};
    // Rows top to bottom, each its cells left to right; absent unless named.
    ListOfLists<TableCell> Rows{};

    BRENVIK_RECORD(DocumentBlock, Type, Text, Level, IsBold, ColumnCount, Rows)
};

template <> struct JsonForm<DocumentBlock> {
    using R = DocumentBlock;
    static constexpr auto Rules = std::make_tuple(
        JsonOmitWhenNull(&R::Text), JsonOmitWhenNull(&R::Level), JsonOmitWhenFalse(&R::IsBold),
        JsonOmitWhenNull(&R::ColumnCount), JsonOmitWhenNull(&R::Rows));
};
static_assert(IsValidJsonForm<DocumentBlock>());

} // namespace Brenvik
