/*
 * Bundles an entity's info with its description and form, each a separate member.
 */
#pragma once

#include "records/EntityForm.h"
#include "records/EntityInfo.h"

namespace Brenvik {

struct EntityDetail final {
    Ref<EntityInfo> Entity{};
    QString Description{};
    Ref<EntityForm> Form{};

    BRENVIK_RECORD(EntityDetail, Entity, Description, Form)
};

} // namespace Brenvik
