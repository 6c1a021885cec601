#include "security/PairingLink.h"

#include "security/Base64Url.h"
#include "security/ConnectionPolicy.h"

#include "json/ContractsJsonContext.h"

namespace Brenvik {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// URL unescaping: every '%' with two hexadecimal digits becomes its byte; anything else,
// '+' included, stays as it is.
QByteArray PercentDecoded(QByteArrayView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                            HexValue(text[i + 2]) >= 0;
        if (!escape) {
            out.append(text[i]);
            continue;
        }
        out.append(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

bool IsPairingLink(const QString& text) {
    const bool web = (text.startsWith(PairingLink::SecureWebPrefix, Qt::CaseInsensitive) ||
                      text.startsWith(PairingLink::WebPrefix, Qt::CaseInsensitive)) &&
                     text.contains(PairingLink::WebPath, Qt::CaseInsensitive);
    return web || text.startsWith(PairingLink::AppPrefix, Qt::CaseInsensitive);
}

// The profile that a pairing link carries, whatever its access token.
Ref<ConnectionProfile> ReadLinkProfile(const QString& text) {
    const QString link = text.trimmed();
    if (link.isEmpty())
        return {};
    const qsizetype marker = link.indexOf(PairingLink::PayloadMarker);
    if (marker < 0 || !IsPairingLink(link))
        return {};
    const QByteArray payload =
        QStringView(link).sliced(marker + PairingLink::PayloadMarker.size()).toUtf8();
    const std::optional<QByteArray> decoded = Base64Url::DecodeUnpadded(PercentDecoded(payload));
    if (!decoded)
        return {};
    // Read as text first, so that malformed UTF-8 is replaced rather than refused.
    const QByteArray json = QString::fromUtf8(*decoded).toUtf8();
    const JsonResult<Ref<ConnectionProfile>> read =
        ContractsJsonContext::Default().Read<Ref<ConnectionProfile>>(json);
    if (!read.Ok())
        return {};
    return read.Value();
}

} // namespace

Ref<ConnectionProfile> PairingLink::ParsePairingLink(const QString& text) {
    Ref<ConnectionProfile> profile = ReadLinkProfile(text);
    if (!profile || IsBlank(profile->AccessToken))
        return {};
    return profile;
}

Ref<ConnectionProfile> PairingLink::TryParsePairingLink(const QString& text, QString& error) {
    error = QString();
    // A white-space token is refused with the policy's missing-token message, an absent or
    // empty one is no usable link.
    Ref<ConnectionProfile> profile = ReadLinkProfile(text);
    if (!profile || profile->AccessToken.isEmpty())
        return {};
    error = ConnectionPolicy::ValidateProfile(*profile);
    if (!error.isNull())
        return {};
    return profile;
}

} // namespace Brenvik
