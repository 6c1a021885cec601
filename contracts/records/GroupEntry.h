/*
 * Holds one entry as plain values; an absent Quantity differs from zero in equality, though both
 * hash to 0.
 */
#pragma once

#include "records/Record.h"

namespace Brenvik {

struct GroupEntry final {
    int Number = 0;
    QString Name{};
    std::optional<std::int64_t> Quantity{};
    bool PrimaryFlag = false;
    bool SecondaryFlag = false;
    QString Url{};
    bool HasDocument = false;

    BRENVIK_RECORD(GroupEntry, Number, Name, Quantity, PrimaryFlag, SecondaryFlag, Url, HasDocument)
};

} // namespace Brenvik
