// libFuzzer target for the connection policy: the address checks against a reading of their
// rules written apart from the library (its own literal-IP and subnet tests), and HostOf, which
// must never show user information. Texts come from UTF-8, UTF-16 byte pairs, or pieces of
// addresses in which "u:SECRET@" is the only place the marker appears.

#include "fuzz/FuzzInput.h"
#include "security/ConnectionPolicy.h"

#include <QHostAddress>
#include <QStringList>
#include <array>

using namespace Brenvik;
using namespace Brenvik::Fuzz;
using namespace Qt::StringLiterals;

namespace {

// Must stay the same text as the marker in the "u:SECRET@" piece, or the HostOf check at the end
// would look for something that never occurs.
constexpr QStringView Secret = u"SECRET";

// Whole hosts stand beside suffixes with a leading dot, so joined pieces can form both listed
// names and near misses: "a" followed by ".brvk.link" gives a.brvk.link. Stray delimiters, escapes
// and white space break up otherwise valid addresses.
constexpr std::array<QStringView, 40> AddressPieces{u"https://",
                                                    u"http://",
                                                    u"HTTPS://",
                                                    u"ftp://",
                                                    u"https:",
                                                    u"//",
                                                    u":",
                                                    u"/",
                                                    u"?",
                                                    u"#",
                                                    u"@",
                                                    u"u:SECRET@",
                                                    u"%40",
                                                    u"%2E",
                                                    u"\\",
                                                    u" ",
                                                    u"\t",
                                                    u"\n",
                                                    u"[",
                                                    u"]",
                                                    u"brvk.link",
                                                    u".brvk.link",
                                                    u"a",
                                                    u"Ä",
                                                    u".",
                                                    u"relay.brenvik.cloud",
                                                    u".brenvik.cloud",
                                                    u".users.brenvik.net",
                                                    u"example.com",
                                                    u"192.168.1.20",
                                                    u"10.0.0.1",
                                                    u"172.16.0.1",
                                                    u"127.1",
                                                    u"[::1]",
                                                    u"[fd12::1]",
                                                    u"[fe80::1%25eth0]",
                                                    u"[::ffff:10.0.0.5]",
                                                    u":8080",
                                                    u":443",
                                                    u"{1}"};

// Literal hosts as QUrl keeps them: an IPv6 address (the only host with ':') or four decimal
// parts without leading zeros.
bool IsLiteralIpv4(const QString& host) {
    const QStringList parts = host.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // Converting the number back to text rejects spellings that toInt accepts: "010" reads as
        // 10 and "+1" as 1, and neither equals its part. An empty part already fails in toInt, and
        // 256 fails the range test.
        if (!ok || part.size() > 3 || value > 255 || part != QString::number(value))
            return false;
    }
    return true;
}

bool IsLocalIp(const QHostAddress& ip) {
    bool mapped = false;
    const QHostAddress v4(ip.toIPv4Address(&mapped));
    const QHostAddress& address = mapped ? v4 : ip;
    static const std::array<std::pair<QHostAddress, int>, 7> local{{
        {QHostAddress(u"10.0.0.0"_s), 8},
        {QHostAddress(u"127.0.0.0"_s), 8},
        {QHostAddress(u"172.16.0.0"_s), 12},
        {QHostAddress(u"192.168.0.0"_s), 16},
        {QHostAddress(u"::1"_s), 128},
        {QHostAddress(u"fc00::"_s), 7},
        {QHostAddress(u"fe80::"_s), 10},
    }};
    for (const auto& [subnet, length] : local)
        if (address.isInSubnet(subnet, length))
            return true;
    return false;
}

// The shape of the host is tested before setAddress, so only a host with a colon or four plain
// decimal parts is parsed as an address. A name such as example.com is never local, and nothing is
// looked up.
bool ReferenceIsLocal(const QUrl& url) {
    const QString host = url.host();
    QHostAddress ip;
    if (!(host.contains(u':') || IsLiteralIpv4(host)) || !ip.setAddress(host))
        return false;
    return IsLocalIp(ip);
}

std::optional<QUrl> ReferenceParse(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !url.userInfo().isEmpty() || url.host().isEmpty())
        return {};
    return url;
}

// EncodeUnicode gives the ASCII form of an international name, so a host containing "Ä" is
// compared in its xn-- spelling with the listed hosts.
QString ListedHost(const QUrl& url) {
    return url.host(QUrl::EncodeUnicode).toLower();
}

bool ReferenceBaseUrl(const QString& text) {
    const std::optional<QUrl> url = ReferenceParse(text);
    if (!url)
        return false;
    if (url->scheme() == u"http")
        return ReferenceIsLocal(*url);
    if (url->scheme() != u"https")
        return false;
    const QString host = ListedHost(*url);
    // Only the first relay host is also a valid base address; the second is accepted by
    // ReferenceRelayUrl alone.
    if (host == ConnectionPolicy::RelayHosts[0])
        return true;
    // The host must be longer than the suffix, so the bare suffix with nothing before it is
    // refused.
    for (const QLatin1StringView suffix : ConnectionPolicy::ServiceHostSuffixes)
        if (host.endsWith(suffix) && host.size() > suffix.size())
            return true;
    return false;
}

// Stricter than the base address rule: there is no exception for local http, and the host must
// equal one of two names, with no suffix match.
bool ReferenceRelayUrl(const QString& text) {
    const std::optional<QUrl> url = ReferenceParse(text);
    if (!url || url->scheme() != u"https")
        return false;
    const QString host = ListedHost(*url);
    return host == ConnectionPolicy::RelayHosts[0] || host == ConnectionPolicy::RelayHosts[1];
}

// The widest of the three rules: https is accepted for any host, listed or not, and http for local
// literals. It takes a parsed URL, so no trimming happens here.
bool ReferenceServerUrl(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    return url.scheme() == u"https" || (url.scheme() == u"http" && ReferenceIsLocal(url));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    // The first byte picks how the rest becomes text: 0 joins address pieces, 1 reads UTF-8 and 2
    // reads UTF-16. A first byte of 4, for example, gives 1.
    const std::uint8_t form = input.Byte() % 3;
    const QString text = form == 0   ? input.PiecesRest(AddressPieces)
                         : form == 1 ? input.Utf8Rest()
                                     : input.Utf16Rest();
    Require(ConnectionPolicy::IsAllowedBaseUrl(text) == ReferenceBaseUrl(text), "base address",
            text);
    Require(ConnectionPolicy::IsAllowedRelayUrl(text) == ReferenceRelayUrl(text), "relay address",
            text);
    // This check receives a finished QUrl, so both parsing modes are tried: tolerant parsing
    // repairs some texts that strict parsing rejects, and the rule must agree on either outcome.
    for (const QUrl::ParsingMode mode : {QUrl::StrictMode, QUrl::TolerantMode}) {
        const QUrl url(text, mode);
        Require(ConnectionPolicy::IsAllowedServerUrl(url) == ReferenceServerUrl(url),
                "server address", text);
    }
    QUrl parsed;
    Require(ConnectionPolicy::TryParseServerUri(text, parsed) == ReferenceParse(text).has_value(),
            "server address parse", text);
    const QString host = ConnectionPolicy::HostOf(text);
    // Null in must give null out, and any other text, even an empty one, must give a result that
    // is not null.
    Require(host.isNull() == text.isNull(), "HostOf keeps none", text);
    if (form == 0)
        Require(!host.contains(Secret), "HostOf shows no user information", text);
    return 0;
}
