/*
 * Converts bytes to unpadded URL-safe base64 and back, with decoding done by mapping the text to
 * the standard form for Qt's strict decoder.
 */
#include "security/Base64Url.h"

namespace Brenvik {

QString Base64Url::Base64UrlEncode(QByteArrayView bytes) {
    // Wraps the caller's bytes without copying; they are read only within this expression.
    const QByteArray encoded =
        QByteArray::fromRawData(bytes.data(), bytes.size())
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(encoded);
}

std::optional<QByteArray> Base64Url::Base64UrlDecode(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Characters outside Latin-1 become '?', which is outside the alphabet and refused below.
    return DecodeUnpadded(trimmed.toLatin1());
}

std::optional<QByteArray> Base64Url::DecodeUnpadded(QByteArray ascii) {
    ascii.replace('-', '+').replace('_', '/');
    // Restores the padding: 43 characters get one '=', 22 get two, and a multiple of 4 gets none.
    ascii.append((4 - ascii.size() % 4) % 4, '=');
    auto result = QByteArray::fromBase64Encoding(
        std::move(ascii), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return std::move(result.decoded);
}

} // namespace Brenvik
