#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <array>

namespace Brenvik {

struct ConnectionProfile;

// Which connection profiles and which server and relay addresses the app accepts: its own
// service over https (one fixed host or any subdomain of three suffixes), plain http only to a
// literal IP address of the local network or loopback, the relay only on its two hosts over
// https, and never an address with user information. Addresses are parsed strictly with QUrl,
// the parser the HTTP client uses, so a check and the request it allows cannot disagree.
namespace ConnectionPolicy {

// Host names in lower case. Each suffix starts with '.', so only real subdomains end with it.
inline constexpr std::array<QLatin1StringView, 3> ServiceHostSuffixes{
    QLatin1StringView(".brvk.link"), QLatin1StringView(".brenvik.cloud"),
    QLatin1StringView(".users.brenvik.net")};
// The first relay host is also the one service host accepted by exact equality.
inline constexpr std::array<QLatin1StringView, 2> RelayHosts{
    QLatin1StringView("brvk.link"), QLatin1StringView("relay.brenvik.cloud")};
static_assert(ServiceHostSuffixes[0].size() == 10 && ServiceHostSuffixes[1].size() == 14 &&
              ServiceHostSuffixes[2].size() == 18 && RelayHosts[0].size() == 9);

inline constexpr QStringView MissingTokenMessage = u"연결 정보에 접근 토큰이 없습니다.";
inline constexpr QStringView BadChannelKeyMessage = u"암호화 채널 키 형식이 올바르지 않습니다.";
inline constexpr QStringView NoAddressMessage = u"서버 주소가 없는 연결 정보입니다.";
inline constexpr QStringView RefusedBaseUrlPrefix = u"허용되지 않는 서버의 주소입니다 (";
inline constexpr QStringView RefusedBaseUrlSuffix =
    u"). 서비스 https 주소 또는 로컬 네트워크의 사설 IP 주소만 사용할 수 있습니다.";
inline constexpr QStringView RefusedRelayUrlPrefix = u"허용되지 않는 릴레이 서버 주소입니다 (";
inline constexpr QStringView RefusedRelayUrlSuffix = u").";
inline constexpr QStringView BadRouteIdMessage = u"릴레이 경로 ID 형식이 올바르지 않습니다.";
static_assert(MissingTokenMessage.size() == 19 && BadChannelKeyMessage.size() == 23 &&
              NoAddressMessage.size() == 19 && RefusedBaseUrlPrefix.size() == 19 &&
              RefusedBaseUrlSuffix.size() == 49 && RefusedRelayUrlPrefix.size() == 22 &&
              RefusedRelayUrlSuffix.size() == 2 && BadRouteIdMessage.size() == 24);

// A null text when the profile is acceptable, else the message of the first failing rule.
QString ValidateProfile(const ConnectionProfile& profile);

bool IsAllowedBaseUrl(const QString& address);
bool IsAllowedRelayUrl(const QString& address);
// The check for every address the app contacts: absolute, with a host, no user information.
bool IsAllowedServerUrl(const QUrl& address);
// Only literal IP hosts qualify: 10/8, 127/8, 172.16/12, 192.168/16, ::1, fc00::/7 and
// fe80::/10, IPv4-mapped IPv6 addresses by their IPv4 form.
bool IsLocalNetworkHost(const QUrl& address);

// The host of the trimmed text with a non-default port, for messages. A text that is no
// absolute address with a host gives only what stands for its host; never user information,
// a path, a query or a fragment.
QString HostOf(const QString& text);

// Strictly parses the trimmed text as an absolute address with a host and without user
// information; `address` is reset first and set only on success.
bool TryParseServerUri(const QString& text, QUrl& address);

} // namespace ConnectionPolicy

} // namespace Brenvik
