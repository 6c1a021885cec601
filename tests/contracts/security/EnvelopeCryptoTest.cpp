#include "security/EnvelopeCrypto.h"

#include "contracts/security/WycheproofVectors.h"
#include "security/Base64Url.h"

#include "json/ContractsJsonContext.h"
#include <QSet>
#include <QTest>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

QByteArray TestKey(char seed = 1) {
    QByteArray key(EnvelopeCrypto::KeySize, Qt::Uninitialized);
    for (qsizetype i = 0; i < key.size(); ++i)
        key[i] = char(seed + 7 * i);
    return key;
}

} // namespace

class EnvelopeCryptoTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Testing::RequireWycheproofFile(u"aes_gcm_test.json"_s); }

    void encodeIsUnpaddedAndUrlSafe_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray() << u""_s;
        QTest::newRow("one byte") << QByteArray("\xfb") << u"-w"_s;
        QTest::newRow("both url characters") << QByteArray("\xfb\xff") << u"-_8"_s;
        QTest::newRow("three bytes") << QByteArray("abc") << u"YWJj"_s;
    }
    void encodeIsUnpaddedAndUrlSafe() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(Base64Url::Base64UrlEncode(bytes), expected);
    }

    void encodedIdsAndKeysHaveTheirLengths() {
        for (const qsizetype size : {16, 32}) {
            for (int round = 0; round < 50; ++round) {
                QByteArray bytes(size, Qt::Uninitialized);
                for (auto& byte : bytes)
                    byte = char(std::rand());
                const QString text = Base64Url::Base64UrlEncode(bytes);
                QCOMPARE(text.size(), size == 16 ? 22 : 43);
                QVERIFY(!text.contains(u'=') && !text.contains(u'+') && !text.contains(u'/'));
                QCOMPARE(Base64Url::Base64UrlDecode(text), bytes);
            }
        }
    }

    void decode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray fbff("\xfb\xff");
        QTest::newRow("unpadded") << u"-_8"_s << true << fbff;
        QTest::newRow("padded") << u"-_8="_s << true << fbff;
        QTest::newRow("surrounding white space") << u" \t-_8\r\n"_s << true << fbff;
        QTest::newRow("two characters") << u"-w"_s << true << QByteArray("\xfb");
        QTest::newRow("null") << QString() << false << QByteArray();
        QTest::newRow("empty") << u""_s << false << QByteArray();
        QTest::newRow("white space only") << u" \n "_s << false << QByteArray();
        QTest::newRow("five characters") << u"YWJjZ"_s << false << QByteArray();
        QTest::newRow("one character") << u"Y"_s << false << QByteArray();
        QTest::newRow("outside the alphabet") << u"YW$j"_s << false << QByteArray();
        QTest::newRow("inner white space") << u"YW Jj"_s << false << QByteArray();
        QTest::newRow("inner padding") << u"YQ==YWJj"_s << false << QByteArray();
        QTest::newRow("non-Latin-1") << u"가나다라"_s << false << QByteArray();
    }
    void decode() {
        QFETCH(QString, text);
        QFETCH(bool, decodes);
        QFETCH(QByteArray, expected);
        const std::optional<QByteArray> bytes = Base64Url::Base64UrlDecode(text);
        QCOMPARE(bytes.has_value(), decodes);
        if (decodes)
            QCOMPARE(*bytes, expected);
    }

    void parseChannelKey_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        const QString key = Base64Url::Base64UrlEncode(TestKey());
        QTest::newRow("43 characters") << key << true;
        QTest::newRow("with white space") << (u"  "_s + key + u"\n"_s) << true;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("white space") << u"   "_s << false;
        QTest::newRow("31 bytes") << Base64Url::Base64UrlEncode(TestKey().left(31)) << false;
        QTest::newRow("33 bytes") << Base64Url::Base64UrlEncode(QByteArray(TestKey() + 'x'))
                                  << false;
        QTest::newRow("not base64") << (key.left(42) + u'*') << false;
    }
    void parseChannelKey() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        const std::optional<QByteArray> key = EnvelopeCrypto::ParseChannelKey(text);
        QCOMPARE(key.has_value(), parses);
        if (parses)
            QCOMPARE(*key, TestKey());
    }

    void newRequestIdsAreFreshAndShaped() {
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const std::optional<QString> id = EnvelopeCrypto::NewRequestId();
            QVERIFY(id.has_value());
            QCOMPARE(id->size(), 22);
            QCOMPARE(Base64Url::Base64UrlDecode(*id)->size(), 16);
            seen.insert(*id);
        }
        QCOMPARE(seen.size(), 100);
    }

    void randomBytesHaveTheAskedLengthAndDiffer() {
        QCOMPARE(EnvelopeCrypto::RandomBytes(0).value(), QByteArray());
        QVERIFY(!EnvelopeCrypto::RandomBytes(-1).has_value());
        const std::optional<QByteArray> a = EnvelopeCrypto::RandomBytes(32);
        const std::optional<QByteArray> b = EnvelopeCrypto::RandomBytes(32);
        QVERIFY(a && b);
        QCOMPARE(a->size(), 32);
        QVERIFY(*a != *b);
    }

    void emptyPlaintextSealsTo28Bytes() {
        const QByteArray ad = EnvelopeCrypto::RequestAssociatedData();
        const std::optional<QByteArray> sealed = EnvelopeCrypto::SealBytes(TestKey(), {}, ad);
        QVERIFY(sealed.has_value());
        QCOMPARE(sealed->size(), 28);
        const std::optional<QByteArray> opened = EnvelopeCrypto::OpenBytes(TestKey(), *sealed, ad);
        QVERIFY(opened.has_value());
        QVERIFY(opened->isEmpty());
    }

    void roundTripKeepsTheLayout_data() {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("one block") << qsizetype(16);
        QTest::newRow("uneven") << qsizetype(1001);
        QTest::newRow("64 KiB") << qsizetype(64 * 1024);
    }
    void roundTripKeepsTheLayout() {
        QFETCH(qsizetype, size);
        QByteArray plaintext(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            plaintext[i] = char(i * 31 + 5);
        const QByteArray ad = EnvelopeCrypto::ResponseAssociatedData(u"abc"_s);
        const std::optional<QByteArray> sealed =
            EnvelopeCrypto::SealBytes(TestKey(), plaintext, ad);
        QVERIFY(sealed.has_value());
        QCOMPARE(sealed->size(), size + 28);
        if (size >= 16)
            QVERIFY(!sealed->contains(plaintext.first(16)));
        QCOMPARE(EnvelopeCrypto::OpenBytes(TestKey(), *sealed, ad), plaintext);
    }

    void wrongKeyLengthsAndShortEnvelopesAreRefused_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<qsizetype>("sealedSize");
        QTest::newRow("27 bytes") << TestKey() << qsizetype(27);
        QTest::newRow("empty envelope") << TestKey() << qsizetype(0);
        QTest::newRow("31-byte key") << TestKey().left(31) << qsizetype(28);
        QTest::newRow("33-byte key") << (TestKey() + 'k') << qsizetype(28);
        QTest::newRow("16-byte key") << TestKey().left(16) << qsizetype(40);
        QTest::newRow("no key") << QByteArray() << qsizetype(28);
    }
    void wrongKeyLengthsAndShortEnvelopesAreRefused() {
        QFETCH(QByteArray, key);
        QFETCH(qsizetype, sealedSize);
        const QByteArray ad = EnvelopeCrypto::RequestAssociatedData();
        const QByteArray sealed =
            EnvelopeCrypto::SealBytes(TestKey(), QByteArray(12, 'p'), ad)->left(sealedSize);
        QVERIFY(!EnvelopeCrypto::OpenBytes(key, sealed, ad).has_value());
        if (key.size() != EnvelopeCrypto::KeySize)
            QVERIFY(!EnvelopeCrypto::SealBytes(key, "plain", ad).has_value());
    }

    void everyFlippedBitIsRefused() {
        const QByteArray ad = EnvelopeCrypto::RequestAssociatedData();
        const QByteArray sealed = *EnvelopeCrypto::SealBytes(TestKey(), "a short plaintext", ad);
        QVERIFY(EnvelopeCrypto::OpenBytes(TestKey(), sealed, ad).has_value());
        for (qsizetype bit = 0; bit < sealed.size() * 8; ++bit) {
            QByteArray altered = sealed;
            altered[bit / 8] = char(altered[bit / 8] ^ (1 << (bit % 8)));
            QVERIFY2(!EnvelopeCrypto::OpenBytes(TestKey(), altered, ad).has_value(),
                     qPrintable(u"bit %1"_s.arg(bit)));
        }
        QVERIFY(!EnvelopeCrypto::OpenBytes(TestKey(2), sealed, ad).has_value());
    }

    void requestAndReplyAssociatedDataDoNotMix() {
        const QString id = *EnvelopeCrypto::NewRequestId();
        const QString otherId = *EnvelopeCrypto::NewRequestId();
        const QByteArray requestAd = EnvelopeCrypto::RequestAssociatedData();
        QCOMPARE(requestAd, QByteArray("brenvik:request:"));
        QCOMPARE(EnvelopeCrypto::ResponseAssociatedData(id), "brenvik:replyto:" + id.toUtf8());

        const QByteArray request = *EnvelopeCrypto::SealBytes(TestKey(), "request", requestAd);
        for (const QString& anyId : {id, otherId, QString(), u""_s, u"request:"_s})
            QVERIFY(!EnvelopeCrypto::OpenBytes(TestKey(), request,
                                               EnvelopeCrypto::ResponseAssociatedData(anyId))
                         .has_value());

        const QByteArray reply = *EnvelopeCrypto::SealBytes(
            TestKey(), "reply", EnvelopeCrypto::ResponseAssociatedData(id));
        QVERIFY(!EnvelopeCrypto::OpenBytes(TestKey(), reply, requestAd).has_value());
        QVERIFY(!EnvelopeCrypto::OpenBytes(TestKey(), reply,
                                           EnvelopeCrypto::ResponseAssociatedData(otherId))
                     .has_value());
        QCOMPARE(
            EnvelopeCrypto::OpenBytes(TestKey(), reply, EnvelopeCrypto::ResponseAssociatedData(id)),
            QByteArray("reply"));
    }

    void everySealDrawsAFreshNonce() {
        QSet<QByteArray> nonces;
        QSet<QByteArray> envelopes;
        for (int i = 0; i < 200; ++i) {
            const QByteArray sealed = *EnvelopeCrypto::SealBytes(TestKey(), "same", "ad");
            nonces.insert(sealed.left(EnvelopeCrypto::NonceSize));
            envelopes.insert(sealed);
        }
        QCOMPARE(nonces.size(), 200);
        QCOMPARE(envelopes.size(), 200);
    }

    void sealedRequestCarriesItsJson() {
        const QString id = *EnvelopeCrypto::NewRequestId();
        const EnvelopeRequest request{
            .Method = u"POST"_s,
            .Path = u"/api/items?page=2"_s,
            .Headers = TextTextMap(OrderedEntries<QString>{{u"X-Kind"_s, u"note"_s}}),
            .Body = ByteArray(QByteArray("{\"text\":\"hi\"}")),
            .SentAt = 1'700'000'000,
            .RequestId = id};
        const std::optional<QByteArray> sealed = EnvelopeCrypto::SealRequest(TestKey(), request);
        QVERIFY(sealed.has_value());
        const std::optional<QByteArray> json =
            EnvelopeCrypto::OpenBytes(TestKey(), *sealed, EnvelopeCrypto::RequestAssociatedData());
        QVERIFY(json.has_value());
        QCOMPARE(*json, ContractsJsonContext::Default().Write(request).Value());
        const auto read = ContractsJsonContext::Default().Read<Ref<EnvelopeRequest>>(*json);
        QVERIFY(read.Ok() && read.Value());
        QCOMPARE(read.Value()->Path, request.Path);
        QCOMPARE(read.Value()->RequestId, id);
        QCOMPARE(*read.Value()->Body, *request.Body);
        // Never readable as a reply.
        QVERIFY(!EnvelopeCrypto::OpenResponse(TestKey(), id, *sealed));
    }

    void openResponse_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("sealedFor");
        QTest::addColumn<QString>("openedAs");
        QTest::addColumn<int>("status");
        const QString id = u"request-one-0123456789"_s;
        const QByteArray reply =
            ContractsJsonContext::Default()
                .Write(EnvelopeResponse{
                    .Status = 201,
                    .Headers = TextTextMap(OrderedEntries<QString>{{u"ETag"_s, u"\"7\""_s}}),
                    .Body = ByteArray(QByteArray("created"))})
                .Value();
        QTest::newRow("its own id") << reply << id << id << 201;
        QTest::newRow("another id") << reply << id << u"request-two-0123456789"_s << -1;
        QTest::newRow("only a status") << QByteArray(R"({"s":404})") << id << id << 404;
        QTest::newRow("JSON null") << QByteArray("null") << id << id << -1;
        QTest::newRow("malformed JSON") << QByteArray(R"({"s":)") << id << id << -1;
        QTest::newRow("wrong kind") << QByteArray(R"({"s":"ok"})") << id << id << -1;
    }
    void openResponse() {
        QFETCH(QByteArray, json);
        QFETCH(QString, sealedFor);
        QFETCH(QString, openedAs);
        QFETCH(int, status);
        const QByteArray sealed = *EnvelopeCrypto::SealBytes(
            TestKey(), json, EnvelopeCrypto::ResponseAssociatedData(sealedFor));
        const Ref<EnvelopeResponse> response =
            EnvelopeCrypto::OpenResponse(TestKey(), openedAs, sealed);
        QCOMPARE(bool(response), status >= 0);
        if (!response)
            return;
        QCOMPARE(response->Status, status);
        if (status == 201) {
            QCOMPARE(*response->Body, QByteArray("created"));
            QCOMPARE(response->Headers->size(), 1);
        }
        QVERIFY(!EnvelopeCrypto::OpenResponse(TestKey(2), openedAs, sealed));
    }

    // Published AES-GCM vectors with the envelope's sizes: 32-byte key, 12-byte nonce, 16-byte
    // tag. The sealed form of a vector is its nonce, ciphertext and tag in that order.
    void publishedVectors_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("nonce");
        QTest::addColumn<QByteArray>("ad");
        QTest::addColumn<QByteArray>("plaintext");
        QTest::addColumn<QByteArray>("sealed");
        QTest::addColumn<bool>("valid");
        int rows = 0;
        for (const QJsonValue& groupValue : Testing::WycheproofGroups(u"aes_gcm_test.json"_s)) {
            const QJsonObject group = groupValue.toObject();
            if (group.value(u"keySize").toInt() != 256 || group.value(u"ivSize").toInt() != 96 ||
                group.value(u"tagSize").toInt() != 128)
                continue;
            for (const QJsonValue& testValue : group.value(u"tests").toArray()) {
                const QJsonObject test = testValue.toObject();
                const QString result = test.value(u"result").toString();
                const QByteArray nonce = Testing::HexField(test, u"iv");
                QTest::addRow("tcId %d %s", test.value(u"tcId").toInt(), qPrintable(result))
                    << Testing::HexField(test, u"key") << nonce << Testing::HexField(test, u"aad")
                    << Testing::HexField(test, u"msg")
                    << (nonce + Testing::HexField(test, u"ct") + Testing::HexField(test, u"tag"))
                    << (result == u"valid");
                ++rows;
            }
        }
        QVERIFY2(rows > 0,
                 qPrintable(u"no vectors in "_s + Testing::WycheproofPath(u"aes_gcm_test.json"_s)));
    }
    void publishedVectors() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, nonce);
        QFETCH(QByteArray, ad);
        QFETCH(QByteArray, plaintext);
        QFETCH(QByteArray, sealed);
        QFETCH(bool, valid);
        const std::optional<QByteArray> opened = EnvelopeCrypto::OpenBytes(key, sealed, ad);
        QCOMPARE(opened.has_value(), valid);
        if (!valid)
            return;
        QCOMPARE(*opened, plaintext);
        QCOMPARE(detail::SealBytesWithNonce(key, nonce, plaintext, ad), sealed);
        const std::optional<QByteArray> resealed = EnvelopeCrypto::SealBytes(key, plaintext, ad);
        QCOMPARE(EnvelopeCrypto::OpenBytes(key, *resealed, ad), plaintext);
    }

    // The envelope is AES-256 only: vectors for shorter keys must not open, whatever they hold.
    void vectorsForOtherKeySizesAreRefused() {
        int checked = 0;
        for (const QJsonValue& groupValue : Testing::WycheproofGroups(u"aes_gcm_test.json"_s)) {
            const QJsonObject group = groupValue.toObject();
            if (group.value(u"keySize").toInt() == 256 || group.value(u"ivSize").toInt() != 96)
                continue;
            for (const QJsonValue& testValue : group.value(u"tests").toArray()) {
                const QJsonObject test = testValue.toObject();
                const QByteArray sealed = Testing::HexField(test, u"iv") +
                                          Testing::HexField(test, u"ct") +
                                          Testing::HexField(test, u"tag");
                QVERIFY(!EnvelopeCrypto::OpenBytes(Testing::HexField(test, u"key"), sealed,
                                                   Testing::HexField(test, u"aad"))
                             .has_value());
                ++checked;
            }
        }
        QVERIFY2(checked > 0,
                 qPrintable(u"no vectors in "_s + Testing::WycheproofPath(u"aes_gcm_test.json"_s)));
    }
};

} // namespace Brenvik

QTEST_GUILESS_MAIN(Brenvik::EnvelopeCryptoTest)
#include "EnvelopeCryptoTest.moc"
