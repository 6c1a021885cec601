/*
 * Carries entities with a total stored separately from the list's own size.
 */
#pragma once

#include "records/EntityInfo.h"

namespace Brenvik {

struct EntityPage final {
    List<EntityInfo> Items{};
    int Total = 0;
    QString Notice{};

    BRENVIK_RECORD(EntityPage, Items, Total, Notice)
};

} // namespace Brenvik
