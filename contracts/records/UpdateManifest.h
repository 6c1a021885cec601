#pragma once

#include "records/Record.h"

namespace Brenvik {

// What the update check reads from the server and caches. Positional over the first six
// members; the last five are named at creation.
struct UpdateManifest final {
    bool Required = false;
    bool ReservedFlag = false;
    QString MinimumVersion{};
    QString LatestVersion{};
    QString Message{};
    QString DownloadUrl{};
    QString StoreUrl{};
    std::optional<std::int64_t> ReservedNumber{};
    QString ReservedText1{};
    QString ReservedText2{};
    QString ReservedText3{};

    static constexpr bool HasCopyWith = true;

    BRENVIK_RECORD(UpdateManifest, Required, ReservedFlag, MinimumVersion, LatestVersion, Message,
                   DownloadUrl, StoreUrl, ReservedNumber, ReservedText1, ReservedText2,
                   ReservedText3)
};

} // namespace Brenvik
