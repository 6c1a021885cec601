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
namespace EnvelopeCrypto {

inline constexpr qsizetype KeySize = 32;
inline constexpr qsizetype NonceSize = 12;
inline constexpr qsizetype TagSize = 16;
inline constexpr qsizetype Overhead = NonceSize + TagSize;
inline constexpr qsizetype RequestIdSize = 16;

// Shared with the service: the associated data of a request, and the prefix of a reply's
// associated data (followed by the id of the request it answers).
inline constexpr QLatin1StringView RequestLabel{"brenvik:request:"};
inline constexpr QLatin1StringView ReplyPrefix{"brenvik:replyto:"};
static_assert(RequestLabel.size() == 16 && ReplyPrefix.size() == 16);

inline int EnvelopeFormatVersion() {
    return 1;
}

// `count` bytes from the cryptographic random source, for keys, tokens and codes; none when
// the source fails.
[[nodiscard]] std::optional<QByteArray> RandomBytes(qsizetype count);

// 16 random bytes as base64url (22 characters); none when the random source fails.
[[nodiscard]] std::optional<QString> NewRequestId();

// The 32-byte key of a base64url text; none for any other text or length.
[[nodiscard]] std::optional<QByteArray> ParseChannelKey(const QString& text);

QByteArray RequestAssociatedData();
QByteArray ResponseAssociatedData(const QString& requestId);

// One allocation of plaintext + 28 bytes; none for a key that is not 32 bytes long or when
// the random source or the cipher fails.
[[nodiscard]] std::optional<QByteArray> SealBytes(QByteArrayView key, QByteArrayView plaintext,
                                                  QByteArrayView associatedData);

// None for a wrong key length, an envelope shorter than 28 bytes or a failed authentication.
[[nodiscard]] std::optional<QByteArray> OpenBytes(QByteArrayView key, QByteArrayView sealed,
                                                  QByteArrayView associatedData);

// The request's JSON, sealed with the request associated data.
[[nodiscard]] std::optional<QByteArray> SealRequest(QByteArrayView key,
                                                    const EnvelopeRequest& request);

// The reply to the request with `requestId`; none when it does not open with that id or its
// JSON does not read (JSON null included).
Ref<EnvelopeResponse> OpenResponse(QByteArrayView key, const QString& requestId,
                                   QByteArrayView sealed);

} // namespace EnvelopeCrypto

namespace detail {

// SealBytes with a caller-chosen nonce, for known-answer tests only: a nonce must never be
// reused with one key, which SealBytes guarantees by drawing a fresh one.
[[nodiscard]] std::optional<QByteArray> SealBytesWithNonce(QByteArrayView key, QByteArrayView nonce,
                                                           QByteArrayView plaintext,
                                                           QByteArrayView associatedData);

} // namespace detail

} // namespace Brenvik
