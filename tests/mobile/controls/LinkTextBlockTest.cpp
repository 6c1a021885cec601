#include "LinkTextTestSupport.h"
#include "app/Theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Brenvik::LinkTextController;
using Brenvik::Theme;

namespace {

const QString Headquarters = u"본사는 서울특별시 강남구 테헤란로 152에 있습니다."_s;
const QString HeadquartersLink = u"서울특별시 강남구 테헤란로 152"_s;
constexpr int HeadquartersStart = 4;

void UsePalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QGuiApplication::setPalette(palette);
}

} // namespace

class LinkTextBlockTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<LinkTextHost> m_host;
    LinkCommandOwner m_owner;

    LinkTextController* Controller() const { return m_host->Controller(); }
    void Click(QPointF point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&m_host->View(), button, {}, m_host->InView(point));
    }

private slots:
    void initTestCase() {
        UsePalette(false);
        m_host = std::make_unique<LinkTextHost>();
    }
    void init() {
        QTest::failOnWarning(QRegularExpression(u"."_s));
        m_owner.Received.clear();
        m_owner.Enabled = true;
        m_host->Block()->setProperty("linkCommand", QVariant::fromValue(m_owner.OpenCommand()));
        m_host->Show({});
        Controller()->PointerExited();
    }

    void runs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isLocationField");
        QTest::addColumn<QString>("runs");
        QTest::newRow("none") << QString() << false << u""_s;
        QTest::newRow("empty") << u""_s << false << u""_s;
        QTest::newRow("no link: one plain run")
            << u"링크 없는 글입니다."_s << false << u"링크 없는 글입니다."_s;
        QTest::newRow("link inside")
            << Headquarters << false << u"본사는 |[서울특별시 강남구 테헤란로 152]|에 있습니다."_s;
        QTest::newRow("link at start") << u"수원시 팔달구 중앙로 12 앞에서"_s << false
                                       << u"[수원시 팔달구 중앙로 12]| 앞에서"_s;
        QTest::newRow("link at end") << u"주소: 서울특별시 중구 세종대로 110"_s << false
                                     << u"주소: |[서울특별시 중구 세종대로 110]"_s;
        QTest::newRow("two links of a labelled line")
            << u"근무지: 판교, 여의도 및 강남역"_s << false
            << u"근무지: |[판교]|, |[여의도]| 및 |[강남역]"_s;
        QTest::newRow("location field")
            << u"판교, 우리 회사"_s << true << u"[판교]|, |[우리 회사]"_s;
        QTest::newRow("same text as free text")
            << u"판교, 우리 회사"_s << false << u"판교, 우리 회사"_s;
        QTest::newRow("flag with no text") << QString() << true << u""_s;
        QTest::newRow("after a CR LF pair")
            << u"첫 줄\r\n주소: 서울특별시 중구 세종대로 110"_s << false
            << u"첫 줄\n주소: |[서울특별시 중구 세종대로 110]"_s;
    }
    void runs() {
        QFETCH(QString, text);
        QFETCH(bool, isLocationField);
        QFETCH(QString, runs);
        m_host->Show(u"이전 글 서울특별시 중구 세종대로 110"_s, !isLocationField);
        m_host->Show(text, isLocationField);
        QCOMPARE(m_host->Runs(), runs);
        if (runs.contains(u'['))
            QCOMPARE(m_host->LinkColour(), Theme::Current().AccentBrush());
    }

    void hits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("onLink");
        const QString shortLine =
            u"주소: 서울 중구 세종대로 110\n다음 줄은 조금 더 길게 씁니다, 아주 길게."_s;
        const QString wrapped =
            u"이 글은 한 줄에 다 들어가지 않을 만큼 길게 씁니다. 찾아오실 곳은 서울 중구 세종대로 110"_s;
        QTest::newRow("first character") << Headquarters << u"first"_s << true;
        QTest::newRow("last character") << Headquarters << u"last"_s << true;
        QTest::newRow("at End, inside its rectangle") << Headquarters << u"end"_s << true;
        QTest::newRow("before the link") << Headquarters << u"before"_s << false;
        QTest::newRow("past the end of a short line") << shortLine << u"right of end"_s << false;
        QTest::newRow("empty part of a wrapped line") << wrapped << u"right of end"_s << false;
        QTest::newRow("below the text") << Headquarters << u"below"_s << false;
    }
    void hits() {
        QFETCH(QString, text);
        QFETCH(QString, where);
        QFETCH(bool, onLink);
        m_host->Show(text);
        QCOMPARE(Controller()->Links()->size() > 0, true);
        const Brenvik::DetectedLink& link = *Controller()->Links()->last();
        QPointF point;
        if (where == u"first")
            point = m_host->CentreOf(link.Start);
        else if (where == u"last")
            point = m_host->CentreOf(link.End() - 1);
        else if (where == u"end")
            point = m_host->CaretBefore(link.End()).center() - QPointF(1.5, 0);
        else if (where == u"before")
            point = m_host->CentreOf(link.Start - 2);
        else if (where == u"right of end")
            point = m_host->CaretBefore(link.End()).center() + QPointF(6, 0);
        else
            point = {20, m_host->Block()->height() + 30};
        if (where == u"right of end")
            QVERIFY(point.x() < m_host->Block()->width());
        const std::optional<Brenvik::DetectedLink> hit = Controller()->LinkAt(point);
        QCOMPARE(hit.has_value(), onLink);
        if (onLink)
            QCOMPARE(*hit, link);
    }

    // With several links, over lines and wrapped paragraphs, each link answers for its first and
    // last character and its End, and a character between two links for neither.
    void hitsEachOfSeveralLinks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isLocationField");
        const QString line =
            u"본사는 서울특별시 강남구 테헤란로 152에 있고, 지점은 서울 중구 세종대로 110입니다."_s;
        QTest::newRow("three on one line") << u"근무지: 판교, 여의도 및 강남역"_s << false;
        QTest::newRow("one character apart") << u"판교,여의도,강남역"_s << true;
        QTest::newRow("lines") << QStringList(12, line).join(u'\n') << false;
        QTest::newRow("one wrapped paragraph") << QStringList(12, line).join(u' ') << false;
    }
    void hitsEachOfSeveralLinks() {
        QFETCH(QString, text);
        QFETCH(bool, isLocationField);
        m_host->Show(text, isLocationField);
        const Brenvik::List<Brenvik::DetectedLink>& links = Controller()->Links();
        QVERIFY(links->size() >= 3);
        for (qsizetype n = 0; n < links->size(); ++n) {
            const Brenvik::DetectedLink& link = *links->at(n);
            const QPointF points[] = {m_host->CentreOf(link.Start),
                                      m_host->CentreOf(link.End() - 1),
                                      m_host->CaretBefore(link.End()).center() - QPointF(1.5, 0)};
            for (const QPointF point : points)
                QCOMPARE(Controller()->LinkAt(point), std::optional(link));
            if (n + 1 < links->size() && link.End() < links->at(n + 1)->Start)
                QCOMPARE(Controller()->LinkAt(m_host->CentreOf(link.End())), std::nullopt);
        }
    }

    void release_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("received");
        QTest::newRow("left") << u"left"_s << QStringList{HeadquartersLink};
        QTest::newRow("right") << u"right"_s << QStringList{};
        QTest::newRow("middle") << u"middle"_s << QStringList{};
        QTest::newRow("with a selection") << u"select"_s << QStringList{};
        QTest::newRow("refusing command") << u"refused"_s << QStringList{};
        QTest::newRow("beside the link") << u"beside"_s << QStringList{};
    }
    void release() {
        QFETCH(QString, how);
        QFETCH(QStringList, received);
        m_host->Show(Headquarters);
        const QPointF onLink = m_host->CentreOf(HeadquartersStart + 3);
        if (how == u"right") {
            Click(onLink, Qt::RightButton);
        } else if (how == u"middle") {
            Click(onLink, Qt::MiddleButton);
        } else if (how == u"select") {
            QQuickView& view = m_host->View();
            QTest::mousePress(&view, Qt::LeftButton, {}, m_host->InView(m_host->CentreOf(0)));
            QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(2)));
            QTest::mouseMove(&view, m_host->InView(onLink));
            QTest::mouseRelease(&view, Qt::LeftButton, {}, m_host->InView(onLink));
            QVERIFY(!m_host->Block()->property("selectedText").toString().isEmpty());
        } else if (how == u"refused") {
            m_owner.Enabled = false;
            Click(onLink);
        } else if (how == u"beside") {
            Click(m_host->CentreOf(1));
        } else {
            Click(onLink);
        }
        QCOMPARE(m_owner.Received, received);
    }

    void newCommandAloneKeepsRunsAndServesNextRelease() {
        m_host->Show(Headquarters);
        const QString runs = m_host->Runs();
        const Brenvik::List<Brenvik::DetectedLink> links = Controller()->Links();
        LinkCommandOwner other;
        m_host->Block()->setProperty("linkCommand", QVariant::fromValue(other.OpenCommand()));
        QCOMPARE(m_host->Runs(), runs);
        QVERIFY(Controller()->Links() == links);
        Click(m_host->CentreOf(HeadquartersStart));
        QCOMPARE(other.Received, QStringList{HeadquartersLink});
        QVERIFY(m_owner.Received.isEmpty());
    }

    void hover() {
        m_host->Show(u"근무지: 판교, 여의도 및 강남역"_s);
        QQuickView& view = m_host->View();
        QQuickItem* block = m_host->Block();
        const Qt::CursorShape resting = block->cursor().shape();
        QSignalSpy tips(Controller(), &LinkTextController::toolTipTextChanged);
        QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(5)));
        QTRY_COMPARE(Controller()->ToolTipText(), u"지도에서 검색: 판교"_s);
        QCOMPARE(block->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(6)));
        QTest::qWait(20);
        QCOMPARE(tips.size(), 1);
        QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(10)));
        QTRY_COMPARE(Controller()->ToolTipText(), u"지도에서 검색: 여의도"_s);
        QCOMPARE(tips.size(), 2);
        QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(1)));
        QTRY_COMPARE(Controller()->ToolTipText(), QString());
        QCOMPARE(block->cursor().shape(), resting);
        QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(2)));
        QTest::qWait(20);
        QCOMPARE(tips.size(), 3);
        QTest::mouseMove(&view, m_host->InView(m_host->CentreOf(16)));
        QTRY_COMPARE(Controller()->ToolTipText(), u"지도에서 검색: 강남역"_s);
        QTest::mouseMove(&view, QPoint(150, 390));
        QTRY_COMPARE(Controller()->ToolTipText(), QString());
        QVERIFY(!Controller()->HoveredLink().has_value());
        QCOMPARE(block->cursor().shape(), resting);
    }

    // A link's tooltip opens at the pointer, just below it.
    void toolTipOpensAtThePointer() {
        m_host->Show(u"근무지: 판교, 여의도 및 강남역"_s);
        const QPointF pointer = m_host->CentreOf(5);
        QTest::mouseMove(&m_host->View(), m_host->InView(pointer));
        QObject* tip = nullptr;
        for (QObject* child : m_host->Block()->findChildren<QObject*>())
            tip = child->inherits("QQuickToolTip") ? child : tip;
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("opened").toBool());
        auto* content = tip->property("contentItem").value<QQuickItem*>();
        const QPointF shown = content->mapToItem(m_host->Block(), QPointF());
        // The pointer moved to whole pixels of the view.
        QVERIFY(qAbs(shown.x() - tip->property("leftPadding").toReal() - pointer.x()) < 1);
        QVERIFY(shown.y() > pointer.y());
        QTest::mouseMove(&m_host->View(), QPoint(150, 390));
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    void exitClearsHoveredLink() {
        m_host->Show(Headquarters);
        Controller()->PointerMoved(m_host->CentreOf(HeadquartersStart));
        QVERIFY(Controller()->HoveredLink().has_value());
        Controller()->PointerExited();
        QVERIFY(!Controller()->HoveredLink().has_value());
        QCOMPARE(Controller()->ToolTipText(), QString());
        QCOMPARE(m_host->Block()->cursor().shape(), Qt::IBeamCursor);
    }

    void rebuildForgetsHoveredLink() {
        m_host->Show(Headquarters);
        Controller()->PointerMoved(m_host->CentreOf(HeadquartersStart));
        QVERIFY(Controller()->HoveredLink().has_value());
        m_host->Show(Headquarters, true);
        QVERIFY(!Controller()->HoveredLink().has_value());
    }

    void themeSwitchRecoloursLinks() {
        m_host->Show(Headquarters);
        QCOMPARE(m_host->LinkColour(), Theme::ColorOf(Theme::Key::AccentBrush, false));
        UsePalette(true);
        QCOMPARE(m_host->LinkColour(), Theme::ColorOf(Theme::Key::AccentBrush, true));
        QCOMPARE(m_host->Runs(), u"본사는 |[서울특별시 강남구 테헤란로 152]|에 있습니다."_s);
        UsePalette(false);
        QCOMPARE(m_host->LinkColour(), Theme::ColorOf(Theme::Key::AccentBrush, false));
    }

    void showsTextNeverAsMarkup() {
        const QString text = u"<b>굵게</b> &lt; <img src=\"http://127.0.0.1:9/x.png\">"_s;
        m_host->Show(text);
        QCOMPARE(m_host->Document()->toPlainText(), text);
        QCOMPARE(m_host->Runs(), text);
    }
};

QTEST_MAIN(LinkTextBlockTest)
#include "LinkTextBlockTest.moc"
