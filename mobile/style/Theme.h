#pragma once

#include <QColor>
#include <QObject>
#include <QStringView>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace Brenvik {

// The app's named colours in their light and dark variants. The variant follows the platform:
// Qt 6.4 has no colour-scheme query, so the application palette decides (a dark window colour
// means dark), read again whenever the palette or the platform theme changes. Screens bind the
// keys by name; code looks a colour up by key for the variant in force.
class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool IsDark READ IsDark NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor SurfaceBrush READ SurfaceBrush NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor PageBackgroundBrush READ PageBackgroundBrush NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor SecondaryTextBrush READ SecondaryTextBrush NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor AccentSoftBrush READ AccentSoftBrush NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor AccentBrush READ AccentBrush NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor WarningBrush READ WarningBrush NOTIFY VariantChanged FINAL)
    Q_PROPERTY(QColor PrimaryBrush READ PrimaryBrush CONSTANT FINAL)
    Q_PROPERTY(QColor PrimaryHoverBrush READ PrimaryHoverBrush CONSTANT FINAL)
    Q_PROPERTY(QColor PrimaryPressedBrush READ PrimaryPressedBrush CONSTANT FINAL)
    Q_PROPERTY(QColor OnFillBrush READ OnFillBrush CONSTANT FINAL)
    Q_PROPERTY(QColor BarBrush READ BarBrush CONSTANT FINAL)
    Q_PROPERTY(QColor BarButtonBrush READ BarButtonBrush CONSTANT FINAL)
    Q_PROPERTY(QColor BarButtonHoverBrush READ BarButtonHoverBrush CONSTANT FINAL)
    Q_PROPERTY(QColor BarButtonPressedBrush READ BarButtonPressedBrush CONSTANT FINAL)
    Q_PROPERTY(QColor VeilBrush READ VeilBrush CONSTANT FINAL)
    Q_PROPERTY(QColor BlueButtonBrush READ BlueButtonBrush CONSTANT FINAL)
    Q_PROPERTY(QColor BlueButtonPressedBrush READ BlueButtonPressedBrush CONSTANT FINAL)
    Q_PROPERTY(QColor MarkPinBrush READ MarkPinBrush CONSTANT FINAL)
    Q_PROPERTY(QColor TableLineBrush READ TableLineBrush CONSTANT FINAL)
    Q_PROPERTY(QColor TableHeaderBrush READ TableHeaderBrush CONSTANT FINAL)
    Q_PROPERTY(QColor DownvotedBrush READ DownvotedBrush CONSTANT FINAL)
    Q_PROPERTY(QColor NeutralBadgeBrush READ NeutralBadgeBrush CONSTANT FINAL)
    Q_PROPERTY(QColor FormBadgeBrush READ FormBadgeBrush CONSTANT FINAL)

public:
    enum class Key {
        SurfaceBrush,
        PageBackgroundBrush,
        SecondaryTextBrush,
        AccentSoftBrush,
        AccentBrush,
        WarningBrush,
        PrimaryBrush,
        PrimaryHoverBrush,
        PrimaryPressedBrush,
        OnFillBrush,
        BarBrush,
        BarButtonBrush,
        BarButtonHoverBrush,
        BarButtonPressedBrush,
        VeilBrush,
        BlueButtonBrush,
        BlueButtonPressedBrush,
        MarkPinBrush,
        TableLineBrush,
        TableHeaderBrush,
        DownvotedBrush,
        NeutralBadgeBrush,
        FormBadgeBrush,
    };

    // The one instance of the process, made on first use and owned by the application object;
    // QML gets the same object.
    static Theme& Current();
    static Theme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The colour of a key in the given variant; independent of any instance.
    [[nodiscard]] static QColor ColorOf(Key key, bool dark);
    // The key of a name ("AccentBrush"), or none.
    [[nodiscard]] static std::optional<Key> KeyNamed(QStringView name);

    [[nodiscard]] bool IsDark() const { return dark_; }
    [[nodiscard]] QColor Color(Key key) const { return ColorOf(key, dark_); }
    // The colour of a key name for the variant in force; an invalid colour for an unknown name.
    Q_INVOKABLE QColor Lookup(const QString& name) const;

    QColor SurfaceBrush() const { return Color(Key::SurfaceBrush); }
    QColor PageBackgroundBrush() const { return Color(Key::PageBackgroundBrush); }
    QColor SecondaryTextBrush() const { return Color(Key::SecondaryTextBrush); }
    QColor AccentSoftBrush() const { return Color(Key::AccentSoftBrush); }
    QColor AccentBrush() const { return Color(Key::AccentBrush); }
    QColor WarningBrush() const { return Color(Key::WarningBrush); }
    QColor PrimaryBrush() const { return Color(Key::PrimaryBrush); }
    QColor PrimaryHoverBrush() const { return Color(Key::PrimaryHoverBrush); }
    QColor PrimaryPressedBrush() const { return Color(Key::PrimaryPressedBrush); }
    QColor OnFillBrush() const { return Color(Key::OnFillBrush); }
    QColor BarBrush() const { return Color(Key::BarBrush); }
    QColor BarButtonBrush() const { return Color(Key::BarButtonBrush); }
    QColor BarButtonHoverBrush() const { return Color(Key::BarButtonHoverBrush); }
    QColor BarButtonPressedBrush() const { return Color(Key::BarButtonPressedBrush); }
    QColor VeilBrush() const { return Color(Key::VeilBrush); }
    QColor BlueButtonBrush() const { return Color(Key::BlueButtonBrush); }
    QColor BlueButtonPressedBrush() const { return Color(Key::BlueButtonPressedBrush); }
    QColor MarkPinBrush() const { return Color(Key::MarkPinBrush); }
    QColor TableLineBrush() const { return Color(Key::TableLineBrush); }
    QColor TableHeaderBrush() const { return Color(Key::TableHeaderBrush); }
    QColor DownvotedBrush() const { return Color(Key::DownvotedBrush); }
    QColor NeutralBadgeBrush() const { return Color(Key::NeutralBadgeBrush); }
    QColor FormBadgeBrush() const { return Color(Key::FormBadgeBrush); }

signals:
    void VariantChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Theme();
    void FollowPalette();

    bool dark_ = false;
};

} // namespace Brenvik
