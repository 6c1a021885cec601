// libFuzzer target for pairing links: any UTF-8 or UTF-16 text, link prefixes around arbitrary
// payloads, and links around JSON profiles built from pieces in which every secret and every
// user information holds the marker "SECRET". An accepted profile must pass the policy; a
// refusal must be a policy message and show no secret; ParsePairingLink and TryParsePairingLink
// must agree.

#include "fuzz/FuzzInput.h"
#include "records/ConnectionProfile.h"
#include "security/Base64Url.h"
#include "security/ConnectionPolicy.h"
#include "security/PairingLink.h"

#include <QUrl>
#include <array>

using namespace Brenvik;
using namespace Brenvik::Fuzz;
using namespace Qt::StringLiterals;

namespace {

constexpr QLatin1StringView Secret{"SECRET"};

constexpr std::array<QLatin1StringView, 7> Prefixes{QLatin1StringView("brenvik:pair#="),
                                                    QLatin1StringView("BRENVIK:x#="),
                                                    QLatin1StringView("https://brvk.link/pair#="),
                                                    QLatin1StringView("http://h/PAIR/x#="),
                                                    QLatin1StringView("https://brvk.link/join#="),
                                                    QLatin1StringView(" \n brenvik:#="),
                                                    QLatin1StringView("brenvik:pair")};

// JSON member values; "" leaves the member out.
constexpr std::array<QLatin1StringView, 16> BaseUrls{
    QLatin1StringView(""),
    QLatin1StringView("null"),
    QLatin1StringView("\"https://home.brvk.link\""),
    QLatin1StringView("\"http://192.168.1.20:8080\""),
    QLatin1StringView("\"https://evil.example\""),
    QLatin1StringView("\"//user:SECRETpw@host/\""),
    QLatin1StringView("\"https://user:SECRETpw@a.brvk.link\""),
    QLatin1StringView("\"https:user:SECRETpw@host\""),
    QLatin1StringView("\"http://u:SECRET@[::1]:8\""),
    QLatin1StringView("\" https://x.brvk.link \""),
    QLatin1StringView("\"https://x.brvk.link/a b\""),
    QLatin1StringView("\"/?q={1}\""),
    QLatin1StringView("\"  \""),
    QLatin1StringView("\"https:///brvk.link\""),
    QLatin1StringView("\"https://u:SECRET@x y/\""),
    QLatin1StringView("7")};
constexpr std::array<QLatin1StringView, 8> AccessTokens{QLatin1StringView(""),
                                                        QLatin1StringView("null"),
                                                        QLatin1StringView("\"\""),
                                                        QLatin1StringView("\" \\t \""),
                                                        QLatin1StringView("\"SECRETtok\""),
                                                        QLatin1StringView("\"SECRET tok\""),
                                                        QLatin1StringView("\"\\u00a0\""),
                                                        QLatin1StringView("\"SECRET\\ud83d\"")};
constexpr std::array<QLatin1StringView, 7> RelayUrls{
    QLatin1StringView(""),
    QLatin1StringView("null"),
    QLatin1StringView("\"https://brvk.link\""),
    QLatin1StringView("\"https://relay.brenvik.cloud/r\""),
    QLatin1StringView("\"https://x.brvk.link\""),
    QLatin1StringView("\"http://brvk.link\""),
    QLatin1StringView("\"https://r:SECRETpw@brvk.link\"")};
constexpr std::array<QLatin1StringView, 6> RouteIds{
    QLatin1StringView(""),
    QLatin1StringView("\"abcdefgh\""),
    QLatin1StringView("\"abc\""),
    QLatin1StringView("\"abcdefgh\\n\""),
    QLatin1StringView("\"abcdefgh \""),
    QLatin1StringView("\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"")};
constexpr std::array<QLatin1StringView, 5> Keys{
    QLatin1StringView(""), QLatin1StringView("null"), QLatin1StringView("\"\""),
    QLatin1StringView("\"SECRETkey\""),
    QLatin1StringView("\"a2tra2tra2tra2tra2tra2tra2tra2tra2tra2tra2s\"")};

template <std::size_t N>
void AddMember(QString& json, QLatin1StringView name,
               const std::array<QLatin1StringView, N>& values, FuzzInput& input) {
    const QLatin1StringView value = values[input.Byte() % N];
    if (value.isEmpty())
        return;
    if (json.size() > 1)
        json += u',';
    json += u'"' + name + u"\":" + value;
}

QString ProfileLink(FuzzInput& input) {
    QString json = u"{"_s;
    AddMember(json, QLatin1StringView("baseUrl"), BaseUrls, input);
    AddMember(json, QLatin1StringView("accessToken"), AccessTokens, input);
    AddMember(json, QLatin1StringView("relayUrl"), RelayUrls, input);
    AddMember(json, QLatin1StringView("routeId"), RouteIds, input);
    AddMember(json, QLatin1StringView("relayToken"),
              std::array{QLatin1StringView(""), QLatin1StringView("\"SECRETrelay\"")}, input);
    AddMember(json, QLatin1StringView("key"), Keys, input);
    json += u'}';
    QString payload = Base64Url::Base64UrlEncode(json.toUtf8());
    if (input.Byte() % 2 == 1) // escaped padding and letters, decoded before base64
        payload = QString::fromLatin1(QUrl::toPercentEncoding(payload + u"=="_s, "", "aeiou="));
    return Prefixes[input.Byte() % Prefixes.size()] + payload;
}

QString PayloadLink(FuzzInput& input) {
    return Prefixes[input.Byte() % Prefixes.size()] + QString::fromLatin1(input.Rest());
}

bool IsPolicyMessage(const QString& error) {
    for (const QStringView message :
         {ConnectionPolicy::MissingTokenMessage, ConnectionPolicy::BadChannelKeyMessage,
          ConnectionPolicy::NoAddressMessage, ConnectionPolicy::BadRouteIdMessage})
        if (error == message)
            return true;
    return (error.startsWith(ConnectionPolicy::RefusedBaseUrlPrefix) &&
            error.endsWith(ConnectionPolicy::RefusedBaseUrlSuffix)) ||
           (error.startsWith(ConnectionPolicy::RefusedRelayUrlPrefix) &&
            error.endsWith(ConnectionPolicy::RefusedRelayUrlSuffix));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::uint8_t form = input.Byte() % 4;
    const QString text = form == 0   ? input.Utf8Rest()
                         : form == 1 ? input.Utf16Rest()
                         : form == 2 ? PayloadLink(input)
                                     : ProfileLink(input);
    const Ref<ConnectionProfile> parsed = PairingLink::ParsePairingLink(text);
    QString error = u"stale"_s;
    const Ref<ConnectionProfile> accepted = PairingLink::TryParsePairingLink(text, error);
    if (accepted) {
        Require(error.isNull(), "no error with a profile", text);
        Require(ConnectionPolicy::ValidateProfile(*accepted).isNull(), "accepted profile valid",
                text);
        Require(parsed && *parsed == *accepted, "both parses give the profile", text);
        return 0;
    }
    if (error.isNull()) {
        Require(!parsed, "ParsePairingLink alone accepts no refused link", text);
        return 0;
    }
    Require(IsPolicyMessage(error), "a refusal is a policy message", text);
    Require(bool(parsed) == (error != ConnectionPolicy::MissingTokenMessage),
            "a refused profile with a token parses", text);
    if (form == 3)
        Require(!error.contains(Secret, Qt::CaseInsensitive), "no secret in a refusal", text);
    return 0;
}
