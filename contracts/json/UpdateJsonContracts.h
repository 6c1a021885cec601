/*
 * Gives the JSON names of the update manifest and of its cached form as constexpr tables of member
 * pointers and names.
 */
#pragma once

#include "records/CachedUpdateManifest.h"
#include "records/UpdateManifest.h"

#include "json/JsonContract.h"

namespace Brenvik {

template <> struct JsonContract<UpdateManifest> {
    using R = UpdateManifest;
    // The reserved members are listed like the others, so their names are part of the format;
    // removing or renaming an entry changes what is read and written.
    static constexpr auto Fields = std::make_tuple(
        JsonField(&R::Required, "required"), JsonField(&R::ReservedFlag, "reservedFlag"),
        JsonField(&R::MinimumVersion, "minimumVersion"),
        JsonField(&R::LatestVersion, "latestVersion"), JsonField(&R::Message, "message"),
        JsonField(&R::DownloadUrl, "downloadUrl"), JsonField(&R::StoreUrl, "storeUrl"),
        JsonField(&R::ReservedNumber, "reservedNumber"),
        JsonField(&R::ReservedText1, "reservedText1"),
        JsonField(&R::ReservedText2, "reservedText2"),
        JsonField(&R::ReservedText3, "reservedText3"));
};

template <> struct JsonContract<CachedUpdateManifest> {
    using R = CachedUpdateManifest;
    static constexpr auto Fields =
        std::make_tuple(JsonField(&R::Version, "version"), JsonField(&R::Content, "content"));
};

} // namespace Brenvik
