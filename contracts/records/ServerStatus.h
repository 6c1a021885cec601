#pragma once

#include "records/Record.h"

namespace Brenvik {

struct ServerStatus final {
    QString DisplayName{};
    std::optional<DateTimeOffset> UpdatedAt{};
    bool StatusFlag = false;
    TextIntMap Counts = TextIntMap::New();
    TextArray TextItems = EmptyTextArray();
    bool ExtraFlag = false;
    QString Version = QStringLiteral(""); // present and empty, not absent

    BRENVIK_RECORD(ServerStatus, DisplayName, UpdatedAt, StatusFlag, Counts, TextItems, ExtraFlag,
                   Version)
};

} // namespace Brenvik
