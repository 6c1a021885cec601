/*
 * Drives the update notice screen and checks the texts it shows and the address its button passes
 * on. Each case builds a view model with Notice, gives it to a ScreenHost and finds items by name.
 * The launcher set in init appends to opened_, which the click cases then compare. In each case
 * the view model is declared before the host, so it outlives the screen that uses it.
 */
#include "mobile/views/ScreenHost.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/UpdateNoticeViewModel.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace Brenvik;

namespace {

// Only the message and the address vary; 1.4.0 stays below the minimum 2.0.0 in every case.
std::unique_ptr<UpdateNoticeViewModel> Notice(const QString& message, const QString& download) {
    UpdateManifest manifest;
    manifest.MinimumVersion = u"2.0.0"_s;
    manifest.LatestVersion = u"2.1.0"_s;
    manifest.Message = message;
    manifest.DownloadUrl = download;
    return std::make_unique<UpdateNoticeViewModel>(manifest, u"1.4.0"_s);
}

} // namespace

class UpdateNoticeViewTest : public QObject {
    Q_OBJECT

private:
    QList<QUrl> opened_;

private slots:
    void init() {
        // The pattern matches any warning that has text, so a QML binding error fails the case. Qt
        // drops such patterns after each test function, so init sets it again.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        opened_.clear();
        ExternalAddress::SetLauncher([this](const QUrl& address) { opened_.append(address); });
    }
    // The launcher captures this test object, so it is replaced before the object goes.
    void cleanupTestCase() { ExternalAddress::SetLauncher({}); }

    void showsTheNoticeAsPlainText() {
        const QString message =
            u"<b>긴급</b> &lt; <img src=\"http://127.0.0.1:9/x.png\"> 업데이트"_s;
        const auto page = Notice(message, u"https://example.org/app.apk"_s);
        ScreenHost host(page.get());
        QQuickItem* shown = host.Item("message");
        QCOMPARE(shown->property("text").toString(), message);
        // The text property returns its source even under a rich format, so the format needs its
        // own check.
        QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(host.Item("version")->property("text").toString(), page->BodyText());
        QVERIFY(host.Item("picture")->isVisible());
        QCOMPARE(host.Item("picture")->width(), 72.0);
    }

    void longMessageWrapsInsideTheCard() {
        const auto page = Notice(u"이 버전은 오래되어 더 이상 쓸 수 없습니다. 새 버전을 내려받아 "
                                 u"설치해 주세요. 설치 뒤에는 다시 연결하면 됩니다."_s,
                                 {});
        ScreenHost host(page.get());
        QQuickItem* shown = host.Item("message");
        // The message holds no line break, so more than one line means that it wrapped.
        QVERIFY(shown->property("lineCount").toInt() > 1);
        QVERIFY(shown->width() <= host.Screen()->width() - 32);
    }

    void buttonOpensOnlyAnHttpsDownload_data() {
        QTest::addColumn<QString>("download");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << u"https://example.org/app.apk"_s << true;
        QTest::newRow("none") << QString() << false;
        // Empty but not null, unlike the row above.
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("relative") << u"/download/app.apk"_s << false;
        // The space in the host makes the address invalid although its scheme is https.
        QTest::newRow("malformed") << u"https://exa mple.org/"_s << false;
        QTest::newRow("plain http") << u"http://example.org/app.apk"_s << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    }
    void buttonOpensOnlyAnHttpsDownload() {
        QFETCH(QString, download);
        QFETCH(bool, opens);
        const auto page = Notice(u"업데이트해 주세요."_s, download);
        ScreenHost host(page.get());
        host.Click("open");
        // Comparing the whole list also fails a click that opens the address twice.
        QCOMPARE(opened_, opens ? QList<QUrl>{QUrl(download)} : QList<QUrl>{});
    }

    void anotherNoticeReplacesTextsAndAddress() {
        const auto first = Notice(u"첫 안내"_s, u"https://example.org/one.apk"_s);
        const auto second = Notice(u"둘째 안내"_s, u"https://example.org/two.apk"_s);
        ScreenHost host(first.get());
        // The view model is swapped on a live screen, so texts and address must follow the new
        // one. A button that kept the first address would open one.apk.
        host.Screen()->setProperty("vm", QVariant::fromValue(second.get()));
        QCOMPARE(host.Item("message")->property("text").toString(), u"둘째 안내"_s);
        host.Click("open");
        QCOMPARE(opened_, QList<QUrl>{QUrl(u"https://example.org/two.apk"_s)});
    }
};

QTEST_MAIN(UpdateNoticeViewTest)
#include "UpdateNoticeViewTest.moc"
