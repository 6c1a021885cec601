#pragma once

#include "records/EnvelopeRequest.h"
#include "records/EnvelopeResponse.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <optional>

namespace Brenvik {

// The sealed channel: AES-256-GCM envelopes laid out as nonce (12) | ciphertext (n) | tag (16),
// with associated data that tells requests from replies and binds each reply to its request.
// Every operation is stateless and reports failure as none; a key of the wrong length is refused
// before the cipher sees it.
class EnvelopeCrypto final {
public:
    EnvelopeCrypto() = delete;

    static constexpr qsizetype KeySize = 32;
    static constexpr qsizetype NonceSize = 12;
    static constexpr qsizetype TagSize = 16;
    static constexpr qsizetype Overhead = NonceSize + TagSize;
    static constexpr qsizetype RequestIdSize = 16;

    // Shared with the service: the associated data of a request, and the prefix of a reply's
    // associated data (followed by the id of the request it answers).
    static constexpr QLatin1StringView RequestLabel{"brenvik:request:"};
    static constexpr QLatin1StringView ReplyPrefix{"brenvik:replyto:"};
    static_assert(RequestLabel.size() == 16 && ReplyPrefix.size() == 16);

    static int EnvelopeFormatVersion() { return 1; }

    // `count` bytes from the cryptographic random source, for keys, tokens and codes; none when
    // the source fails.
    [[nodiscard]] static std::optional<QByteArray> RandomBytes(qsizetype count);

    // 16 random bytes as base64url (22 characters); none when the random source fails.
    [[nodiscard]] static std::optional<QString> NewRequestId();

    // The 32-byte key of a base64url text; none for any other text or length.
    [[nodiscard]] static std::optional<QByteArray> ParseChannelKey(const QString& text);

    static QByteArray RequestAssociatedData();
    static QByteArray ResponseAssociatedData(const QString& requestId);

    // One allocation of plaintext + 28 bytes; none for a key that is not 32 bytes long or when
    // the random source or the cipher fails.
    [[nodiscard]] static std::optional<QByteArray>
    SealBytes(QByteArrayView key, QByteArrayView plaintext, QByteArrayView associatedData);

    // None for a wrong key length, an envelope shorter than 28 bytes or a failed authentication.
    [[nodiscard]] static std::optional<QByteArray>
    OpenBytes(QByteArrayView key, QByteArrayView sealed, QByteArrayView associatedData);

    // The request's JSON, sealed with the request associated data.
    [[nodiscard]] static std::optional<QByteArray> SealRequest(QByteArrayView key,
                                                               const EnvelopeRequest& request);

    // The reply to the request with `requestId`; none when it does not open with that id or its
    // JSON does not read (JSON null included).
    static Ref<EnvelopeResponse> OpenResponse(QByteArrayView key, const QString& requestId,
                                              QByteArrayView sealed);
};

namespace detail {

// SealBytes with a caller-chosen nonce, for known-answer tests only: a nonce must never be
// reused with one key, which SealBytes guarantees by drawing a fresh one.
[[nodiscard]] std::optional<QByteArray> SealBytesWithNonce(QByteArrayView key, QByteArrayView nonce,
                                                           QByteArrayView plaintext,
                                                           QByteArrayView associatedData);

} // namespace detail

} // namespace Brenvik
