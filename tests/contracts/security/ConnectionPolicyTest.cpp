#include "security/ConnectionPolicy.h"

#include "records/ConnectionProfile.h"
#include "security/Base64Url.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace Brenvik {

namespace {

const QString ValidKey = Base64Url::Base64UrlEncode(QByteArray(32, 'k'));
const QString GoodBase = u"https://home.brvk.link"_s;
const QString GoodRelay = u"https://relay.brenvik.cloud"_s;

QString RefusedBase(const QString& host) {
    return ConnectionPolicy::RefusedBaseUrlPrefix + host + ConnectionPolicy::RefusedBaseUrlSuffix;
}

QString RefusedRelay(const QString& host) {
    return ConnectionPolicy::RefusedRelayUrlPrefix + host + ConnectionPolicy::RefusedRelayUrlSuffix;
}

} // namespace

class ConnectionPolicyTest : public QObject {
    Q_OBJECT

private slots:
    void validateProfile_data() {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("accessToken");
        QTest::addColumn<QString>("relayUrl");
        QTest::addColumn<QString>("routeId");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        const QString missingToken = ConnectionPolicy::MissingTokenMessage.toString();
        const QString badKey = ConnectionPolicy::BadChannelKeyMessage.toString();
        const QString badRoute = ConnectionPolicy::BadRouteIdMessage.toString();
        const QString id8 = u"Ab3dEf7h"_s;
        QTest::newRow("acceptable")
            << GoodBase << u"t"_s << GoodRelay << id8 << ValidKey << QString();
        QTest::newRow("blank token wins over every other fault")
            << u"http://example.com"_s << u" \t "_s << u"http://relay"_s << u"x"_s << u""_s
            << missingToken;
        QTest::newRow("no token") << GoodBase << QString() << QString() << QString() << QString()
                                  << missingToken;
        QTest::newRow("present but empty key")
            << GoodBase << u"t"_s << QString() << QString() << u""_s << badKey;
        QTest::newRow("31-byte key") << GoodBase << u"t"_s << QString() << QString()
                                     << Base64Url::Base64UrlEncode(QByteArray(31, 'k')) << badKey;
        QTest::newRow("no key") << GoodBase << u"t"_s << QString() << QString() << QString()
                                << QString();
        QTest::newRow("no address") << QString() << u"t"_s << u"  "_s << id8 << QString()
                                    << ConnectionPolicy::NoAddressMessage.toString();
        QTest::newRow("refused base address")
            << u"http://example.com:8080/x"_s << u"t"_s << QString() << QString() << QString()
            << RefusedBase(u"example.com:8080"_s);
        QTest::newRow("base address that does not parse")
            << u"nonsense here"_s << u"t"_s << QString() << QString() << QString()
            << RefusedBase(u"nonsense here"_s);
        QTest::newRow("credentials never shown")
            << u"https://me:secret@a.brvk.link/"_s << u"t"_s << QString() << QString() << QString()
            << RefusedBase(u"a.brvk.link"_s);
        QTest::newRow("base refused before relay")
            << u"https://example.com"_s << u"t"_s << u"http://x"_s << QString() << QString()
            << RefusedBase(u"example.com"_s);
        QTest::newRow("refused relay address")
            << GoodBase << u"t"_s << u"https://x.brvk.link/r"_s << id8 << QString()
            << RefusedRelay(u"x.brvk.link"_s);
        QTest::newRow("relay only, no route id")
            << QString() << u"t"_s << GoodRelay << u" "_s << QString() << QString();
        QTest::newRow("route id ignored without relay")
            << GoodBase << u"t"_s << QString() << u"not valid!"_s << QString() << QString();
        const auto routeRow = [&](const char* name, const QString& routeId, bool passes) {
            QTest::newRow(name) << QString() << u"t"_s << GoodRelay << routeId << QString()
                                << (passes ? QString() : badRoute);
        };
        routeRow("route id of 7", u"abcdefg"_s, false);
        routeRow("route id of 8", id8, true);
        routeRow("route id of 64", QString(64, u'Z'), true);
        routeRow("route id of 65", QString(65, u'9'), false);
        routeRow("route id and final line feed", id8 + u'\n', true);
        routeRow("route id and two line feeds", id8 + u"\n\n"_s, false);
        routeRow("route id and carriage return", id8 + u"\r\n"_s, false);
        routeRow("route id and space", id8 + u' ', false);
        routeRow("route id after line feed", u'\n' + id8, false);
        routeRow("route id with url characters", u"abc-def_gh"_s, false);
        routeRow("route id of Hangul", u"가나다라마바사아"_s, false);
        routeRow("route id of full-width digits",
                 u"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18"_s, false);
        routeRow("route id with a letter above z", u"abcdefg{"_s, false);
    }
    void validateProfile() {
        QFETCH(QString, baseUrl);
        QFETCH(QString, accessToken);
        QFETCH(QString, relayUrl);
        QFETCH(QString, routeId);
        QFETCH(QString, key);
        QFETCH(QString, message);
        const ConnectionProfile profile{.BaseUrl = baseUrl,
                                        .AccessToken = accessToken,
                                        .RelayUrl = relayUrl,
                                        .RouteId = routeId,
                                        .Key = key};
        const QString result = ConnectionPolicy::ValidateProfile(profile);
        QCOMPARE(result, message);
        QCOMPARE(result.isNull(), message.isNull());
    }

    void baseUrl_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        // The service over https.
        QTest::newRow("fixed service host") << u"https://brvk.link"_s << true;
        QTest::newRow("upper-case host") << u"https://BRVK.LINK/api"_s << true;
        QTest::newRow("one character longer than a suffix") << u"https://a.brvk.link"_s << true;
        QTest::newRow("second suffix, any port") << u"https://s1.brenvik.cloud:8443/x"_s << true;
        QTest::newRow("third suffix") << u"https://x.users.brenvik.net"_s << true;
        QTest::newRow("surrounding white space") << u"  https://a.brvk.link/ \n"_s << true;
        QTest::newRow("IDN host in its ASCII form") << u"https://ä.brvk.link"_s << true;
        QTest::newRow("IDN full-width dot maps to '.'") << u"https://a\uFF0Ebrvk.link"_s << true;
        QTest::newRow("suffix domain itself") << u"https://brenvik.cloud"_s << false;
        QTest::newRow("suffix domain itself, third") << u"https://users.brenvik.net"_s << false;
        QTest::newRow("no label boundary") << u"https://evilbrvk.link"_s << false;
        QTest::newRow("suffix inside a longer host") << u"https://a.brvk.link.example"_s << false;
        QTest::newRow("trailing dot") << u"https://a.brvk.link."_s << false;
        QTest::newRow("other host") << u"https://example.com"_s << false;
        QTest::newRow("https to a local IP") << u"https://192.168.1.20"_s << false;
        // Plain http only to a literal local or loopback address.
        QTest::newRow("http service host") << u"http://a.brvk.link"_s << false;
        QTest::newRow("http localhost") << u"http://localhost:8080"_s << false;
        QTest::newRow("http 192.168 with port") << u"http://192.168.1.20:5000/api"_s << true;
        QTest::newRow("http 192.168") << u"http://192.168.1.20"_s << true;
        QTest::newRow("http 10/8") << u"http://10.200.3.4"_s << true;
        QTest::newRow("http 127/8") << u"http://127.0.0.1:8080"_s << true;
        QTest::newRow("http 172.16") << u"http://172.16.0.1"_s << true;
        QTest::newRow("http 172.31") << u"http://172.31.255.255"_s << true;
        QTest::newRow("http 172.15") << u"http://172.15.0.1"_s << false;
        QTest::newRow("http 172.32") << u"http://172.32.0.1"_s << false;
        QTest::newRow("http 192.169") << u"http://192.169.0.1"_s << false;
        QTest::newRow("http link-local IPv4") << u"http://169.254.1.1"_s << false;
        QTest::newRow("http shared IPv4") << u"http://100.64.0.1"_s << false;
        QTest::newRow("http public IPv4") << u"http://8.8.8.8"_s << false;
        QTest::newRow("http short IPv4 form, contacted as 127.0.0.1") << u"http://127.1"_s << true;
        QTest::newRow("http IPv4 with trailing dot is a name") << u"http://10.0.0.1./"_s << false;
        QTest::newRow("http ::1") << u"http://[::1]:8080"_s << true;
        QTest::newRow("http unique local") << u"http://[fd12::1]"_s << true;
        QTest::newRow("http fc00::/7 lower half") << u"http://[fc00::5]"_s << true;
        QTest::newRow("http link-local IPv6") << u"http://[fe80::1]"_s << true;
        QTest::newRow("http link-local with zone") << u"http://[fe80::1%25eth0]/"_s << true;
        QTest::newRow("http febf::/16 still link-local") << u"http://[febf::1]"_s << true;
        QTest::newRow("http site-local fec0") << u"http://[fec0::1]"_s << false;
        QTest::newRow("http mapped local IPv4") << u"http://[::ffff:10.0.0.5]"_s << true;
        QTest::newRow("http mapped public IPv4") << u"http://[::ffff:8.8.8.8]"_s << false;
        QTest::newRow("http IPv4-compatible is not mapped") << u"http://[::10.0.0.5]"_s << false;
        QTest::newRow("http unspecified IPv6") << u"http://[::]"_s << false;
        QTest::newRow("http public IPv6") << u"http://[2001:db8::1]"_s << false;
        // Never user information, never another scheme, never without a host.
        QTest::newRow("user name") << u"https://user@a.brvk.link"_s << false;
        QTest::newRow("user and password") << u"https://u:pw@brvk.link"_s << false;
        QTest::newRow("user on local http") << u"http://u@192.168.1.1"_s << false;
        QTest::newRow("backslash before '@'") << u"https://evil.example\\@a.brvk.link"_s << false;
        QTest::newRow("percent-encoded dot in host") << u"https://a%2Ebrvk.link"_s << false;
        QTest::newRow("ftp") << u"ftp://a.brvk.link"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("no scheme") << u"a.brvk.link"_s << false;
        QTest::newRow("no host") << u"https:a.brvk.link"_s << false;
        QTest::newRow("empty authority") << u"https:///x"_s << false;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("blank") << u"  "_s << false;
    }
    void baseUrl() {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(ConnectionPolicy::IsAllowedBaseUrl(address), allowed);
    }

    void relayUrl_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("first relay host") << u"https://brvk.link"_s << true;
        QTest::newRow("second relay host with path") << u"https://relay.brenvik.cloud/r/"_s << true;
        QTest::newRow("upper case") << u"https://RELAY.Brenvik.Cloud"_s << true;
        QTest::newRow("any port") << u"https://brvk.link:8443"_s << true;
        QTest::newRow("subdomain of a relay host") << u"https://x.brvk.link"_s << false;
        QTest::newRow("subdomain of second host") << u"https://x.relay.brenvik.cloud"_s << false;
        QTest::newRow("http") << u"http://brvk.link"_s << false;
        QTest::newRow("user information") << u"https://r@brvk.link"_s << false;
        QTest::newRow("local IP") << u"https://192.168.1.1"_s << false;
        QTest::newRow("not an address") << u"relay"_s << false;
        QTest::newRow("null") << QString() << false;
    }
    void relayUrl() {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(ConnectionPolicy::IsAllowedRelayUrl(address), allowed);
    }

    void serverUrl_data() {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https, any host") << QUrl(u"https://example.com/x"_s) << true;
        QTest::newRow("http local") << QUrl(u"http://192.168.0.9:8080"_s) << true;
        QTest::newRow("http name") << QUrl(u"http://example.com"_s) << false;
        QTest::newRow("http local name") << QUrl(u"http://localhost"_s) << false;
        QTest::newRow("user information") << QUrl(u"https://u:p@example.com"_s) << false;
        QTest::newRow("relative") << QUrl(u"/api/status"_s) << false;
        QTest::newRow("other scheme") << QUrl(u"wss://example.com"_s) << false;
        QTest::newRow("invalid") << QUrl(u"https://a b"_s, QUrl::StrictMode) << false;
        QTest::newRow("no host, path only") << QUrl(u"https:brvk.link"_s) << false;
        QTest::newRow("no host, empty authority") << QUrl(u"https:///brvk.link"_s) << false;
        QTest::newRow("no host, doubled colon") << QUrl(u"https:://brvk.link"_s) << false;
        QTest::newRow("empty") << QUrl() << false;
    }
    void serverUrl() {
        QFETCH(QUrl, address);
        QFETCH(bool, allowed);
        QCOMPARE(ConnectionPolicy::IsAllowedServerUrl(address), allowed);
    }

    void hostOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default https port") << u"https://a.brvk.link:443/x"_s << u"a.brvk.link"_s;
        QTest::newRow("no port") << u"https://a.brvk.link/x?y#z"_s << u"a.brvk.link"_s;
        QTest::newRow("other port") << u"https://a.brvk.link:8443"_s << u"a.brvk.link:8443"_s;
        QTest::newRow("default http port") << u"http://10.0.0.2:80/"_s << u"10.0.0.2"_s;
        QTest::newRow("https port on http") << u"http://10.0.0.2:443/"_s << u"10.0.0.2:443"_s;
        QTest::newRow("user information dropped")
            << u"https://u:pw@h.example/x"_s << u"h.example"_s;
        QTest::newRow("IPv6 in brackets") << u"http://[::1]:8080/"_s << u"[::1]:8080"_s;
        QTest::newRow("upper case") << u"https://A.Example"_s << u"a.example"_s;
        QTest::newRow("not an address") << u"not an address"_s << u"not an address"_s;
        QTest::newRow("unparsed shows its host part only")
            << u"https://us er:pw@h x/p@q"_s << u"h x"_s;
        QTest::newRow("relative reference with credentials") << u"//user:pass@host/"_s << u"host"_s;
        QTest::newRow("no authority, credentials in the path")
            << u"https:user:pass@host"_s << u"host"_s;
        QTest::newRow("padded") << u" https://x.brvk.link \n"_s << u"x.brvk.link"_s;
        QTest::newRow("unparsed path") << u"https://x.brvk.link/a b"_s << u"x.brvk.link"_s;
        QTest::newRow("unparsed query and fragment")
            << u"https://x.brvk.link:8443?q={1}#f"_s << u"x.brvk.link:8443"_s;
        QTest::newRow("no host part") << u"/?q={1}"_s << u""_s;
        QTest::newRow("null") << QString() << QString();
    }
    void hostOf() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString host = ConnectionPolicy::HostOf(text);
        QCOMPARE(host, expected);
        QCOMPARE(host.isNull(), expected.isNull());
    }

    void tryParseServerUriResetsItsOutValue() {
        QUrl address(u"https://previous.example"_s);
        QVERIFY(!ConnectionPolicy::TryParseServerUri(u"https://u@a.example"_s, address));
        QVERIFY(address.isEmpty());
        QVERIFY(ConnectionPolicy::TryParseServerUri(u" https://a.example:8443/p \t"_s, address));
        QCOMPARE(address, QUrl(u"https://a.example:8443/p"_s));
    }
};

} // namespace Brenvik

QTEST_GUILESS_MAIN(Brenvik::ConnectionPolicyTest)
#include "ConnectionPolicyTest.moc"
