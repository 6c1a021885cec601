/*
 * Checks that a short code yields the expected lookup id and key, and that the key opens a sealed
 * reply holding a pairing link. PBKDF2 is first compared with published vectors, then the
 * derivations and one sealed reply with fixed reference values. Further replies are sealed in the
 * test with EnvelopeCrypto and altered one aspect at a time, to show what OpenSealedReply refuses.
 * A refusal is a null string, which is distinct from a reply that opens to empty text.
 */
#include "security/RedeemCrypto.h"

#include "contracts/security/WycheproofVectors.h"
#include "security/Base64Url.h"
#include "security/EnvelopeCrypto.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

// Reference values of the service's derivation, computed independently of this code.
const QString SampleCode = u"K7P2QX9M"_s;
// 32 hexadecimal digits, so 16 bytes of derived output. The key below has 32 bytes.
const QString SampleLookupId = u"41bf87da1e5a2020dfd3ac71b6082559"_s;
const QByteArray SampleKey =
    QByteArray::fromHex("93d6696a0076ab1bb38ebeb0081b235bb64551b8e3298b4d90eb045189eb3d97");
const QString SampleNonce = u"AAECAwQFBgcICQoL"_s;
// Ciphertext and tag together: the 40 characters of SampleLink plus a 16-byte tag make 56 bytes,
// which are 75 Base64url characters without padding.
const QString SampleCiphertext =
    u"QSieIA377hD7IsV4Azlw91vyo8JEBvjcYobscKvgRi40M25j7eu4qY8CMeGP1P0gxwhnYFyQA0k"_s;
const QString SampleLink = u"brenvik:pair#=eyJhY2Nlc3NUb2tlbiI6InQifQ"_s;

// Both fields are Base64url text, the form in which OpenSealedReply takes them.
struct SealedReply {
    QString Nonce;
    QString Ciphertext;
};

// SealBytes returns the nonce followed by the ciphertext with its tag. The reply carries these as
// two separate strings, so the result is cut after NonceSize bytes and each part is encoded by
// itself.
SealedReply SealReply(const QByteArray& key, const QByteArray& plaintext, QByteArrayView ad) {
    const QByteArray sealed = *EnvelopeCrypto::SealBytes(key, plaintext, ad);
    return {Base64Url::Base64UrlEncode(sealed.first(EnvelopeCrypto::NonceSize)),
            Base64Url::Base64UrlEncode(sealed.sliced(EnvelopeCrypto::NonceSize))};
}

// Copies exactly size() bytes, so the length doesn't depend on a terminating zero. Passed straight
// to SealReply, the temporary lives until that call has finished, which keeps the view parameter
// valid.
QByteArray ReplyAd() {
    return QByteArray(RedeemCrypto::ReplyAssociatedData.data(),
                      RedeemCrypto::ReplyAssociatedData.size());
}

} // namespace

class RedeemCryptoTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before the first test function, and so before publishedVectors_data reads
    // the file.
    void initTestCase() { Testing::RequireWycheproofFile(u"pbkdf2_hmacsha256_test.json"_s); }

    void publishedVectors_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expected");
        int rows = 0;
        for (const QJsonValue& group :
             Testing::WycheproofGroups(u"pbkdf2_hmacsha256_test.json"_s)) {
            for (const QJsonValue& testValue : group.toObject().value(u"tests").toArray()) {
                const QJsonObject test = testValue.toObject();
                // The test compares outputs only and has no way to expect a failure, so a vector
                // marked otherwise must stop the loading instead of being run as a valid one.
                QVERIFY(test.value(u"result").toString() == u"valid");
                const QByteArray expected = Testing::HexField(test, u"dk");
                // Catches a misread hex field early. The length of the expected bytes is later
                // used as the requested output length, so a shortened value could otherwise still
                // match.
                QCOMPARE(expected.size(), test.value(u"dkLen").toInt());
                QTest::addRow("tcId %d", test.value(u"tcId").toInt())
                    << Testing::HexField(test, u"password") << Testing::HexField(test, u"salt")
                    << test.value(u"iterationCount").toInt() << expected;
                ++rows;
            }
        }
        // Without this count, a file that loads but holds no tests would leave publishedVectors
        // with nothing to compare.
        QVERIFY2(rows > 0, qPrintable(u"no vectors in "_s +
                                      Testing::WycheproofPath(u"pbkdf2_hmacsha256_test.json"_s)));
    }
    void publishedVectors() {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expected);
        QCOMPARE(RedeemCrypto::Pbkdf2Sha256Bytes(password, salt, iterations, int(expected.size())),
                 expected);
    }

    void derivationUsesTheServiceParameters() {
        // The iteration count isn't passed here, so the comparison also pins the one Pbkdf2Sha256
        // uses by itself. Together with the next line it shows that DeriveRedeemKey is this
        // derivation with KeySalt and 32 bytes.
        QCOMPARE(RedeemCrypto::Pbkdf2Sha256(SampleCode, RedeemCrypto::KeySalt, 32), SampleKey);
        QCOMPARE(RedeemCrypto::DeriveRedeemKey(SampleCode), SampleKey);
        QCOMPARE(RedeemCrypto::DeriveLookupId(SampleCode), SampleLookupId);
        // The password is taken as UTF-8.
        QCOMPARE(RedeemCrypto::DeriveLookupId(u"가나다라마바사아"_s),
                 u"f89c703813a2e711721bd72321ea8f69"_s);
    }

    void lookupIdsAreHexAndStable() {
        const QString first = RedeemCrypto::DeriveLookupId(u"ABCD2345"_s);
        QCOMPARE(first.size(), 32);
        for (const QChar c : first)
            QVERIFY((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
        QCOMPARE(RedeemCrypto::DeriveLookupId(u"ABCD2345"_s), first);
        // The codes differ in their last character only, which must be enough to give another id.
        QVERIFY(RedeemCrypto::DeriveLookupId(u"ABCD2346"_s) != first);
        QCOMPARE(RedeemCrypto::DeriveRedeemKey(u"ABCD2345"_s).size(), 32);
    }

    // An iteration count or output length below 1 is refused. The byte version reports this as an
    // empty optional, the string version as an empty array, so callers of the latter must check
    // for emptiness.
    void badDerivationArgumentsYieldNone() {
        QVERIFY(!RedeemCrypto::Pbkdf2Sha256Bytes("p", "s", 0, 16).has_value());
        QVERIFY(!RedeemCrypto::Pbkdf2Sha256Bytes("p", "s", 1, 0).has_value());
        QVERIFY(RedeemCrypto::Pbkdf2Sha256(u"p"_s, u"s"_s, -1).isEmpty());
    }

    void asyncDerivationGivesBothResults() {
        QFuture<RedeemSecrets> future = RedeemCrypto::DeriveSecretsAsync(SampleCode);
        // result() blocks until the derivation has finished, so the test needs no event loop or
        // signal.
        const RedeemSecrets secrets = future.result();
        QCOMPARE(secrets.LookupId, SampleLookupId);
        QCOMPARE(secrets.Key, SampleKey);
    }

    // Opens a fixed ciphertext rather than one sealed here. A change made to sealing and opening
    // alike would pass a round trip but fail this test.
    void openSealedReplyOfTheService() {
        QCOMPARE(RedeemCrypto::OpenSealedReply(SampleKey, SampleNonce, SampleCiphertext),
                 SampleLink);
    }

    void openSealedReply_data() {
        QTest::addColumn<QString>("nonce");
        QTest::addColumn<QString>("ciphertext");
        QTest::addColumn<QString>("expected");
        const SealedReply reply = SealReply(SampleKey, "a link", ReplyAd());
        // The raw bytes are needed to build nonces one byte shorter and one byte longer than the
        // 12 that are accepted.
        const QByteArray nonce = *Base64Url::Base64UrlDecode(reply.Nonce);
        QTest::newRow("opens") << reply.Nonce << reply.Ciphertext << u"a link"_s;
        QTest::newRow("11-byte nonce")
            << Base64Url::Base64UrlEncode(nonce.first(11)) << reply.Ciphertext << QString();
        QTest::newRow("13-byte nonce")
            << Base64Url::Base64UrlEncode(QByteArray(nonce + 'x')) << reply.Ciphertext << QString();
        QTest::newRow("no nonce") << QString() << reply.Ciphertext << QString();
        QTest::newRow("no ciphertext") << reply.Nonce << QString() << QString();
        // 15 bytes can't even hold the 16-byte tag, so the length has to be checked before the tag
        // is split off.
        QTest::newRow("ciphertext shorter than the tag")
            << reply.Nonce << Base64Url::Base64UrlEncode(QByteArray(15, 'c')) << QString();
        QTest::newRow("ciphertext not base64") << reply.Nonce << u"a*b"_s << QString();
        const SealedReply otherAd = SealReply(SampleKey, "a link", "pairing-reply2");
        QTest::newRow("other associated data") << otherAd.Nonce << otherAd.Ciphertext << QString();
        // The key is right and only the associated data differs. This keeps something sealed as a
        // request from being accepted as a reply under the same key.
        const SealedReply envelope =
            SealReply(SampleKey, "a link", EnvelopeCrypto::RequestAssociatedData());
        QTest::newRow("request associated data")
            << envelope.Nonce << envelope.Ciphertext << QString();
        // With no plaintext the ciphertext is the tag alone. It still authenticates, so the result
        // is empty but not null.
        const SealedReply empty = SealReply(SampleKey, "", ReplyAd());
        QTest::newRow("empty link") << empty.Nonce << empty.Ciphertext << u""_s;
    }
    void openSealedReply() {
        QFETCH(QString, nonce);
        QFETCH(QString, ciphertext);
        QFETCH(QString, expected);
        const QString opened = RedeemCrypto::OpenSealedReply(SampleKey, nonce, ciphertext);
        // QString treats null and empty as equal, so the comparison below couldn't tell a refusal
        // from an empty link.
        QCOMPARE(opened.isNull(), expected.isNull());
        QCOMPARE(opened, expected);
    }

    void sealedReplyNeedsItsKey() {
        const SealedReply reply = SealReply(SampleKey, "a link", ReplyAd());
        QVERIFY(RedeemCrypto::OpenSealedReply(RedeemCrypto::DeriveRedeemKey(u"ABCD2345"_s),
                                              reply.Nonce, reply.Ciphertext)
                    .isNull());
        // A key of the wrong length must give the same null result as a wrong key of full length.
        QVERIFY(RedeemCrypto::OpenSealedReply(SampleKey.left(31), reply.Nonce, reply.Ciphertext)
                    .isNull());
    }
};

} // namespace Brenvik

QTEST_GUILESS_MAIN(Brenvik::RedeemCryptoTest)
#include "RedeemCryptoTest.moc"
