/*
 * Checks how text becomes a connection profile and which refusals carry a message. Most links are
 * built by encoding a JSON profile as Base64url and putting it after a "#=" marker, and the rows
 * of each data function feed the test of the same name. Text that holds no readable profile gives
 * a null result and a null error. A profile that can be read but breaks the connection policy
 * makes TryParsePairingLink return null and set a ConnectionPolicy message, while ParsePairingLink
 * may still return it.
 */
#include "security/PairingLink.h"

#include "security/Base64Url.h"
#include "security/ConnectionPolicy.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

// The display name is spelled as UTF-8 bytes because JSON text is UTF-8. The forms test expects it
// back as Korean text, so a decoder that took the bytes as Latin-1 would fail there.
const QByteArray GoodProfile =
    "{\"baseUrl\":\"https://home.brvk.link\",\"accessToken\":\"tok-123\","
    "\"relayUrl\":null,\"routeId\":null,\"relayToken\":null,"
    "\"displayName\":\"\xec\x9a\xb0\xeb\xa6\xac \xec\xa7\x91\",\"key\":null}";

QString Payload(const QByteArray& json) {
    return Base64Url::Base64UrlEncode(json);
}

// Builds the whole expected message, so a test using it also fails if the refusal shows more of
// the address than the host, and the port where one is given.
QString RefusedBase(const QString& host) {
    return ConnectionPolicy::RefusedBaseUrlPrefix + host + ConnectionPolicy::RefusedBaseUrlSuffix;
}

QString AppLink(const QByteArray& json) {
    return u"brenvik:pair#="_s + Payload(json);
}

} // namespace

class PairingLinkTest : public QObject {
    Q_OBJECT

private slots:
    void forms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        const QString payload = Payload(GoodProfile);
        QTest::newRow("app form") << (u"brenvik:pair#="_s + payload) << true;
        QTest::newRow("app form, other case") << (u"BrenVik:PAIR#="_s + payload) << true;
        // Between "brenvik:" and the marker the app form accepts any text, whereas the web form
        // must have the /pair path, as the "/join" row below shows.
        QTest::newRow("app form, any rest") << (u"brenvik:x#="_s + payload) << true;
        QTest::newRow("web form") << (u"https://brvk.link/pair#="_s + payload) << true;
        QTest::newRow("web form over http") << (u"http://brvk.link/pair#="_s + payload) << true;
        QTest::newRow("web form, other case") << (u"HTTPS://BRVK.LINK/Pair#="_s + payload) << true;
        QTest::newRow("surrounding white space")
            << (u" \n brenvik:pair#="_s + payload + u"\t "_s) << true;
        QTest::newRow("web form without the path")
            << (u"https://brvk.link/join#="_s + payload) << false;
        QTest::newRow("other scheme") << (u"ftp://brvk.link/pair#="_s + payload) << false;
        QTest::newRow("text before the prefix") << (u"link: brenvik:pair#="_s + payload) << false;
        QTest::newRow("text after the payload")
            << (u"brenvik:pair#="_s + payload + u" thanks"_s) << false;
        // The payload starts after the first marker, so here it ends in "#=x", and '#' is outside
        // the Base64 alphabet.
        QTest::newRow("a second marker belongs to the payload")
            << (u"brenvik:pair#="_s + payload + u"#=x"_s) << false;
        QTest::newRow("no marker") << (u"brenvik:pair"_s + payload) << false;
        QTest::newRow("empty payload") << u"brenvik:pair#="_s << false;
        QTest::newRow("payload not base64") << u"brenvik:pair#=e30*"_s << false;
        // Four Base64 characters carry three bytes. A fifth one alone holds six bits, too few for
        // another byte, so no encoder yields this length.
        QTest::newRow("payload of 1 mod 4 characters") << u"brenvik:pair#=e30Ke"_s << false;
        QTest::newRow("malformed JSON") << AppLink("{\"accessToken\":\"t\"") << false;
        QTest::newRow("JSON null") << AppLink("null") << false;
        QTest::newRow("JSON array") << AppLink("[]") << false;
        QTest::newRow("no access token")
            << AppLink("{\"baseUrl\":\"https://home.brvk.link\"}") << false;
        // An empty token counts as no profile at all and leaves the error null. A token of white
        // space is treated differently: refusedProfiles expects a message for it.
        QTest::newRow("empty access token")
            << AppLink("{\"baseUrl\":\"https://home.brvk.link\",\"accessToken\":\"\"}") << false;
        QTest::newRow("null access token")
            << AppLink("{\"baseUrl\":\"https://home.brvk.link\",\"accessToken\":null}") << false;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("blank") << u"  \n"_s << false;
    }
    void forms() {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        const Ref<ConnectionProfile> profile = PairingLink::ParsePairingLink(text);
        QCOMPARE(bool(profile), parses);
        // Starting from a non-null value proves that TryParsePairingLink clears the error itself,
        // on success as well as when the text is no pairing link. Callers can therefore tell "not
        // a link" from "refused" by whether the error is null.
        QString error = u"stale"_s;
        const Ref<ConnectionProfile> accepted = PairingLink::TryParsePairingLink(text, error);
        QCOMPARE(bool(accepted), parses);
        QVERIFY(error.isNull());
        // The remaining checks dereference the profile, which is null in the rows that don't
        // parse.
        if (!parses)
            return;
        QCOMPARE(accepted->BaseUrl, u"https://home.brvk.link"_s);
        QCOMPARE(accepted->AccessToken, u"tok-123"_s);
        QCOMPARE(accepted->DisplayName, u"우리 집"_s);
        QVERIFY(accepted->RelayUrl.isNull() && accepted->Key.isNull());
    }

    void percentEncodedPayloadIsDecodedFirst() {
        // Padded, with the padding and one letter escaped.
        QByteArray json = GoodProfile;
        // Padding only arises when the byte count isn't a multiple of 3. GoodProfile has 147
        // bytes, so one space, which JSON permits at the end, makes it 148. These take 198
        // characters and two '=' to reach 200.
        while (json.size() % 3 == 0)
            json += ' ';
        QString payload = Base64Url::Base64UrlEncode(json);
        // The outer remainder keeps a length that is already a multiple of 4 from gaining four '='
        // characters.
        payload += QString((4 - payload.size() % 4) % 4, u'=');
        QVERIFY(payload.endsWith(u'='));
        payload.replace(u"="_s, u"%3D"_s);
        // The first letter is fixed by the JSON: the top six bits of '{' (0x7B) are 30, which
        // Base64 writes as 'e'.
        payload.replace(0, 1, u"%65"_s); // 'e'
        QVERIFY(PairingLink::ParsePairingLink(u"brenvik:pair#="_s + payload));
        // A '%' without two hexadecimal digits stays, and then is not base64.
        QVERIFY(!PairingLink::ParsePairingLink(u"brenvik:pair#=%zz"_s + payload));
    }

    // Form decoding would turn '+' into a space and spoil the payload, so only percent escapes may
    // be decoded. The test also shows that the standard Base64 alphabet is accepted beside the URL
    // one.
    void plusIsNotASpace() {
        const QByteArray json = "{\"accessToken\":\"t\",\"displayName\":\"~~~\"}";
        const QString standard = QString::fromLatin1(json.toBase64());
        // Guards the sample itself. The second '~' (0x7E) ends a group of three bytes, and its low
        // six bits are 62, which is '+' in the standard alphabet. Changing the JSON before it may
        // shift the groups and lose the '+'.
        QVERIFY(standard.contains(u'+'));
        const Ref<ConnectionProfile> profile =
            PairingLink::ParsePairingLink(u"brenvik:pair#="_s + standard);
        QVERIFY(profile);
        QCOMPARE(profile->DisplayName, u"~~~"_s);
    }

    void refusedProfiles_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("white-space token")
            << QByteArray("{\"baseUrl\":\"https://home.brvk.link\",\"accessToken\":\" \\t \"}")
            << ConnectionPolicy::MissingTokenMessage.toString();
        // The address has no scheme but does have user information. The message may name the host
        // only, without the user or password.
        QTest::newRow("credentials in a relative base address")
            << QByteArray("{\"baseUrl\":\"//user:sekrit@host/\",\"accessToken\":\"t\"}")
            << RefusedBase(u"host"_s);
        // The port is part of what the message shows, so the expected text is "example.com:81".
        QTest::newRow("refused base address")
            << QByteArray("{\"baseUrl\":\"http://example.com:81/\",\"accessToken\":\"sekrit\"}")
            << RefusedBase(u"example.com:81"_s);
        QTest::newRow("bad channel key")
            << QByteArray("{\"baseUrl\":\"https://home.brvk.link\",\"accessToken\":\"sekrit\","
                          "\"key\":\"c2Vrcml0\"}")
            << ConnectionPolicy::BadChannelKeyMessage.toString();
        QTest::newRow("no address") << QByteArray("{\"accessToken\":\"sekrit\"}")
                                    << ConnectionPolicy::NoAddressMessage.toString();
    }
    void refusedProfiles() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const QString link = AppLink(json);
        // ParsePairingLink, which no policy follows, gives no profile without a usable token.
        const Ref<ConnectionProfile> parsed = PairingLink::ParsePairingLink(link);
        // Of these rows only the one with the blank token fails to parse. The others give a
        // profile here and are refused just by the policy step of TryParsePairingLink.
        QCOMPARE(bool(parsed), error != ConnectionPolicy::MissingTokenMessage);
        QString message;
        QVERIFY(!PairingLink::TryParsePairingLink(link, message));
        QCOMPARE(message, error);
        // Messages may be shown or logged, so they must not repeat a secret. "sekrit" stands as
        // password or token in the rows to make a leak visible, and the encoded payload would
        // reveal the whole profile.
        QVERIFY(!message.contains(u"sekrit"_s) && !message.contains(Payload(json)));
    }
};

} // namespace Brenvik

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// after it for the meta-object code to be compiled and linked.
QTEST_GUILESS_MAIN(Brenvik::PairingLinkTest)
#include "PairingLinkTest.moc"
