#include "security/ConnectionPolicy.h"

#include "pattern/PatternError.h"
#include "records/ConnectionProfile.h"
#include "security/AlnumTokenPattern.h"
#include "security/EnvelopeCrypto.h"

#include <QHostAddress>
#include <algorithm>

namespace Brenvik {

namespace {

// A route id that cannot be tested (an unusable pattern setting) is refused, not let through.
bool IsWellFormedRouteId(const QString& routeId) {
    try {
        return AlnumTokenPattern::Instance().IsMatch(routeId);
    } catch (const PatternError&) {
        return false;
    }
}

bool IsLocalIpv4(quint32 address) {
    const quint32 b0 = address >> 24;
    const quint32 b1 = (address >> 16) & 0xFF;
    return b0 == 10 || b0 == 127 || (b0 == 172 && b1 >= 16 && b1 <= 31) || (b0 == 192 && b1 == 168);
}

bool IsLocalIpv6(const Q_IPV6ADDR& b) {
    static constexpr Q_IPV6ADDR Loopback{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
    return std::equal(std::begin(b.c), std::end(b.c), std::begin(Loopback.c)) ||
           (b[0] & 0xFE) == 0xFC || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80);
}

// The host as compared with the fixed lists: its ASCII (punycode) form in lower case.
QString ComparableHost(const QUrl& address) {
    return address.host(QUrl::EncodeUnicode).toLower();
}

bool IsRelayHost(const QString& host) {
    return std::any_of(ConnectionPolicy::RelayHosts.begin(), ConnectionPolicy::RelayHosts.end(),
                       [&](QLatin1StringView relay) { return host == relay; });
}

bool IsServiceSubdomain(const QString& host) {
    return std::any_of(ConnectionPolicy::ServiceHostSuffixes.begin(),
                       ConnectionPolicy::ServiceHostSuffixes.end(), [&](QLatin1StringView suffix) {
                           return host.size() > suffix.size() && host.endsWith(suffix);
                       });
}

int DefaultPort(const QString& scheme) {
    if (scheme == u"https" || scheme == u"wss")
        return 443;
    if (scheme == u"http" || scheme == u"ws")
        return 80;
    if (scheme == u"ftp")
        return 21;
    return -1;
}

bool IsSchemeCharacter(QChar c, bool first) {
    const char16_t u = c.unicode();
    const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    return letter || (!first && ((u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.'));
}

// The length of a leading "scheme:", or 0.
qsizetype SchemeLength(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && IsSchemeCharacter(text[i], i == 0))
        ++i;
    return i > 0 && i < text.size() && text[i] == u':' ? i + 1 : 0;
}

// What stands for the host in a text that is no address with a host: the authority after an
// optional scheme and "//", up to the path, query or fragment, less any user information (a
// credential, so everything up to the last '@' goes).
QStringView HostPartOfUnparsed(QStringView text) {
    text = text.sliced(SchemeLength(text));
    if (text.startsWith(u"//"))
        text = text.sliced(2);
    qsizetype end = 0;
    while (end < text.size() && !QStringView(u"/?#\\").contains(text[end]))
        ++end;
    const QStringView authority = text.first(end);
    return authority.sliced(authority.lastIndexOf(u'@') + 1);
}

} // namespace

QString ConnectionPolicy::ValidateProfile(const ConnectionProfile& profile) {
    if (IsBlank(profile.AccessToken))
        return MissingTokenMessage.toString();
    if (!profile.Key.isNull() && !EnvelopeCrypto::ParseChannelKey(profile.Key))
        return BadChannelKeyMessage.toString();
    const bool hasBaseUrl = !IsBlank(profile.BaseUrl);
    const bool hasRelayUrl = !IsBlank(profile.RelayUrl);
    if (!hasBaseUrl && !hasRelayUrl)
        return NoAddressMessage.toString();
    if (hasBaseUrl && !IsAllowedBaseUrl(profile.BaseUrl))
        return RefusedBaseUrlPrefix + HostOf(profile.BaseUrl) + RefusedBaseUrlSuffix;
    if (hasRelayUrl && !IsAllowedRelayUrl(profile.RelayUrl))
        return RefusedRelayUrlPrefix + HostOf(profile.RelayUrl) + RefusedRelayUrlSuffix;
    if (hasRelayUrl && !IsBlank(profile.RouteId) && !IsWellFormedRouteId(profile.RouteId))
        return BadRouteIdMessage.toString();
    return {};
}

bool ConnectionPolicy::IsAllowedBaseUrl(const QString& address) {
    QUrl url;
    if (!TryParseServerUri(address, url))
        return false;
    if (url.scheme() == u"http")
        return IsLocalNetworkHost(url);
    if (url.scheme() != u"https")
        return false;
    const QString host = ComparableHost(url);
    return host == RelayHosts[0] || IsServiceSubdomain(host);
}

bool ConnectionPolicy::IsAllowedRelayUrl(const QString& address) {
    QUrl url;
    return TryParseServerUri(address, url) && url.scheme() == u"https" &&
           IsRelayHost(ComparableHost(url));
}

bool ConnectionPolicy::IsAllowedServerUrl(const QUrl& address) {
    if (!address.isValid() || address.isRelative() || address.host().isEmpty() ||
        !address.userInfo().isEmpty())
        return false;
    if (address.scheme() == u"https")
        return true;
    return address.scheme() == u"http" && IsLocalNetworkHost(address);
}

bool ConnectionPolicy::IsLocalNetworkHost(const QUrl& address) {
    const QString host = address.host();
    QHostAddress ip;
    if (host.isEmpty() || !ip.setAddress(host))
        return false;
    // QUrl keeps ':' only inside an IPv6 literal and writes every IPv4 host it recognises in
    // dotted-decimal form; any other host that reads as an address (say, with a trailing dot)
    // is a DNS name to QUrl and is left to the resolver, so it does not count as literal.
    if (!host.contains(u':') && ip.toString() != host)
        return false;
    bool isIpv4 = false;
    const quint32 ipv4 = ip.toIPv4Address(&isIpv4);
    if (isIpv4)
        return IsLocalIpv4(ipv4);
    return ip.protocol() == QAbstractSocket::IPv6Protocol && IsLocalIpv6(ip.toIPv6Address());
}

QString ConnectionPolicy::HostOf(const QString& text) {
    if (text.isNull())
        return {};
    const QString trimmed = text.trimmed();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return HostPartOfUnparsed(trimmed).toString();
    QString authority = url.host();
    if (authority.contains(u':'))
        authority = u'[' + authority + u']';
    const int port = url.port();
    if (port != -1 && port != DefaultPort(url.scheme()))
        authority += u':' + QString::number(port);
    return authority;
}

bool ConnectionPolicy::TryParseServerUri(const QString& text, QUrl& address) {
    address = QUrl();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !url.userInfo().isEmpty() || url.host().isEmpty())
        return false;
    address = std::move(url);
    return true;
}

} // namespace Brenvik
