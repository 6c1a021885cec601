/*
 * Builds the hash index through which a record's member is found by name, resolving collisions by
 * linear probing.
 */
#include "json/JsonTypeInfoOf.h"

#include <algorithm>
#include <bit>

namespace Brenvik::json_detail {

void IndexNames(JsonTypeInfo& info) {
    // A power of two lets a mask replace the modulo: 5 members give 16 slots. At least half stay
    // free, so probing ends.
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(8, info.Members.size() * 2));
    info.NameSlots.assign(slotCount, -1);
    for (std::size_t i = 0; i < info.Members.size(); ++i) {
        std::size_t slot = LowerNameHash(info.Members[i].JsonName) & (slotCount - 1);
        while (info.NameSlots[slot] >= 0)
            slot = (slot + 1) & (slotCount - 1);
        // The slot holds a signed byte, so member positions must not exceed 127.
        info.NameSlots[slot] = std::int8_t(i);
    }
}

} // namespace Brenvik::json_detail
