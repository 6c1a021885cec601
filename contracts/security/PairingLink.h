#pragma once

#include "records/ConnectionProfile.h"

#include <QLatin1StringView>
#include <QString>

namespace Brenvik {

// Pairing links carry a whole connection profile as base64url JSON after a marker:
//   web form: https://brvk.link/pair#=<payload>   (also http://, any host and path that hold
//             "/pair" before the marker)
//   app form: brenvik:pair#=<payload>
// Prefixes and "/pair" are compared ignoring case, the marker exactly. The payload may be
// percent-encoded. Nothing here logs, and no error text holds any part of the link.
namespace PairingLink {

// Shared with the service that issues links.
inline constexpr QLatin1StringView SecureWebPrefix{"https://"};
inline constexpr QLatin1StringView WebPrefix{"http://"};
inline constexpr QLatin1StringView WebPath{"/pair"};
inline constexpr QLatin1StringView AppPrefix{"brenvik:"};
inline constexpr QLatin1StringView PayloadMarker{"#="};
static_assert(SecureWebPrefix.size() == 8 && WebPrefix.size() == 7 && WebPath.size() == 5 &&
              AppPrefix.size() == 8 && PayloadMarker.size() == 2);

// The profile of a pairing link; none when the text is not one, its payload does not decode
// or read, or its profile's access token is absent or blank.
Ref<ConnectionProfile> ParsePairingLink(const QString& text);

// As ParsePairingLink, and the profile must also pass the connection policy. On a refusal
// `error` holds the policy's message (the missing-token one for a white-space token); it is
// null whenever the text is no usable link.
Ref<ConnectionProfile> TryParsePairingLink(const QString& text, QString& error);

} // namespace PairingLink

} // namespace Brenvik
