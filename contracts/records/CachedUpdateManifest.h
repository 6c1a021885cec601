#pragma once

#include "records/UpdateManifest.h"

namespace Brenvik {

// The content of the update cache file: a manifest and the app version it was fetched for.
struct CachedUpdateManifest final {
    QString Version{};
    Ref<UpdateManifest> Content{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(CachedUpdateManifest, Version, Content)
};

} // namespace Brenvik
