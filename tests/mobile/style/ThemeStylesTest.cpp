/*
 * Checks the theme's colours by key and as painted pixels, and the look and behaviour of the
 * styled controls. The application palette drives it all: UsePalette sets it, Theme takes its
 * variant from it, and the gallery repaints. initTestCase loads StyleGallery.qml once into view_,
 * and the tests share that window and find its items by object name. cleanup puts the light
 * palette back, so a test starts light even after one that stopped in the dark variant.
 */
#include "style/Theme.h"
#include "viewmodels/Command.h"
#include "viewmodels/QmlModule.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextOption>
#include <memory>

using Brenvik::Command;
using namespace Qt::StringLiterals;
using Brenvik::Theme;

namespace {

// The owner of a command that it allows or refuses, counting its runs.
class CommandOwner : public QObject {
public:
    // Setting this tells nobody; a test must raise the command's EnabledChanged afterwards, or a
    // bound button keeps its old state.
    bool allowed = true;
    int runs = 0;

    // Hands run_ to Command::Lazy as the place that keeps the command. Later calls must give the
    // same object, since the test raises EnabledChanged on what this returns and expects the
    // button made earlier to react.
    Command* RunCommand() {
        return Command::Lazy(run_, this, &CommandOwner::Run, &CommandOwner::CanRun);
    }

private:
    void Run() { ++runs; }
    bool CanRun() const { return allowed; }

    Command* run_ = nullptr;
};

// Moves window and text colour together, so that the palette is clearly dark (0x20 behind white)
// or clearly light (0xF0 behind black).
void UsePalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QGuiApplication::setPalette(palette);
}

// Takes the point in the item's own coordinates. Each call grabs the window anew, so polling
// macros such as QTRY_COMPARE see later frames. The scene point serves directly as an image pixel,
// which holds at a device pixel ratio of 1.
QColor PixelAt(QQuickView& view, QQuickItem* item, QPointF point) {
    const QPointF scene = item->mapToScene(point);
    return view.grabWindow().pixelColor(scene.toPoint());
}

} // namespace

class ThemeStylesTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQuickView> view_;

    // Searches the whole object tree under the gallery's root. A missing name ends the process
    // with a message, so callers use the result without a null check.
    QQuickItem* Item(const char* name) {
        auto* item = view_->rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item)
            qFatal("no item %s in the gallery", name);
        return item;
    }
    // Halfway across the item but only 4 below its top edge, not at half its height. dx shifts the
    // point sideways: -40 reads a place 40 to the left of the middle.
    QColor CentreOf(const char* name, qreal dx = 0) {
        QQuickItem* item = Item(name);
        return PixelAt(*view_, item, {item->width() / 2 + dx, 4});
    }

private slots:
    void initTestCase() {
        // The pattern matches any message that has text. QtTest drops this setting at the end of
        // each test function, so init sets it again, and this call covers the loading of the
        // gallery.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        UsePalette(false);
        view_ = std::make_unique<QQuickView>();
        Brenvik::PrepareQmlEngine(*view_->engine());
        // The engine is prepared first because a local file is loaded during this call; the status
        // is read right after it, without waiting.
        view_->setSource(
            QUrl::fromLocalFile(QStringLiteral(BRENVIK_FIXTURE_DIR "/StyleGallery.qml")));
        QVERIFY2(view_->status() == QQuickView::Ready,
                 qPrintable(view_->errors().value(0).toString()));
        view_->show();
        // Mouse moves and grabbed frames need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }
    void cleanup() { UsePalette(false); }

    void everyKeyInBothVariants_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");
        // Each entry becomes two rows, such as "SurfaceBrush light" with #FFFFFF and "SurfaceBrush
        // dark" with #1F2430. The first six keys differ between the variants; from PrimaryBrush
        // on, both columns are equal.
        const struct {
            const char* key;
            const char* light;
            const char* dark;
        } rows[] = {
            {"SurfaceBrush", "#FFFFFF", "#1F2430"},
            {"PageBackgroundBrush", "#F4F5F7", "#151922"},
            {"SecondaryTextBrush", "#5B6270", "#9CA3AF"},
            {"AccentSoftBrush", "#EEF2FF", "#252B45"},
            {"AccentBrush", "#4F46E5", "#A5B4FC"},
            {"WarningBrush", "#A04D08", "#FBBF24"},
            {"PrimaryBrush", "#4F46E5", "#4F46E5"},
            {"PrimaryHoverBrush", "#4338CA", "#4338CA"},
            {"PrimaryPressedBrush", "#3730A3", "#3730A3"},
            {"OnFillBrush", "#FFFFFF", "#FFFFFF"},
            {"BarBrush", "#111827", "#111827"},
            {"BlueButtonBrush", "#1D4ED8", "#1D4ED8"},
            {"BlueButtonPressedBrush", "#1E40AF", "#1E40AF"},
            {"MarkPinBrush", "#F59E0B", "#F59E0B"},
            {"DownvotedBrush", "#B91C1C", "#B91C1C"},
            {"NeutralBadgeBrush", "#475569", "#475569"},
            {"FormBadgeBrush", "#047857", "#047857"},
        };
        for (const auto& row : rows) {
            QTest::addRow("%s light", row.key)
                << QString::fromLatin1(row.key) << false << QColor(QString::fromLatin1(row.light));
            QTest::addRow("%s dark", row.key)
                << QString::fromLatin1(row.key) << true << QColor(QString::fromLatin1(row.dark));
        }
    }
    void everyKeyInBothVariants() {
        QFETCH(QString, key);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        UsePalette(dark);
        Theme& theme = Theme::Current();
        // Read straight after the palette change: the theme must have switched by the time
        // setPalette returns.
        QCOMPARE(theme.IsDark(), dark);
        QCOMPARE(theme.Lookup(key), expected);
        // The same key must also exist as a property of that name, with the same colour as the
        // lookup.
        QCOMPARE(theme.property(key.toLatin1().constData()).value<QColor>(), expected);
        QCOMPARE(theme.Lookup(key).alpha(), 255);
    }

    // The veils are see-through: only their alpha tells them apart.
    void translucentKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QColor>("expected");
        // fromRgba reads 0xAARRGGBB and keeps the alpha, which the QColor constructor from a QRgb
        // ignores. 0x1A is 26 of 255, about 10 percent, 0x33 is 20 percent and 0x99 is 60 percent.
        QTest::newRow("bar button") << u"BarButtonBrush"_s << QColor::fromRgba(0x00FFFFFF);
        QTest::newRow("bar button hovered")
            << u"BarButtonHoverBrush"_s << QColor::fromRgba(0x1AFFFFFF);
        QTest::newRow("bar button pressed")
            << u"BarButtonPressedBrush"_s << QColor::fromRgba(0x33FFFFFF);
        QTest::newRow("veil") << u"VeilBrush"_s << QColor::fromRgba(0x99000000);
        QTest::newRow("table line") << u"TableLineBrush"_s << QColor::fromRgba(0x66808080);
        QTest::newRow("table header") << u"TableHeaderBrush"_s << QColor::fromRgba(0x1A808080);
    }
    void translucentKeys() {
        QFETCH(QString, key);
        QFETCH(QColor, expected);
        // One expected value serves both variants: these colours must not change with the palette.
        for (bool dark : {false, true}) {
            UsePalette(dark);
            QCOMPARE(Theme::Current().Lookup(key).rgba(), expected.rgba());
            QCOMPARE(Theme::Current().property(key.toLatin1().constData()).value<QColor>().rgba(),
                     expected.rgba());
        }
    }

    void unknownKeyHasNoColour() {
        // Keys are matched by exact case. The first letter is the only difference from
        // SurfaceBrush, and the answer is an invalid colour instead of a near match.
        QVERIFY(!Theme::Current().Lookup(QStringLiteral("surfaceBrush")).isValid());
        QVERIFY(!Theme::KeyNamed(u"").has_value());
    }

    void liveSwitchRecoloursBackgroundAndCard() {
        // The test starts light, so only the two switches below may be counted.
        QSignalSpy changes(&Theme::Current(), &Theme::VariantChanged);
        // Waits for the first light frame. The background check after it needs no wait, as the
        // window already shows this variant.
        QTRY_COMPARE(CentreOf("card"), QColor(0xFFFFFF));
        QCOMPARE(PixelAt(*view_, view_->rootObject(), {400, 590}), QColor(0xF4F5F7));
        UsePalette(true);
        // The signal arrives while the palette is being set, so its count is read at once; the
        // pixels need a new frame and are polled.
        QCOMPARE(changes.size(), 1);
        QTRY_COMPARE(CentreOf("card"), QColor(0x1F2430));
        QCOMPARE(PixelAt(*view_, view_->rootObject(), {400, 590}), QColor(0x151922));
        UsePalette(false);
        QTRY_COMPARE(CentreOf("card"), QColor(0xFFFFFF));
        QCOMPARE(changes.size(), 2);
    }

    // The three fills are the same in both variants, so one set of colours serves both rounds.
    // Only the hover is made here, with a mouse move; no press is sent.
    void primaryButtonInItsThreeStates() {
        for (bool dark : {false, true}) {
            UsePalette(dark);
            QQuickItem* hovered = Item("primaryHovered");
            QTest::mouseMove(view_.get(), hovered->mapToScene({60, 18}).toPoint());
            // The hover reaches the item through event handling, so it is awaited before any
            // colour is read.
            QTRY_VERIFY(hovered->property("hovered").toBool());
            QTRY_COMPARE(CentreOf("primary", -40), QColor(0x4F46E5));
            QCOMPARE(CentreOf("primaryHovered", -40), QColor(0x4338CA));
            QCOMPARE(CentreOf("primaryPressed", -40), QColor(0x3730A3));
            for (const char* name : {"primary", "primaryHovered", "primaryPressed"})
                QCOMPARE(Item(name)->property("textColor").value<QColor>(), QColor(Qt::white));
        }
    }

    void checkedChipAndRadioChip() {
        for (bool dark : {false, true}) {
            UsePalette(dark);
            for (const char* name : {"chip", "radioChip"}) {
                QQuickItem* chip = Item(name);
                // Reads the fill 20 from the left edge at half height; the border is read
                // separately, from the bottom row of pixels.
                QTRY_COMPARE(PixelAt(*view_, chip, {20, chip->height() / 2}), QColor(0x4F46E5));
                const QColor border =
                    PixelAt(*view_, chip, {chip->width() / 2, chip->height() - 1});
                const QColor accent = Theme::ColorOf(Theme::Key::AccentBrush, dark);
                // Red and blue may each be off by up to 11. Light accent #4F46E5 has red 79, so 68
                // to 90 passes. In the dark variant the accent #A5B4FC has red 165, so a border
                // painted in the fill colour, red 79, fails there.
                QVERIFY2(qAbs(border.red() - accent.red()) < 12 &&
                             qAbs(border.blue() - accent.blue()) < 12,
                         qPrintable(border.name()));
                QCOMPARE(chip->property("leftPadding").toReal(), 12);
                QCOMPARE(chip->property("topPadding").toReal(), 6);
            }
        }
    }

    void badgeTextIsWhiteSmallSemiBoldAndPlain() {
        // The text is reached through the badge's contentItem property, and the font is read from
        // that item and not from the badge.
        auto* text = Item("badge")->property("contentItem").value<QQuickItem*>();
        QVERIFY(text);
        QCOMPARE(text->property("color").value<QColor>(), QColor(Qt::white));
        const QFont font = text->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), 11);
        QCOMPARE(font.weight(), QFont::DemiBold);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    }

    void mutedTextWraps() {
        QQuickItem* muted = Item("muted");
        // More than one line proves that the gallery's text really wraps at its width, which the
        // wrap mode alone would not show.
        QVERIFY(muted->property("lineCount").toInt() > 1);
        QCOMPARE(muted->property("color").value<QColor>(), QColor(0x5B6270));
        QCOMPARE(muted->property("font").value<QFont>().pixelSize(), 12);
    }

    // Server text goes into these; markup in it must show as it is.
    void textsArePlainByDefault_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("body") << u"body"_s << 15 << int(QFont::Normal) << true;
        QTest::newRow("title") << u"title"_s << 15 << int(QFont::DemiBold) << true;
        QTest::newRow("heading") << u"heading"_s << 20 << int(QFont::Bold) << true;
        QTest::newRow("muted") << u"muted"_s << 12 << int(QFont::Normal) << true;
        // A pixel size of -1 is what QFont reports when the size was not set in pixels, so the
        // last three rows check that the style leaves the pixel size unset.
        QTest::newRow("selectable") << u"selectable"_s << -1 << int(QFont::Normal) << true;
        QTest::newRow("mark") << u"mark"_s << -1 << int(QFont::Normal) << false;
        QTest::newRow("caption") << u"caption"_s << -1 << int(QFont::Normal) << false;
    }
    void textsArePlainByDefault() {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QFETCH(bool, wraps);
        QQuickItem* text = Item(name.toLatin1().constData());
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // The QML wrapMode numbers equal those of QTextOption, so the property can be compared as
        // an int.
        QCOMPARE(text->property("wrapMode").toInt(),
                 int(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap));
        const QFont font = text->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(int(font.weight()), weight);
    }

    void commandButtonFollowsItsCommand() {
        // Declared before the button, so that it is destroyed after it and the button's command
        // outlives the button.
        CommandOwner owner;
        QQmlComponent component(view_->engine());
        component.setData("import Brenvik.Mobile\nCommandButton { text: \"Run\" }", QUrl());
        // The command goes in as an initial property, so it is set before the component is
        // complete and no binding sees a button without one.
        std::unique_ptr<QQuickItem> button(
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(
                {{u"command"_s, QVariant::fromValue(owner.RunCommand())}})));
        QVERIFY2(button, qPrintable(component.errorString()));
        QVERIFY(button->isEnabled());
        // Raising the clicked signal runs its handlers without a window or a mouse. One raise must
        // give exactly one run.
        QVERIFY(QMetaObject::invokeMethod(button.get(), "clicked"));
        QCOMPARE(owner.runs, 1);
        // The flag alone changes nothing visible; EnabledChanged makes the button ask the command
        // again, in both directions.
        owner.allowed = false;
        owner.RunCommand()->EnabledChanged();
        QVERIFY(!button->isEnabled());
        owner.allowed = true;
        owner.RunCommand()->EnabledChanged();
        QVERIFY(button->isEnabled());
    }

    void plainListItemsSitEightApart() {
        QQuickItem* list = Item("plainList");
        auto* content = list->property("contentItem").value<QQuickItem*>();
        QList<qreal> tops;
        // The content item can hold children other than rows, so only those named "row" count.
        // Their order is not promised to follow their position, hence the sort.
        for (QQuickItem* child : content->childItems()) {
            if (child->objectName() == u"row")
                tops.append(child->y());
        }
        std::sort(tops.begin(), tops.end());
        // Tops 28 apart are a row 20 high plus the gap of 8.
        QCOMPARE(tops, (QList<qreal>{0, 28, 56}));
    }
};

QTEST_MAIN(ThemeStylesTest)
#include "ThemeStylesTest.moc"
