/*
 * Seals and opens envelopes with AES-256-GCM, laid out as nonce, ciphertext and tag in one byte
 * array. SealRequest writes a request as JSON and passes it through SealBytes to Seal and
 * EncryptInto; OpenResponse goes the other way through OpenBytes and DecryptInto, then reads the
 * JSON. Requests and replies use different associated data, and a reply's includes the request id,
 * so both sides must build the same bytes for the tag to match. Failures come back as an empty
 * optional or an empty Ref, without a reason.
 */
#include "security/EnvelopeCrypto.h"

#include "security/Base64Url.h"

#include "json/ContractsJsonContext.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Brenvik {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
using Update = int (*)(EVP_CIPHER_CTX*, unsigned char*, int*, const unsigned char*, int);

// The cipher takes int lengths; larger inputs are fed in pieces.
constexpr qsizetype MaxPiece = qsizetype(1) << 30;

const unsigned char* Bytes(QByteArrayView view) {
    return reinterpret_cast<const unsigned char*>(view.data());
}

unsigned char* Bytes(char* data) {
    return reinterpret_cast<unsigned char*>(data);
}

// Runs one EVP update function over the whole input. A null `out` is how associated data is
// passed, and the output pointer then stays null. Empty input makes no call and counts as success.
bool Feed(Update update, EVP_CIPHER_CTX* context, unsigned char* out, QByteArrayView in) {
    const unsigned char* next = Bytes(in);
    for (qsizetype left = in.size(); left > 0;) {
        // An input of 2.5 GiB goes in as pieces of 1, 1 and 0.5 GiB, each within the range of int.
        const int piece = int(std::min(left, MaxPiece));
        int written = 0;
        if (update(context, out, &written, next, piece) != 1)
            return false;
        if (out)
            out += written;
        next += piece;
        left -= piece;
    }
    return true;
}

// The context is freed on every return path. A failed allocation gives a null pointer, which the
// callers test first in their condition chains.
CipherContext NewContext() {
    return {EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
}

// Fetched once: an implicit fetch on every initialisation costs a noticeable share of a seal.
// Never released, so that it outlives the library's own clean-up at exit.
const EVP_CIPHER* Aes256Gcm() {
    // A failed fetch is remembered as null for the rest of the process, and each later
    // initialisation then fails.
    static const EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return cipher;
}

// Writes the ciphertext of `plaintext` to `out` and the tag to `tag`. The key must be 32 bytes
// and the nonce 12: both are checked by the callers.
bool EncryptInto(QByteArrayView key, const unsigned char* nonce, QByteArrayView plaintext,
                 QByteArrayView associatedData, unsigned char* out, unsigned char* tag) {
    const CipherContext context = NewContext();
    int finalLength = 0;
    // The order of the chain matters: key and nonce first, associated data before plaintext, and
    // the tag only after the final call has completed it. The first failure skips the rest.
    return context &&
           EVP_EncryptInit_ex(context.get(), Aes256Gcm(), nullptr, Bytes(key), nonce) == 1 &&
           Feed(EVP_EncryptUpdate, context.get(), nullptr, associatedData) &&
           Feed(EVP_EncryptUpdate, context.get(), out, plaintext) &&
           EVP_EncryptFinal_ex(context.get(), out + plaintext.size(), &finalLength) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, int(EnvelopeCrypto::TagSize),
                               tag) == 1;
}

// The caller must ensure that `sealed` holds at least Overhead bytes and that the key has the full
// size; otherwise `length` turns negative or the cipher reads past the key.
bool DecryptInto(QByteArrayView key, QByteArrayView sealed, QByteArrayView associatedData,
                 unsigned char* out) {
    const qsizetype length = sealed.size() - EnvelopeCrypto::Overhead;
    const QByteArrayView ciphertext = sealed.sliced(EnvelopeCrypto::NonceSize, length);
    // The control call takes a mutable pointer; the tag is copied rather than cast.
    std::array<unsigned char, EnvelopeCrypto::TagSize> tag{};
    std::memcpy(tag.data(), sealed.data() + sealed.size() - EnvelopeCrypto::TagSize, tag.size());

    const CipherContext context = NewContext();
    int finalLength = 0;
    // Plaintext reaches `out` before it is authenticated. Only the final call compares the tag,
    // which must be set before it, so on false the contents of `out` must be discarded, as
    // OpenBytes does.
    return context &&
           EVP_DecryptInit_ex(context.get(), Aes256Gcm(), nullptr, Bytes(key), Bytes(sealed)) ==
               1 &&
           Feed(EVP_DecryptUpdate, context.get(), nullptr, associatedData) &&
           Feed(EVP_DecryptUpdate, context.get(), out, ciphertext) &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, int(tag.size()), tag.data()) ==
               1 &&
           EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) == 1;
}

bool FillRandom(unsigned char* data, qsizetype size) {
    // The size limit keeps the cast to int from truncating; larger requests are refused, not split
    // as in Feed.
    return size <= MaxPiece && RAND_bytes(data, int(size)) == 1;
}

// The one allocation of an envelope: the nonce, ciphertext and tag are written in place.
template <class FillNonce>
[[nodiscard]] std::optional<QByteArray> Seal(QByteArrayView key, QByteArrayView plaintext,
                                             QByteArrayView associatedData, FillNonce fillNonce) {
    // OpenSSL receives the key as a bare pointer, so a short key would be read past its end
    // without this check.
    if (key.size() != EnvelopeCrypto::KeySize)
        return std::nullopt;
    QByteArray sealed(plaintext.size() + EnvelopeCrypto::Overhead, Qt::Uninitialized);
    unsigned char* const nonce = Bytes(sealed.data());
    unsigned char* const ciphertext = nonce + EnvelopeCrypto::NonceSize;
    // The nonce must be filled before encryption, which reads it from the same buffer.
    if (!fillNonce(nonce) || !EncryptInto(key, nonce, plaintext, associatedData, ciphertext,
                                          ciphertext + plaintext.size()))
        return std::nullopt;
    return sealed;
}

QByteArray LatinBytes(QLatin1StringView text) {
    // No copy is made, so the result is valid only as long as the characters of `text`.
    return QByteArray::fromRawData(text.data(), text.size());
}

} // namespace

std::optional<QByteArray> EnvelopeCrypto::RandomBytes(qsizetype count) {
    if (count < 0)
        return std::nullopt;
    QByteArray bytes(count, Qt::Uninitialized);
    if (!FillRandom(Bytes(bytes.data()), bytes.size()))
        return std::nullopt;
    return bytes;
}

std::optional<QString> EnvelopeCrypto::NewRequestId() {
    const std::optional<QByteArray> id = RandomBytes(RequestIdSize);
    if (!id)
        return std::nullopt;
    return Base64Url::Base64UrlEncode(*id);
}

std::optional<QByteArray> EnvelopeCrypto::ParseChannelKey(const QString& text) {
    std::optional<QByteArray> key = Base64Url::Base64UrlDecode(text);
    // A 32-byte key is 43 characters of unpadded base64; text that decodes to another length is
    // refused.
    if (!key || key->size() != KeySize)
        return std::nullopt;
    return key;
}

QByteArray EnvelopeCrypto::RequestAssociatedData() {
    return LatinBytes(RequestLabel);
}

QByteArray EnvelopeCrypto::ResponseAssociatedData(const QString& requestId) {
    // Binds a reply to its request: one sealed for another request id fails the tag check.
    return LatinBytes(ReplyPrefix) + requestId.toUtf8();
}

std::optional<QByteArray> EnvelopeCrypto::SealBytes(QByteArrayView key, QByteArrayView plaintext,
                                                    QByteArrayView associatedData) {
    // Draws a new random nonce for each seal, since GCM loses its protection when a nonce repeats
    // under the same key.
    return Seal(key, plaintext, associatedData,
                [](unsigned char* nonce) { return FillRandom(nonce, NonceSize); });
}

std::optional<QByteArray> EnvelopeCrypto::OpenBytes(QByteArrayView key, QByteArrayView sealed,
                                                    QByteArrayView associatedData) {
    // An input of exactly Overhead bytes is allowed and stands for an empty plaintext; anything
    // shorter would give a negative size below.
    if (key.size() != KeySize || sealed.size() < Overhead)
        return std::nullopt;
    QByteArray plaintext(sealed.size() - Overhead, Qt::Uninitialized);
    if (!DecryptInto(key, sealed, associatedData, Bytes(plaintext.data())))
        return std::nullopt;
    return plaintext;
}

std::optional<QByteArray> EnvelopeCrypto::SealRequest(QByteArrayView key,
                                                      const EnvelopeRequest& request) {
    const JsonResult<QByteArray> json = ContractsJsonContext::Default().Write(request);
    if (!json.Ok())
        return std::nullopt;
    return SealBytes(key, json.Value(), RequestAssociatedData());
}

Ref<EnvelopeResponse> EnvelopeCrypto::OpenResponse(QByteArrayView key, const QString& requestId,
                                                   QByteArrayView sealed) {
    const std::optional<QByteArray> json =
        OpenBytes(key, sealed, ResponseAssociatedData(requestId));
    if (!json)
        return {};
    const JsonResult<Ref<EnvelopeResponse>> read =
        ContractsJsonContext::Default().Read<Ref<EnvelopeResponse>>(*json);
    // A reply that fails to open and one whose JSON cannot be read both give an empty Ref, so
    // callers cannot tell them apart.
    return read.Ok() ? read.Value() : Ref<EnvelopeResponse>();
}

// The caller supplies the nonce here and so takes on the duty of not repeating it under one key.
std::optional<QByteArray> detail::SealBytesWithNonce(QByteArrayView key, QByteArrayView nonce,
                                                     QByteArrayView plaintext,
                                                     QByteArrayView associatedData) {
    if (nonce.size() != EnvelopeCrypto::NonceSize)
        return std::nullopt;
    // Capturing the view is enough, because Seal calls the lambda before it returns.
    return Seal(key, plaintext, associatedData, [nonce](unsigned char* out) {
        std::memcpy(out, nonce.data(), EnvelopeCrypto::NonceSize);
        return true;
    });
}

} // namespace Brenvik
