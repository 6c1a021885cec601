/*
 * Tables of addresses and messages for the rules behind the two kinds of web page. The start
 * page's decision depends on the address, the frame and the click; the map page's also on whether
 * the page has loaded and whether the view shows the service's origin. A map navigation to the
 * reserved host is cancelled and its query may come back as a message, the kind of text from which
 * PageMessage::OpenGroupId takes a group id. No web view is needed, as all three are called
 * directly with plain values.
 */
#include "controls/web/WebNavigation.h"

#include "controls/web/PageMessage.h"

#include <QTest>

using namespace Brenvik;
using namespace Qt::StringLiterals;
using Decision = WebNavigation::Decision;

// Needed for these types to serve as columns of test data and be fetched again by QFETCH.
Q_DECLARE_METATYPE(WebNavigation::Decision)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QUrl Server(u"https://brnvk.app"_s);

QUrl Url(const QString& text) {
    // Strict mode leaves a malformed address invalid where the default mode would try to correct
    // it, so a row tests the text as written.
    return QUrl(text, QUrl::StrictMode);
}

} // namespace

class WebNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void startPage_data();
    void startPage();
    void mapPage_data();
    void mapPage();
    void openGroupId_data();
    void openGroupId();
};

void WebNavigationTest::startPage_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("userClicked");
    QTest::addColumn<Decision>("decision");
    // Rows default to a click in the main frame, the only case here in which a foreign web address
    // is launched. The last two rows each turn one of these flags off.
    const auto row = [](const char* name, const QString& target, Decision decision,
                        bool mainFrame = true, bool userClicked = true) {
        QTest::newRow(name) << target << mainFrame << userClicked << decision;
    };
    row("no address", u""_s, Decision::Proceed);
    row("own page", u"https://brnvk.app/app/welcome.html?mode=dark"_s, Decision::Proceed);
    // The path is compared with case, unlike the host, which may be written as BRNVK.app.
    row("prefix in other case", u"https://brnvk.app/APP/welcome.html"_s, Decision::CancelAndLaunch);
    row("prefix without its slash", u"https://brnvk.app/app"_s, Decision::CancelAndLaunch);
    // The dot segments are resolved before the prefix is compared: /app/../admin means /admin,
    // which is outside /app/.
    row("dot segments leave the prefix", u"https://brnvk.app/app/../admin"_s,
        Decision::CancelAndLaunch);
    row("other path on the host", u"https://brnvk.app/blog/"_s, Decision::CancelAndLaunch);
    row("host in other case", u"https://BRNVK.app/app/x"_s, Decision::Proceed);
    row("other host over https", u"https://example.org/app/"_s, Decision::CancelAndLaunch);
    row("other host over http", u"http://example.org/"_s, Decision::CancelAndLaunch);
    row("http on the service host", u"http://brnvk.app/app/"_s, Decision::CancelAndLaunch);
    row("other port", u"https://brnvk.app:8443/app/"_s, Decision::CancelAndLaunch);
    // 443 is the default port of https, so this is the same origin as the address without a port,
    // while 8443 is another one.
    row("default port written", u"https://brnvk.app:443/app/"_s, Decision::Proceed);
    row("look-alike subdomain", u"https://brnvk.app.evil.example/app/"_s,
        Decision::CancelAndLaunch);
    // What stands before the @ is user information; the host is evil.example.
    row("user-info look-alike", u"https://brnvk.app@evil.example/app/"_s,
        Decision::CancelAndLaunch);
    row("about:blank", u"about:blank"_s, Decision::Proceed);
    row("data", u"data:text/html,<b>x</b>"_s, Decision::Proceed);
    row("blob", u"blob:https://brnvk.app/1234"_s, Decision::Proceed);
    // Schemes other than http and https are not handed to the launcher even after a click.
    row("file", u"file:///etc/passwd"_s, Decision::Cancel);
    row("intent", u"intent://scan/#Intent;scheme=zxing;end"_s, Decision::Cancel);
    row("javascript", u"javascript:alert(1)"_s, Decision::Cancel);
    row("foreign link in a subframe", u"https://example.org/"_s, Decision::Cancel, false);
    row("foreign redirect", u"https://example.org/"_s, Decision::Cancel, true, false);
}

void WebNavigationTest::startPage() {
    QFETCH(QString, target);
    QFETCH(bool, mainFrame);
    QFETCH(bool, userClicked);
    QFETCH(Decision, decision);
    QCOMPARE(WebNavigation::StartPage({Url(target), mainFrame, userClicked}, Server), decision);
}

void WebNavigationTest::mapPage_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("pageLoaded");
    QTest::addColumn<bool>("showsServiceOrigin");
    QTest::addColumn<Decision>("decision");
    QTest::addColumn<std::optional<QString>>("message");
    const std::optional<QString> none;
    // The group id holds a space and a plus sign to show how the query is decoded: in the escaped
    // form below, %20 becomes a space and the bare + stays a plus.
    const QString open = uR"({"type":"open","gid":"g 1+2"})"_s;
    const QString escaped = u"%7B%22type%22%3A%22open%22%2C%22gid%22%3A%22g%201+2%22%7D"_s;
    const auto row = [](const char* name, const QString& target, bool mainFrame, bool pageLoaded,
                        bool showsServiceOrigin, Decision decision,
                        const std::optional<QString>& message) {
        QTest::newRow(name) << target << mainFrame << pageLoaded << showsServiceOrigin << decision
                            << message;
    };
    const QString reserved = u"https://app.invalid/"_s;
    row("reserved host after load", reserved + u'?' + escaped, true, true, true, Decision::Cancel,
        open);
    // Messages are taken before the page has finished loading too.
    row("reserved host before load", reserved + u'?' + escaped, true, false, true, Decision::Cancel,
        open);
    // The first question mark starts the query and the second belongs to it, yet the message comes
    // back without it.
    row("reserved host, two question marks", reserved + u"??" + escaped, true, true, true,
        Decision::Cancel, open);
    // Percent decoding only, not form decoding: + stays as it is and %2B becomes +, so "a+b%2Bc"
    // gives "a+b+c".
    row("reserved host, plain query", reserved + u"?a+b%2Bc"_s, true, true, true, Decision::Cancel,
        u"a+b+c"_s);
    // An empty message is still a message and differs from none, which the next two rows expect.
    row("reserved host, no query", reserved, true, true, true, Decision::Cancel, u""_s);
    // The navigation is cancelled all the same, but a subframe cannot send a message, and neither
    // can a view that is off the service's origin.
    row("reserved host from a subframe", reserved + u'?' + escaped, false, true, true,
        Decision::Cancel, none);
    row("reserved host, view off the service", reserved + u'?' + escaped, true, true, false,
        Decision::Cancel, none);
    // The reserved host is recognised before the scheme is looked at; an intent address to another
    // host would carry no message.
    row("reserved host over another scheme", u"intent://app.invalid/?x"_s, true, true, true,
        Decision::Cancel, u"x"_s);
    row("no address", u""_s, true, true, true, Decision::Proceed, none);
    // Until the page has loaded, a foreign web address may proceed. After the load, such an
    // address in the main frame is cancelled and launched, as the rows further down show.
    row("foreign address before load", u"https://tiles.example/a.png"_s, true, false, true,
        Decision::Proceed, none);
    // The freedom before the load does not extend to file addresses.
    row("file before load", u"file:///etc/passwd"_s, true, false, true, Decision::Cancel, none);
    row("data after load", u"data:image/png;base64,AA=="_s, true, true, true, Decision::Proceed,
        none);
    row("service page after load", u"https://brnvk.app/groups/1"_s, true, true, true,
        Decision::Proceed, none);
    row("service host in other case", u"https://Brnvk.APP/app/map.html"_s, true, true, true,
        Decision::Proceed, none);
    row("foreign link after load", u"https://example.org/"_s, true, true, true,
        Decision::CancelAndLaunch, none);
    row("look-alike subdomain", u"https://brnvk.app.evil.example/"_s, true, true, true,
        Decision::CancelAndLaunch, none);
    row("user-info look-alike", u"https://brnvk.app@evil.example/"_s, true, true, true,
        Decision::CancelAndLaunch, none);
    row("foreign link in a subframe", u"https://example.org/"_s, false, true, true,
        Decision::Cancel, none);
}

void WebNavigationTest::mapPage() {
    QFETCH(QString, target);
    QFETCH(bool, mainFrame);
    QFETCH(bool, pageLoaded);
    QFETCH(bool, showsServiceOrigin);
    QFETCH(Decision, decision);
    QFETCH(std::optional<QString>, message);
    // The frame flag is passed for the click as well, so main frame rows count as clicked and
    // subframe rows as not clicked. No row covers a main frame navigation without a click.
    const WebNavigation::MapDecision result = WebNavigation::MapPage(
        {Url(target), mainFrame, mainFrame}, Server, pageLoaded, showsServiceOrigin);
    QCOMPARE(result.decision, decision);
    QCOMPARE(result.message, message);
}

void WebNavigationTest::openGroupId_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("id");
    const std::optional<QString> none;
    QTest::newRow("valid") << uR"({"type":"open","gid":"g-1"})"_s << std::optional(u"g-1"_s);
    QTest::newRow("valid, other members")
        << uR"({"x":1,"gid":"7","type":"open"})"_s << std::optional(u"7"_s);
    // The kind is compared with case, so "Open" is not "open".
    QTest::newRow("wrong kind") << uR"({"type":"Open","gid":"g-1"})"_s << none;
    QTest::newRow("kind not a string") << uR"({"type":1,"gid":"g-1"})"_s << none;
    QTest::newRow("no kind") << uR"({"gid":"g-1"})"_s << none;
    QTest::newRow("no id") << uR"({"type":"open"})"_s << none;
    // A number is not turned into text; the id has to be a JSON string.
    QTest::newRow("numeric id") << uR"({"type":"open","gid":12})"_s << none;
    QTest::newRow("null id") << uR"({"type":"open","gid":null})"_s << none;
    QTest::newRow("array root") << uR"([{"type":"open","gid":"g-1"}])"_s << none;
    QTest::newRow("string root") << uR"("open")"_s << none;
    QTest::newRow("not JSON") << u"open g-1"_s << none;
    QTest::newRow("empty") << u""_s << none;
    // Spaces after the object are valid JSON, so only the length can reject this text. MaxLength
    // spaces plus the object are certain to exceed the limit.
    const QString padding(PageMessage::MaxLength, u' ');
    QTest::newRow("too long") << uR"({"type":"open","gid":"g-1"})"_s + padding << none;
}

void WebNavigationTest::openGroupId() {
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, id);
    QCOMPARE(PageMessage::OpenGroupId(text), id);
}

QTEST_GUILESS_MAIN(WebNavigationTest)
#include "WebNavigationTest.moc"
