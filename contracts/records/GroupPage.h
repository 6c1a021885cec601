/*
 * Carries group records with a total and a notice; Items starts absent, not empty.
 */
#pragma once

#include "records/GroupInfo.h"

namespace Brenvik {

struct GroupPage final {
    List<GroupInfo> Items{};
    int Total = 0;
    QString Notice{};

    BRENVIK_RECORD(GroupPage, Items, Total, Notice)
};

} // namespace Brenvik
