#include "style/Theme.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>
#include <array>

namespace Brenvik {
namespace {

struct Entry {
    QStringView name;
    QRgb light;
    QRgb dark;
};

// In the order of Theme::Key; from PrimaryBrush on, one colour in both variants.
constexpr std::array<Entry, 23> Entries{{
    {u"SurfaceBrush", 0xFFFFFFFF, 0xFF1F2430},
    {u"PageBackgroundBrush", 0xFFF4F5F7, 0xFF151922},
    {u"SecondaryTextBrush", 0xFF5B6270, 0xFF9CA3AF},
    {u"AccentSoftBrush", 0xFFEEF2FF, 0xFF252B45},
    {u"AccentBrush", 0xFF4F46E5, 0xFFA5B4FC},
    {u"WarningBrush", 0xFFA04D08, 0xFFFBBF24},
    {u"PrimaryBrush", 0xFF4F46E5, 0xFF4F46E5},
    {u"PrimaryHoverBrush", 0xFF4338CA, 0xFF4338CA},
    {u"PrimaryPressedBrush", 0xFF3730A3, 0xFF3730A3},
    // Text and marks on a filled shape: a button, a badge, the top bar, a selection.
    {u"OnFillBrush", 0xFFFFFFFF, 0xFFFFFFFF},
    // The top bar and the veils its buttons show under the pointer and while pressed.
    {u"BarBrush", 0xFF111827, 0xFF111827},
    {u"BarButtonBrush", 0x00FFFFFF, 0x00FFFFFF},
    {u"BarButtonHoverBrush", 0x1AFFFFFF, 0x1AFFFFFF},
    {u"BarButtonPressedBrush", 0x33FFFFFF, 0x33FFFFFF},
    // The veil under the update prompt, and the update's blue button.
    {u"VeilBrush", 0x99000000, 0x99000000},
    {u"BlueButtonBrush", 0xFF1D4ED8, 0xFF1D4ED8},
    {u"BlueButtonPressedBrush", 0xFF1E40AF, 0xFF1E40AF},
    // The pin of the app's picture.
    {u"MarkPinBrush", 0xFFF59E0B, 0xFFF59E0B},
    // Grey over either background: the lines and the header row of document tables.
    {u"TableLineBrush", 0x66808080, 0x66808080},
    {u"TableHeaderBrush", 0x1A808080, 0x1A808080},
    // Badges of fixed colour: downvoted, neutral (a mark, a subtitle), has a form.
    {u"DownvotedBrush", 0xFFB91C1C, 0xFFB91C1C},
    {u"NeutralBadgeBrush", 0xFF475569, 0xFF475569},
    {u"FormBadgeBrush", 0xFF047857, 0xFF047857},
}};
static_assert(Entries.size() == std::size_t(Theme::Key::FormBadgeBrush) + 1);

bool PaletteIsDark() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    return window.lightness() < text.lightness();
}

} // namespace

Theme::Theme() {
    dark_ = PaletteIsDark();
    qApp->installEventFilter(this);
}

Theme& Theme::Current() {
    static QPointer<Theme> instance;
    if (!instance) {
        instance = new Theme;
        instance->setParent(qApp);
    }
    return *instance;
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    Theme* theme = &Current();
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

QColor Theme::ColorOf(Key key, bool dark) {
    const Entry& entry = Entries.at(static_cast<std::size_t>(key));
    return QColor::fromRgba(dark ? entry.dark : entry.light);
}

std::optional<Theme::Key> Theme::KeyNamed(QStringView name) {
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (Entries[i].name == name)
            return static_cast<Key>(i);
    }
    return std::nullopt;
}

QColor Theme::Lookup(const QString& name) const {
    const std::optional<Key> key = KeyNamed(name);
    return key ? Color(*key) : QColor();
}

bool Theme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        FollowPalette();
    return QObject::eventFilter(watched, event);
}

void Theme::FollowPalette() {
    const bool dark = PaletteIsDark();
    if (dark == dark_)
        return;
    dark_ = dark;
    emit VariantChanged();
}

} // namespace Brenvik
