/*
 * Turns labels, theme colours and groups into the script texts that drive the map page. The script
 * functions build payload structs, stream them as JSON through the Write overloads, and let Call
 * put the result between a fixed prefix and suffix. Building and writing stay apart: Config and
 * Marker settle the fallbacks and omissions, while the Write overloads spell out what they are
 * given. Nothing is remembered between calls, so the caller decides when and in what order the
 * scripts run.
 */
#include "controls/web/MapBridge.h"

#include "style/Theme.h"
#include "viewmodels/GroupStyling.h"
#include "viewmodels/SharedTexts.h"

#include "json/JsonWriter.h"
#include <cmath>

namespace Brenvik::MapBridge {
namespace {

// Per palette key: light alternative, dark main, dark alternative. The light main colour is the
// colour GroupStyling gives the kind (for the map's own key, the colour of an unknown kind).
struct PaletteColors {
    QStringView lightAlt;
    QStringView darkMain;
    QStringView darkAlt;
};
// Rows match PaletteKinds by index alone: the third row serves "Shop". Reordering one list without
// the other miscolours kinds, and a missing row still compiles, leaving empty colours at the end.
constexpr std::array<PaletteColors, PaletteKinds.size()> PaletteTable{{
    {u"#B2DFDB", u"#4DB6AC", u"#00695C"},
    {u"#F8BBD0", u"#F06292", u"#880E4F"},
    {u"#FFE0B2", u"#FFB74D", u"#E65100"},
    {u"#E1BEE7", u"#BA68C8", u"#4A148C"},
    {u"#D7CCC8", u"#A1887F", u"#3E2723"},
    {u"#C8E6C9", u"#81C784", u"#1B5E20"},
    {u"#F8BBD0", u"#F48FB1", u"#AD1457"},
    {u"#FFCCBC", u"#FF8A65", u"#BF360C"},
    {u"#E0E0E0", u"#BDBDBD", u"#424242"},
}};

// Per theme: the marker outline and the marker label colour.
constexpr QStringView LightFixedColorA = u"#FFFFFF";
constexpr QStringView LightFixedColorB = u"#111827";
constexpr QStringView DarkFixedColorA = u"#0B0E14";
constexpr QStringView DarkFixedColorB = u"#F3F4F6";

QString FallbackOf(Theme::Key key, bool dark) {
    return ColorText(Theme::ColorOf(key, dark), u"#000000");
}

// A valid passed colour wins, then the theme's own, then black. The empty fallback is never used
// here, because validity was tested just before.
QString ColorOrFallback(const QColor& color, Theme::Key key, bool dark) {
    return color.isValid() ? ColorText(color, {}) : FallbackOf(key, dark);
}

// Null texts are written as null, never left out.
void WriteText(JsonWriter& json, std::string_view name, const QString& text) {
    json.Name(name);
    // Null and empty differ here: only a null text becomes JSON null, an empty one stays a string.
    if (text.isNull())
        json.Null();
    else
        json.String(text);
}

void WriteBool(JsonWriter& json, std::string_view name, bool value) {
    json.Name(name);
    json.Bool(value);
}

void Write(JsonWriter& json, const MapLabelsPayload& labels) {
    json.BeginObject();
    WriteText(json, R"("firstLabel":)", labels.FirstLabel);
    WriteText(json, R"("secondLabel":)", labels.SecondLabel);
    json.EndObject();
}

void Write(JsonWriter& json, const MapConfigPayload& config) {
    json.BeginObject();
    WriteBool(json, R"("isDark":)", config.IsDark);
    WriteText(json, R"("surfaceColor":)", config.SurfaceColor);
    WriteText(json, R"("fixedColorA":)", config.FixedColorA);
    WriteText(json, R"("secondaryTextColor":)", config.SecondaryTextColor);
    WriteText(json, R"("accentColor":)", config.AccentColor);
    WriteText(json, R"("fixedColorB":)", config.FixedColorB);
    json.Name(R"("palette":)");
    json.BeginObject();
    for (std::size_t i = 0; i < PaletteKinds.size(); ++i) {
        // Key takes the bare kind text, unlike Name, whose literals already hold the quotes and
        // the colon.
        json.Key(PaletteKinds[i]);
        json.BeginObject();
        WriteText(json, R"("mainColor":)", config.Palette[i].MainColor);
        WriteText(json, R"("altColor":)", config.Palette[i].AltColor);
        json.EndObject();
    }
    json.EndObject();
    json.EndObject();
}

void Write(JsonWriter& json, const MapItemPayload& item) {
    json.BeginObject();
    WriteText(json, R"("id":)", item.Id);
    json.Name(R"("latitude":)");
    json.Double(item.Latitude);
    json.Name(R"("longitude":)");
    json.Double(item.Longitude);
    WriteText(json, R"("markerKind":)", item.MarkerKind);
    WriteText(json, R"("colorKey":)", item.ColorKey);
    WriteText(json, R"("title":)", item.Title);
    WriteText(json, R"("kind":)", item.Kind);
    WriteText(json, R"("groupName":)", item.GroupName);
    WriteText(json, R"("infoLine":)", item.InfoLine);
    WriteBool(json, R"("fixedFlag":)", item.FixedFlag);
    WriteBool(json, R"("isClosed":)", item.IsClosed);
    json.Name(R"("attachment":)");
    if (item.Attachment) {
        json.BeginObject();
        WriteText(json, R"("partLabel":)", item.Attachment->PartLabel);
        WriteText(json, R"("partValue":)", item.Attachment->PartValue);
        WriteText(json, R"("partNote":)", item.Attachment->PartNote);
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();
}

// The writer's output is ASCII: every non-ASCII code unit is a \u escape.
QString Call(QStringView prefix, JsonWriter& json, QStringView suffix) {
    return prefix + QString::fromLatin1(json.Take()) + suffix;
}

} // namespace

ThemeColors ThemeColors::FromTheme(bool dark) {
    // Positional: the order must follow the fields Surface, SecondaryText, Accent. All three are
    // colours, so a swap would compile.
    return {Theme::ColorOf(Theme::Key::SurfaceBrush, dark),
            Theme::ColorOf(Theme::Key::SecondaryTextBrush, dark),
            Theme::ColorOf(Theme::Key::AccentBrush, dark)};
}

QString ColorText(const QColor& color, QStringView fallback) {
    if (!color.isValid())
        return fallback.toString();
    // name() gives lower-case digits; for red 77, green 182, blue 172 at any alpha the result is
    // "#4DB6AC", the spelling the palette table uses.
    return color.name(QColor::HexRgb).toUpper();
}

MapConfigPayload Config(bool dark, const ThemeColors& colors) {
    MapConfigPayload config;
    config.IsDark = dark;
    config.SurfaceColor = ColorOrFallback(colors.Surface, Theme::Key::SurfaceBrush, dark);
    config.FixedColorA = (dark ? DarkFixedColorA : LightFixedColorA).toString();
    config.SecondaryTextColor =
        ColorOrFallback(colors.SecondaryText, Theme::Key::SecondaryTextBrush, dark);
    config.AccentColor = ColorOrFallback(colors.Accent, Theme::Key::AccentBrush, dark);
    config.FixedColorB = (dark ? DarkFixedColorB : LightFixedColorB).toString();
    for (std::size_t i = 0; i < PaletteKinds.size(); ++i) {
        // Dark takes both colours from the table, light only the alternative. For "Shop", dark
        // gives #FFB74D with #E65100, while light pairs the GroupStyling colour with #FFE0B2. An
        // invalid GroupStyling colour ends as a null text, and so as JSON null.
        const PaletteColors& entry = PaletteTable[i];
        config.Palette[i] =
            dark ? MapPaletteEntry{entry.darkMain.toString(), entry.darkAlt.toString()}
                 : MapPaletteEntry{
                       ColorText(GroupStyling::BrushForKind(PaletteKinds[i].toString()), {}),
                       entry.lightAlt.toString()};
    }
    return config;
}

QString InfoLine(const GroupInfo& group) {
    // SecondaryInfo replaces PrimaryInfo rather than joining it, and the choice turns on null: an
    // empty SecondaryInfo still hides PrimaryInfo.
    const QString& details = group.SecondaryInfo.isNull() ? group.PrimaryInfo : group.SecondaryInfo;
    return SharedTexts::JoinParts({GroupStyling::ProgressText(group), group.SizeInfo, details});
}

std::optional<MapItemPayload> Marker(const GroupInfo& group) {
    // Presence is tested first because the finiteness tests dereference the optionals. JSON has no
    // number form for NaN or infinity, so such a group cannot be written as a marker.
    if (!group.Latitude || !group.Longitude || !std::isfinite(*group.Latitude) ||
        !std::isfinite(*group.Longitude))
        return std::nullopt;
    MapItemPayload item;
    item.Id = group.Id;
    item.Latitude = *group.Latitude;
    item.Longitude = *group.Longitude;
    item.MarkerKind = (group.IsAlternateMarker ? SecondaryMarker : MainMarker).toString();
    // MetaText4 goes before Region, and only null passes the choice on: an empty MetaText4 still
    // wins.
    item.ColorKey = !group.MetaText4.isNull() ? group.MetaText4
                    : !group.Region.isNull()  ? group.Region
                                              : QStringLiteral("");
    item.Title = group.Title;
    item.Kind = group.Kind;
    item.GroupName = group.GroupName;
    item.InfoLine = InfoLine(group);
    item.IsClosed = group.IsMarked;
    // ExtraValue alone decides: a label or note without it is dropped. A null label is passed on
    // as null, whereas a null note is replaced.
    if (!group.ExtraValue.isNull())
        item.Attachment =
            MapItemPart{group.ExtraLabel, group.ExtraValue,
                        group.ExtraNote.isNull() ? QStringLiteral("") : group.ExtraNote};
    return item;
}

QString LabelsScript() {
    JsonWriter json;
    Write(json, MapLabelsPayload{FirstLabel.toString(), SecondLabel.toString()});
    return Call(LabelsPrefix, json, CallSuffix);
}

QString ConfigScript(bool dark, const ThemeColors& colors) {
    JsonWriter json;
    Write(json, Config(dark, colors));
    return Call(ConfigPrefix, json, CallSuffix);
}

QString MarkersScript(const QList<Ref<GroupInfo>>& groups) {
    JsonWriter json;
    json.BeginArray();
    for (const Ref<GroupInfo>& group : groups) {
        // A null element of the reply is no group, and so no marker.
        if (!group)
            continue;
        // Groups without a usable position are skipped silently, so the array can be shorter than
        // the list. With none left the page still gets a call, with an empty array.
        if (const std::optional<MapItemPayload> item = Marker(*group))
            Write(json, *item);
    }
    json.EndArray();
    return Call(MarkersPrefix, json, MarkersSuffix);
}

} // namespace Brenvik::MapBridge
