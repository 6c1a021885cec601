/*
 * Turns a pairing code into two separate values by running one derivation under two different
 * salts, then uses the second value to open the service's reply. The lookup id leaves as hex text,
 * while the key stays raw bytes for OpenSealedReply. Failures travel as empty or null values
 * instead of exceptions, so callers test the result.
 */
#include "security/RedeemCrypto.h"

#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"

#include <QtConcurrent/QtConcurrentRun>
#include <climits>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace Brenvik {

std::optional<QByteArray> RedeemCrypto::Pbkdf2Sha256Bytes(QByteArrayView password,
                                                          QByteArrayView salt, int iterations,
                                                          int length) {
    // OpenSSL takes both input lengths as int, so larger sizes are refused here before the casts
    // below could truncate them.
    if (iterations <= 0 || length <= 0 || password.size() > INT_MAX || salt.size() > INT_MAX)
        return std::nullopt;
    QByteArray derived(length, Qt::Uninitialized);
    const int done = PKCS5_PBKDF2_HMAC(password.data(), int(password.size()),
                                       reinterpret_cast<const unsigned char*>(salt.data()),
                                       int(salt.size()), iterations, EVP_sha256(), length,
                                       reinterpret_cast<unsigned char*>(derived.data()));
    if (done != 1)
        return std::nullopt;
    return derived;
}

QByteArray RedeemCrypto::Pbkdf2Sha256(const QString& password, const QString& salt, int length) {
    return Pbkdf2Sha256Bytes(password.toUtf8(), salt.toUtf8(), Iterations, length)
        .value_or(QByteArray());
}

QString RedeemCrypto::DeriveLookupId(const QString& code) {
    const QByteArray id = Pbkdf2Sha256(code, LookupSalt, LookupIdSize);
    if (id.isEmpty())
        return {};
    return QString::fromLatin1(id.toHex());
}

QByteArray RedeemCrypto::DeriveRedeemKey(const QString& code) {
    return Pbkdf2Sha256(code, KeySalt, RedeemKeySize);
}

QFuture<RedeemSecrets> RedeemCrypto::DeriveSecretsAsync(const QString& code) {
    // The code is captured by value because the caller's string may be gone by the time a pool
    // thread runs the task.
    return QtConcurrent::run([code] {
        // The derivations run one after the other, so a task costs two passes of 150000
        // iterations.
        RedeemSecrets secrets{.LookupId = DeriveLookupId(code), .Key = DeriveRedeemKey(code)};
        // OpenSSL frees a thread's state when the thread ends, which a pool thread may do only
        // after OpenSSL's clean-up at exit has run; its state is released with the task instead.
        OPENSSL_thread_stop();
        return secrets;
    });
}

QString RedeemCrypto::OpenSealedReply(QByteArrayView key, const QString& nonce,
                                      const QString& ciphertext) {
    const std::optional<QByteArray> nonceBytes = Base64Url::Base64UrlDecode(nonce);
    // The length must be checked before joining, which erases the boundary: an 11-byte nonce would
    // borrow the first ciphertext byte as its twelfth.
    if (!nonceBytes || nonceBytes->size() != EnvelopeCrypto::NonceSize)
        return {};
    const std::optional<QByteArray> ciphertextBytes = Base64Url::Base64UrlDecode(ciphertext);
    if (!ciphertextBytes)
        return {};
    // The ciphertext text must already end with the 16-byte tag, since OpenBytes expects nonce,
    // ciphertext and tag in one run.
    const QByteArray sealed = *nonceBytes + *ciphertextBytes;
    const std::optional<QByteArray> plaintext = EnvelopeCrypto::OpenBytes(
        key, sealed, QByteArrayView(ReplyAssociatedData.data(), ReplyAssociatedData.size()));
    if (!plaintext)
        return {};
    return QString::fromUtf8(*plaintext);
}

} // namespace Brenvik
