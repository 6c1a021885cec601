#pragma once

#include "records/GroupInfo.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <array>

// What the map view sends to the map page: script calls whose only data is JsonWriter output.
namespace Brenvik::MapBridge {

// Run after every successful load of the page; tells it that it runs inside the app.
inline constexpr QStringView SetUpScript = u"mapBridge.init('native');";
inline constexpr QStringView LabelsPrefix = u"mapBridge.texts(";
inline constexpr QStringView ConfigPrefix = u"mapBridge.skin(";
inline constexpr QStringView MarkersPrefix = u"mapBridge.places(";
inline constexpr QStringView CallSuffix = u")";
// The second argument asks the page to fit its view to the markers.
inline constexpr QStringView MarkersSuffix = u", true)";
static_assert(SetUpScript.size() == 25 && LabelsPrefix.size() == 16 && ConfigPrefix.size() == 15 &&
              MarkersPrefix.size() == 17 && CallSuffix.size() == 1 && MarkersSuffix.size() == 7);

inline constexpr QStringView FirstLabel = u"닫기";
inline constexpr QStringView SecondLabel = u"상세 정보 보기";
inline constexpr QStringView MainMarker = u"main";
inline constexpr QStringView SecondaryMarker = u"minor";
static_assert(FirstLabel.size() == 2 && SecondLabel.size() == 8 && MainMarker.size() == 4 &&
              SecondaryMarker.size() == 5);

// The palette's kind codes in the order the page expects: eight that GroupStyling styles (the
// sixth is its open-ended kind), then the map's own key for every other kind.
inline constexpr std::array<QStringView, 9> PaletteKinds{u"Outdoor", u"Festival", u"Shop",
                                                         u"Party",   u"Hobby",    u"Exhibition",
                                                         u"Local",   u"News",     u"Default"};
static_assert(PaletteKinds[5].size() == 10 && PaletteKinds[8].size() == 7);

struct MapLabelsPayload {
    QString FirstLabel;
    QString SecondLabel;
};

struct MapPaletteEntry {
    QString MainColor;
    QString AltColor;
};

struct MapConfigPayload {
    bool IsDark = false;
    QString SurfaceColor;
    QString FixedColorA;
    QString SecondaryTextColor;
    QString AccentColor;
    QString FixedColorB;
    // In PaletteKinds order.
    std::array<MapPaletteEntry, PaletteKinds.size()> Palette;
};

struct MapItemPart {
    QString PartLabel;
    QString PartValue;
    QString PartNote;
};

struct MapItemPayload {
    QString Id;
    double Latitude = 0;
    double Longitude = 0;
    QString MarkerKind;
    QString ColorKey;
    QString Title;
    QString Kind;
    QString GroupName;
    QString InfoLine;
    // Carries nothing; the page reads it as unset.
    bool FixedFlag = false;
    bool IsClosed = false;
    std::optional<MapItemPart> Attachment;
};

// The theme colours the configuration reads; an invalid colour stands for a missing resource.
struct ThemeColors {
    QColor Surface;
    QColor SecondaryText;
    QColor Accent;

    // The app theme's colours for a variant.
    [[nodiscard]] static ThemeColors FromTheme(bool dark);
};

// "#RRGGBB", upper case, alpha dropped; `fallback` when the colour is invalid.
[[nodiscard]] QString ColorText(const QColor& color, QStringView fallback);

[[nodiscard]] MapConfigPayload Config(bool dark, const ThemeColors& colors);
// None for a group without both coordinates, or with one that is not finite.
[[nodiscard]] std::optional<MapItemPayload> Marker(const GroupInfo& group);
[[nodiscard]] QString InfoLine(const GroupInfo& group);

[[nodiscard]] QString LabelsScript();
[[nodiscard]] QString ConfigScript(bool dark, const ThemeColors& colors);
[[nodiscard]] QString MarkersScript(const QList<Ref<GroupInfo>>& groups);

} // namespace Brenvik::MapBridge
