/*
 * Joins a group record with its entries; each default detail makes its own empty list, so two
 * defaults compare unequal.
 */
#pragma once

#include "records/GroupEntry.h"
#include "records/GroupInfo.h"

namespace Brenvik {

struct GroupDetail final {
    Ref<GroupInfo> Group{};
    QString Description{};
    List<GroupEntry> Entries = List<GroupEntry>::New();
    QString Highlights{};

    BRENVIK_RECORD(GroupDetail, Group, Description, Entries, Highlights)
};

} // namespace Brenvik
