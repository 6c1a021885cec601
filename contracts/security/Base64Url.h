#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace Brenvik {

// Unpadded base64 with the URL-safe alphabet ('-' and '_'): the text form of ids and keys.
class Base64Url final {
public:
    Base64Url() = delete;

    static QString Base64UrlEncode(QByteArrayView bytes);

    // Accepts surrounding white space and the text with or without its padding; none for blank
    // text or for anything that is not base64 after the URL-safe characters are mapped back.
    [[nodiscard]] static std::optional<QByteArray> Base64UrlDecode(const QString& text);

    // The decoding step without trimming: maps '-' and '_' back, pads, then decodes strictly.
    [[nodiscard]] static std::optional<QByteArray> DecodeUnpadded(QByteArray ascii);
};

} // namespace Brenvik
