#pragma once

#include "records/ConnectionProfile.h"
#include "security/Base64Url.h"

#include <QString>

// The profile whose secrets the secret store tests keep, and the helper processes save.
namespace Brenvik::Testing::SecretSamples {

inline const QString AccessToken = QStringLiteral("access-9f8e7d6c5b4a");
inline const QString RelayToken = QStringLiteral("relay-1a2b3c4d5e6f");
inline const QString ChannelKey = Base64Url::Base64UrlEncode(QByteArray(32, '\x42'));

inline const ConnectionProfile Full{
    .BaseUrl = QStringLiteral("https://home.brvk.link"),
    .AccessToken = AccessToken,
    .RelayUrl = QStringLiteral("https://brvk.link"),
    .RouteId = QStringLiteral("route12345"),
    .RelayToken = RelayToken,
    .DisplayName = QStringLiteral("우리 집"),
    .Key = ChannelKey,
};

} // namespace Brenvik::Testing::SecretSamples
