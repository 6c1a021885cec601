/*
 * Tests a LinkTextBlock in a shown window: which parts of a text become links, which points hit
 * one, what mouse releases and hovering do, and how links follow the palette. One LinkTextHost
 * serves the whole class, and init resets command, text and hover before each test or data row.
 * Tests set a text with Show, turn character positions into points with CentreOf or CaretBefore,
 * then ask the controller directly or send mouse events to the view. Outcomes are read back as
 * runs, hits, tooltip texts and the queries a LinkCommandOwner recorded.
 */
#include "mobile/controls/LinkTextTestSupport.h"
#include "style/Theme.h"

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
// The three syllables before the address take positions 0 to 2 and the space takes 3, so the
// address starts at 4. Keep it in step with Headquarters.
constexpr int HeadquartersStart = 4;

// The palette belongs to the whole application, so a test that turns it dark has to turn it back.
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
    std::unique_ptr<LinkTextHost> host_;
    LinkCommandOwner owner_;

    LinkTextController* Controller() const { return host_->Controller(); }
    // Takes block coordinates, as CentreOf returns them. Press and release land on the same pixel,
    // so a click selects no text.
    void Click(QPointF point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&host_->View(), button, {}, host_->InView(point));
    }

private slots:
    void initTestCase() {
        // Set before the host exists, so that its QML loads under light colours whatever the
        // platform supplies.
        UsePalette(false);
        host_ = std::make_unique<LinkTextHost>();
    }
    void init() {
        // The pattern matches any non-empty warning, such as a QML binding error. Qt Test drops it
        // after each test function, so it has to be set here and not once in initTestCase.
        QTest::failOnWarning(QRegularExpression(u"."_s));
        owner_.Received.clear();
        owner_.Enabled = true;
        // A test may have installed the command of a local owner, so the shared one is put back
        // before the next click.
        host_->Block()->setProperty("linkCommand", QVariant::fromValue(owner_.OpenCommand()));
        host_->Show({});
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
        // The pair becomes one line break in the document, so later positions shift by one: the
        // address starts at 9 in the source text but at 8 in the document. A link placed by source
        // positions would be underlined one character too late.
        QTest::newRow("after a CR LF pair")
            << u"첫 줄\r\n주소: 서울특별시 중구 세종대로 110"_s << false
            << u"첫 줄\n주소: |[서울특별시 중구 세종대로 110]"_s;
    }
    void runs() {
        QFETCH(QString, text);
        QFETCH(bool, isLocationField);
        QFETCH(QString, runs);
        // Another text with the opposite flag comes first, so both properties really change and a
        // link left over from the old text would show in the comparison.
        host_->Show(u"이전 글 서울특별시 중구 세종대로 110"_s, !isLocationField);
        host_->Show(text, isLocationField);
        QCOMPARE(host_->Runs(), runs);
        if (runs.contains(u'['))
            QCOMPARE(host_->LinkColour(), Theme::Current().AccentBrush());
    }

    void hits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("onLink");
        // The address ends its line before the right edge, which leaves empty space beside it for
        // the "right of end" point.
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
        host_->Show(text);
        // Calling last() needs at least one link, so a text without a detected address stops here.
        QCOMPARE(Controller()->Links()->size() > 0, true);
        const Brenvik::DetectedLink& link = *Controller()->Links()->last();
        QPointF point;
        // End is the position just past the link, so its last character is End - 1. The "end"
        // point lies 1.5 pixels left of the middle of the caret at End: still over the last
        // character, but closer to End than to End - 1. For Headquarters, Start - 2 is position 2,
        // the syllable before the space.
        if (where == u"first")
            point = host_->CentreOf(link.Start);
        else if (where == u"last")
            point = host_->CentreOf(link.End() - 1);
        else if (where == u"end")
            point = host_->CaretBefore(link.End()).center() - QPointF(1.5, 0);
        else if (where == u"before")
            point = host_->CentreOf(link.Start - 2);
        else if (where == u"right of end")
            point = host_->CaretBefore(link.End()).center() + QPointF(6, 0);
        else
            point = {20, host_->Block()->height() + 30};
        // The point must stay within the block's width; otherwise the miss would come from leaving
        // the block and not from the empty part of the line.
        if (where == u"right of end")
            QVERIFY(point.x() < host_->Block()->width());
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
        // The first link covers 0 and 1, so its End is 2, the comma, and the next link starts at
        // 3. This is the narrowest gap that the test still probes.
        QTest::newRow("one character apart") << u"판교,여의도,강남역"_s << true;
        QTest::newRow("lines") << QStringList(12, line).join(u'\n') << false;
        QTest::newRow("one wrapped paragraph") << QStringList(12, line).join(u' ') << false;
    }
    void hitsEachOfSeveralLinks() {
        QFETCH(QString, text);
        QFETCH(bool, isLocationField);
        host_->Show(text, isLocationField);
        const Brenvik::List<Brenvik::DetectedLink>& links = Controller()->Links();
        QVERIFY(links->size() >= 3);
        for (qsizetype n = 0; n < links->size(); ++n) {
            const Brenvik::DetectedLink& link = *links->at(n);
            const QPointF points[] = {host_->CentreOf(link.Start), host_->CentreOf(link.End() - 1),
                                      host_->CaretBefore(link.End()).center() - QPointF(1.5, 0)};
            for (const QPointF point : points)
                QCOMPARE(Controller()->LinkAt(point), std::optional(link));
            // The character at End is plain text only if the next link starts later, so links that
            // touch are not probed; nor is the position after the last link.
            if (n + 1 < links->size() && link.End() < links->at(n + 1)->Start)
                QCOMPARE(Controller()->LinkAt(host_->CentreOf(link.End())), std::nullopt);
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
        host_->Show(Headquarters);
        const QPointF onLink = host_->CentreOf(HeadquartersStart + 3);
        if (how == u"right") {
            Click(onLink, Qt::RightButton);
        } else if (how == u"middle") {
            Click(onLink, Qt::MiddleButton);
        } else if (how == u"select") {
            QQuickView& view = host_->View();
            // The button goes down on the first character and comes up on the link. The check on
            // selectedText proves that the drag selected something, so the empty result is not due
            // to a drag that failed.
            QTest::mousePress(&view, Qt::LeftButton, {}, host_->InView(host_->CentreOf(0)));
            QTest::mouseMove(&view, host_->InView(host_->CentreOf(2)));
            QTest::mouseMove(&view, host_->InView(onLink));
            QTest::mouseRelease(&view, Qt::LeftButton, {}, host_->InView(onLink));
            QVERIFY(!host_->Block()->property("selectedText").toString().isEmpty());
        } else if (how == u"refused") {
            // CanOpen returns this flag, so the click is the same as in the "left" row and only
            // the command's answer differs.
            owner_.Enabled = false;
            Click(onLink);
        } else if (how == u"beside") {
            Click(host_->CentreOf(1));
        } else {
            Click(onLink);
        }
        QCOMPARE(owner_.Received, received);
    }

    void newCommandAloneKeepsRunsAndServesNextRelease() {
        host_->Show(Headquarters);
        const QString runs = host_->Runs();
        // Taken before the command changes, to show that a new command alone alters neither the
        // formats nor the links.
        const Brenvik::List<Brenvik::DetectedLink> links = Controller()->Links();
        LinkCommandOwner other;
        host_->Block()->setProperty("linkCommand", QVariant::fromValue(other.OpenCommand()));
        QCOMPARE(host_->Runs(), runs);
        QVERIFY(Controller()->Links() == links);
        Click(host_->CentreOf(HeadquartersStart));
        QCOMPARE(other.Received, QStringList{HeadquartersLink});
        QVERIFY(owner_.Received.isEmpty());
    }

    // In this text the links cover positions 5 to 6, 9 to 11 and 15 to 17. The spy counts changes
    // of the tooltip text, so a move within one link or within plain text must add nothing.
    void hover() {
        host_->Show(u"근무지: 판교, 여의도 및 강남역"_s);
        QQuickView& view = host_->View();
        QQuickItem* block = host_->Block();
        const Qt::CursorShape resting = block->cursor().shape();
        QSignalSpy tips(Controller(), &LinkTextController::toolTipTextChanged);
        QTest::mouseMove(&view, host_->InView(host_->CentreOf(5)));
        QTRY_COMPARE(Controller()->ToolTipText(), u"지도에서 검색: 판교"_s);
        QCOMPARE(block->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(&view, host_->InView(host_->CentreOf(6)));
        // No change is expected here, so there is no value to wait for; the pause gives an
        // unwanted signal time to arrive before the count is read.
        QTest::qWait(20);
        QCOMPARE(tips.size(), 1);
        QTest::mouseMove(&view, host_->InView(host_->CentreOf(10)));
        QTRY_COMPARE(Controller()->ToolTipText(), u"지도에서 검색: 여의도"_s);
        QCOMPARE(tips.size(), 2);
        QTest::mouseMove(&view, host_->InView(host_->CentreOf(1)));
        QTRY_COMPARE(Controller()->ToolTipText(), QString());
        QCOMPARE(block->cursor().shape(), resting);
        QTest::mouseMove(&view, host_->InView(host_->CentreOf(2)));
        QTest::qWait(20);
        QCOMPARE(tips.size(), 3);
        QTest::mouseMove(&view, host_->InView(host_->CentreOf(16)));
        QTRY_COMPARE(Controller()->ToolTipText(), u"지도에서 검색: 강남역"_s);
        // Here the pointer goes from a link straight to a point off the text, which has to clear
        // the link, the tooltip and the cursor just as plain text does.
        QTest::mouseMove(&view, QPoint(150, 390));
        QTRY_COMPARE(Controller()->ToolTipText(), QString());
        QVERIFY(!Controller()->HoveredLink().has_value());
        QCOMPARE(block->cursor().shape(), resting);
    }

    // A link's tooltip opens at the pointer, just below it.
    void toolTipOpensAtThePointer() {
        host_->Show(u"근무지: 판교, 여의도 및 강남역"_s);
        const QPointF pointer = host_->CentreOf(5);
        QTest::mouseMove(&host_->View(), host_->InView(pointer));
        QObject* tip = nullptr;
        // The tooltip is found by class name because QQuickToolTip is not in Qt's public C++ API.
        // If several match, the last one is used.
        for (QObject* child : host_->Block()->findChildren<QObject*>())
            tip = child->inherits("QQuickToolTip") ? child : tip;
        QVERIFY(tip);
        QTRY_VERIFY(tip->property("opened").toBool());
        auto* content = tip->property("contentItem").value<QQuickItem*>();
        // The content item sits inside the popup's padding, so the left padding is taken off below
        // to get the popup's own edge.
        const QPointF shown = content->mapToItem(host_->Block(), QPointF());
        // The pointer moved to whole pixels of the view.
        QVERIFY(qAbs(shown.x() - tip->property("leftPadding").toReal() - pointer.x()) < 1);
        QVERIFY(shown.y() > pointer.y());
        QTest::mouseMove(&host_->View(), QPoint(150, 390));
        QTRY_VERIFY(!tip->property("visible").toBool());
    }

    void exitClearsHoveredLink() {
        host_->Show(Headquarters);
        // Calling the controller directly, in block coordinates, needs no event delivery, so its
        // state can be read at once.
        Controller()->PointerMoved(host_->CentreOf(HeadquartersStart));
        QVERIFY(Controller()->HoveredLink().has_value());
        Controller()->PointerExited();
        QVERIFY(!Controller()->HoveredLink().has_value());
        QCOMPARE(Controller()->ToolTipText(), QString());
        QCOMPARE(host_->Block()->cursor().shape(), Qt::IBeamCursor);
    }

    void rebuildForgetsHoveredLink() {
        host_->Show(Headquarters);
        Controller()->PointerMoved(host_->CentreOf(HeadquartersStart));
        QVERIFY(Controller()->HoveredLink().has_value());
        // The text is the same and only the flag differs, so the flag alone has to cause a rebuild
        // that drops the hovered link, although the pointer has not moved.
        host_->Show(Headquarters, true);
        QVERIFY(!Controller()->HoveredLink().has_value());
    }

    void themeSwitchRecoloursLinks() {
        host_->Show(Headquarters);
        QCOMPARE(host_->LinkColour(), Theme::ColorOf(Theme::Key::AccentBrush, false));
        UsePalette(true);
        // Read without waiting and without another Show, so the links must have their new colour
        // by the time the palette call returns.
        QCOMPARE(host_->LinkColour(), Theme::ColorOf(Theme::Key::AccentBrush, true));
        QCOMPARE(host_->Runs(), u"본사는 |[서울특별시 강남구 테헤란로 152]|에 있습니다."_s);
        UsePalette(false);
        QCOMPARE(host_->LinkColour(), Theme::ColorOf(Theme::Key::AccentBrush, false));
    }

    void showsTextNeverAsMarkup() {
        // Read as rich text, the tags would vanish and the entity would turn into a less-than
        // sign, so getting the source back unchanged proves plain display.
        const QString text = u"<b>굵게</b> &lt; <img src=\"http://127.0.0.1:9/x.png\">"_s;
        host_->Show(text);
        QCOMPARE(host_->Document()->toPlainText(), text);
        QCOMPARE(host_->Runs(), text);
    }
};

QTEST_MAIN(LinkTextBlockTest)
#include "LinkTextBlockTest.moc"
