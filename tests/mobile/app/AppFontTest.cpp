#include "app/AppFont.h"

#include "app/App.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>
#include <memory>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// The app's texts, Korean, Latin or mixed, plain text items and controls alike, are drawn in its
// one family, so a mixed line sits on one baseline.
class AppFontTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<App> app_;

    std::unique_ptr<QQuickItem> Make(const QString& type, const QString& text) {
        QQmlComponent component(&app_->Engine());
        const QString source =
            u"import QtQuick\nimport QtQuick.Controls.Universal\n%1 { text: \"%2\" }\n"_s.arg(type,
                                                                                              text);
        component.setData(source.toUtf8(), QUrl(u"qrc:/AppFontTest.qml"_s));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(component.create()));
        if (!item)
            qWarning().noquote() << component.errorString();
        return item;
    }

    // The families whose glyphs the font engine picks for `text`, in order.
    static QStringList GlyphFamilies(const QString& text, const QFont& font) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun& run : layout.glyphRuns())
            families << run.rawFont().familyName();
        return families;
    }

private slots:
    void initTestCase() { app_ = std::make_unique<App>(ShellViewModel::Environment{}); }

    void oneFamilyOneBaseline_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("Korean") << u"Text"_s << u"망원동 주민센터"_s;
        QTest::newRow("Latin and digits") << u"Text"_s << u"10:00 ~ 13:00"_s;
        QTest::newRow("phone number") << u"Text"_s << u"02-2101-1037"_s;
        QTest::newRow("mixed") << u"Text"_s << u"마포구 월드컵로 212, 10:00 ~ 13:00"_s;
        QTest::newRow("control, Latin") << u"Label"_s << u"10:00 ~ 13:00"_s;
        QTest::newRow("control, mixed") << u"Label"_s << u"12월 14일 10:00"_s;
    }
    void oneFamilyOneBaseline() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        const std::unique_ptr<QQuickItem> korean = Make(type, u"망원동"_s);
        const std::unique_ptr<QQuickItem> item = Make(type, text);
        QVERIFY(korean && item);
        const QFont font = item->property("font").value<QFont>();
        QCOMPARE(QFontInfo(font).family(), AppFont::Family.toString());
        const QStringList families = GlyphFamilies(text, font);
        QVERIFY(!families.isEmpty());
        for (const QString& family : families)
            QCOMPARE(family, AppFont::Family.toString());
        QCOMPARE(item->baselineOffset(), korean->baselineOffset());
    }
};

QTEST_MAIN(AppFontTest)
#include "AppFontTest.moc"
