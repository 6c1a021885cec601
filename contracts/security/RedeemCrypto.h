#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFuture>
#include <QLatin1StringView>
#include <QString>
#include <optional>

namespace Brenvik {

// What a pairing code yields: the lookup id sent to the service and the key that opens its reply.
struct RedeemSecrets final {
    QString LookupId{};
    QByteArray Key{};
};

// Key derivation from a pairing code and the opening of the sealed pairing reply. The
// derivations are slow by design; DeriveSecretsAsync runs them on the thread pool.
namespace RedeemCrypto {

inline constexpr int Iterations = 150000;
inline constexpr int LookupIdSize = 16;
inline constexpr int RedeemKeySize = 32;

// Shared with the service that issues pairing codes.
inline constexpr QLatin1StringView LookupSalt{"brenvik.lookup-id.v1"};
inline constexpr QLatin1StringView KeySalt{"brenvik.redeem.v1"};
inline constexpr QLatin1StringView ReplyAssociatedData{"pairing-reply"};
static_assert(LookupSalt.size() == 20 && KeySalt.size() == 17 && ReplyAssociatedData.size() == 13);

// PBKDF2-HMAC-SHA-256 over the UTF-8 bytes of both texts, 150000 iterations; an empty array
// when the derivation fails.
QByteArray Pbkdf2Sha256(const QString& password, const QString& salt, int length);

// The derivation itself over raw bytes with any iteration count; none when it fails or
// when a count or length is not positive.
[[nodiscard]] std::optional<QByteArray>
Pbkdf2Sha256Bytes(QByteArrayView password, QByteArrayView salt, int iterations, int length);

// 32 lower-case hexadecimal digits; a null text when the derivation fails.
QString DeriveLookupId(const QString& code);

// 32 bytes; empty when the derivation fails (and then refused by every opening).
QByteArray DeriveRedeemKey(const QString& code);

// Both derivations together, on the global thread pool, never on the calling thread.
QFuture<RedeemSecrets> DeriveSecretsAsync(const QString& code);

// The pairing-link text of a sealed reply; a null text when the nonce is not 12 bytes, a
// text does not decode, or the reply does not open with this key.
QString OpenSealedReply(QByteArrayView key, const QString& nonce, const QString& ciphertext);

} // namespace RedeemCrypto

} // namespace Brenvik
