/*
 * Maps document records to their JSON members, in the order in which the records declare them.
 * Members that hold nothing are dropped on write, which keeps long documents of mostly plain
 * blocks small. No member is required, so a read does not fail because one is missing.
 */
#pragma once

// Documents are the only records that leave members out when they hold nothing.

#include "records/DocumentBlock.h"
#include "records/EntryDocument.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<DocumentBlock> {
    using R = DocumentBlock;
    // A block with only a type and a text is written with those two members; a false isBold is
    // left out as well.
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Type, "type"), JsonField(&R::Text, "text", JsonOmitWhenNull),
                        JsonField(&R::Level, "level", JsonOmitWhenNull),
                        JsonField(&R::IsBold, "isBold", JsonOmitWhenFalse),
                        JsonField(&R::ColumnCount, "columnCount", JsonOmitWhenNull),
                        JsonField(&R::Rows, "rows", JsonOmitWhenNull));
};

template <> struct JsonContract<TableCell> {
    using R = TableCell;
    // The two spans carry no omit rule and so are written with every cell, while isHeader appears
    // only when true.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Text, "text", JsonOmitWhenNull),
        JsonField(&R::Blocks, "blocks", JsonOmitWhenNull), JsonField(&R::ColumnSpan, "columnSpan"),
        JsonField(&R::RowSpan, "rowSpan"), JsonField(&R::IsHeader, "isHeader", JsonOmitWhenFalse));
};

template <> struct JsonContract<EntryDocument> {
    using R = EntryDocument;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Version, "version"),
                        JsonField(&R::ExtraNumber, "extraNumber", JsonOmitWhenNull),
                        JsonField(&R::Blocks, "blocks"));
};

} // namespace Brenvik
