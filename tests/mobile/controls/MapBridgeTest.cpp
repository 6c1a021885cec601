/*
 * Checks the scripts that MapBridge generates by running them, not just by comparing text.
 * RunOnPage evaluates a script in a fresh JavaScript engine against a recording mapBridge object
 * and returns the one call it made, whose arguments the tests then read as Qt values. Labels,
 * configuration and markers are covered this way, and the palette is also compared with the badge
 * colours of GroupStyling. Most marker tests start from Group, which fills in a plain group, and
 * change the fields they are about.
 */
#include "controls/web/MapBridge.h"

#include "style/Theme.h"
#include "viewmodels/GroupStyling.h"

#include <QJSEngine>
#include <QTest>
#include <limits>

using namespace Brenvik;
using namespace Qt::StringLiterals;

namespace {

// One call the script made on a recording page object: its name and arguments.
struct Call {
    QString name;
    QVariantList args;
};

// Runs a script against a page object that records every call; fails the test unless the script
// runs without error and makes exactly one call.
Call RunOnPage(const QString& script) {
    QJSEngine engine;
    // Each stub pushes its name followed by its arguments as one array. A script that calls
    // another function on mapBridge raises a TypeError, which the error check below reports.
    engine.evaluate(uR"(var calls = [];
        function recorder(name) { return function () {
            calls.push([name].concat(Array.prototype.slice.call(arguments))); }; }
        var mapBridge = { init: recorder("init"), texts: recorder("texts"),
                          skin: recorder("skin"), places: recorder("places") };)"_s);
    const QJSValue result = engine.evaluate(script);
    if (result.isError()) {
        // qFail records the failure but does not leave the function, so an empty Call is returned.
        // Callers read arguments with value(0), which copes with an empty list.
        QTest::qFail(qPrintable(result.toString()), __FILE__, __LINE__);
        return {};
    }
    const QVariantList calls = engine.globalObject().property(u"calls"_s).toVariant().toList();
    if (calls.size() != 1) {
        QTest::qFail("not exactly one call", __FILE__, __LINE__);
        return {};
    }
    // The recorded entry looks like ["texts", {...}]: taking off the first element leaves just the
    // arguments.
    QVariantList call = calls.front().toList();
    const QString name = call.takeFirst().toString();
    return {name, call};
}

GroupInfo Group(QString id, std::optional<double> latitude, std::optional<double> longitude) {
    GroupInfo group;
    group.Id = std::move(id);
    group.Kind = u"Shop"_s;
    group.GroupName = u"모임"_s;
    group.Title = u"제목"_s;
    group.Url = u"https://example.test/g"_s;
    group.Latitude = latitude;
    group.Longitude = longitude;
    return group;
}

// The group needs both coordinates, since one without them yields no marker and fails here.
QVariantMap OnlyMarker(const GroupInfo& group) {
    const Call call = RunOnPage(MapBridge::MarkersScript({group}));
    const QVariantList markers = call.args.value(0).toList();
    if (markers.size() != 1)
        QTest::qFail("not exactly one marker", __FILE__, __LINE__);
    return markers.value(0).toMap();
}

} // namespace

// Allows GroupInfo as a column type in marker_data. The macro has to stand in the global
// namespace, so it comes after the anonymous one is closed.
Q_DECLARE_METATYPE(GroupInfo)

class MapBridgeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a test with its rows by name, so a slot and its _data slot have to be renamed
    // together.
    void labelsCall();
    void configCall_data();
    void configCall();
    void colorText_data();
    void colorText();
    void lightPaletteIsGroupStyling();
    void paletteKeys_data();
    void paletteKeys();
    void markersCall_selectsGroupsWithBothCoordinates();
    void marker_data();
    void marker();
    void infoLine_data();
    void infoLine();
    void hostileTitles_data();
    void hostileTitles();
};

void MapBridgeTest::labelsCall() {
    const QString script = MapBridge::LabelsScript();
    // The prefix and suffix are checked on the raw text; running the script then shows that what
    // lies between them is a valid argument.
    QVERIFY(script.startsWith(MapBridge::LabelsPrefix));
    QVERIFY(script.endsWith(MapBridge::CallSuffix));
    const Call call = RunOnPage(script);
    QCOMPARE(call.name, u"texts"_s);
    const QVariantMap labels = call.args.value(0).toMap();
    QCOMPARE(labels.value(u"firstLabel"_s).toString(), MapBridge::FirstLabel.toString());
    QCOMPARE(labels.value(u"secondLabel"_s).toString(), MapBridge::SecondLabel.toString());
}

void MapBridgeTest::configCall_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("surfaceMissing");
    QTest::newRow("light") << false << false;
    QTest::newRow("dark") << true << false;
    QTest::newRow("light, surface missing") << false << true;
    QTest::newRow("dark, surface missing") << true << true;
}

void MapBridgeTest::configCall() {
    QFETCH(bool, dark);
    QFETCH(bool, surfaceMissing);
    // Three different colours, so that two swapped roles would show up in the comparisons below.
    MapBridge::ThemeColors colors{QColor(0x12, 0x34, 0x56), QColor(0xAB, 0xCD, 0xEF),
                                  QColor(0x01, 0x02, 0x03)};
    if (surfaceMissing)
        colors.Surface = QColor();
    const Call call = RunOnPage(MapBridge::ConfigScript(dark, colors));
    QCOMPARE(call.name, u"skin"_s);
    QCOMPARE(call.args.size(), 1);
    const QVariantMap config = call.args.value(0).toMap();
    QCOMPARE(config.value(u"isDark"_s).toBool(), dark);
    // An invalid surface colour is replaced by the theme's own, chosen by the same dark flag.
    // QColor names use lower case, while the script writes upper case.
    const QString surface = surfaceMissing
                                ? Theme::ColorOf(Theme::Key::SurfaceBrush, dark).name().toUpper()
                                : u"#123456"_s;
    QCOMPARE(config.value(u"surfaceColor"_s).toString(), surface);
    QCOMPARE(config.value(u"secondaryTextColor"_s).toString(), u"#ABCDEF"_s);
    QCOMPARE(config.value(u"accentColor"_s).toString(), u"#010203"_s);
    // Seven characters are a '#' and six hex digits.
    QVERIFY(config.value(u"fixedColorA"_s).toString().size() == 7);
    QVERIFY(config.value(u"fixedColorB"_s).toString().size() == 7);
    QVERIFY(surfaceMissing || dark ||
            config.value(u"surfaceColor"_s) != Theme::ColorOf(Theme::Key::SurfaceBrush, true));

    // The palette's keys in order, each with two colour texts.
    const QString json = MapBridge::ConfigScript(dark, colors);
    qsizetype from = json.indexOf(u"\"palette\":");
    for (QStringView kind : MapBridge::PaletteKinds) {
        const qsizetype at = json.indexOf(u'"' + kind.toString() + u"\":", from);
        QVERIFY2(at > from, qPrintable(kind.toString()));
        from = at;
        const QVariantMap entry = config.value(u"palette"_s).toMap().value(kind.toString()).toMap();
        QCOMPARE(entry.value(u"mainColor"_s).toString().size(), 7);
        QCOMPARE(entry.value(u"altColor"_s).toString().size(), 7);
    }
    // The loop looks up known kinds only, so the count is what catches an extra entry.
    QCOMPARE(config.value(u"palette"_s).toMap().size(), 9);
}

void MapBridgeTest::colorText_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("opaque") << QColor(0x4f, 0x46, 0xe5) << u"#4F46E5"_s;
    QTest::newRow("alpha dropped") << QColor(0x10, 0x20, 0x30, 0x40) << u"#102030"_s;
    QTest::newRow("invalid gives fallback") << QColor() << u"#ABCDEF"_s;
}

void MapBridgeTest::colorText() {
    QFETCH(QColor, color);
    QFETCH(QString, text);
    // The same fallback is passed for each row, so the rows with a valid colour also show that it
    // is then ignored.
    QCOMPARE(MapBridge::ColorText(color, u"#ABCDEF"), text);
}

void MapBridgeTest::lightPaletteIsGroupStyling() {
    const MapBridge::MapConfigPayload light =
        MapBridge::Config(false, MapBridge::ThemeColors::FromTheme(false));
    // Stops one short of the end: the last entry is the map's own and has no group kind to compare
    // with, as the checks after the loop confirm.
    for (std::size_t i = 0; i + 1 < MapBridge::PaletteKinds.size(); ++i) {
        const QString kind = MapBridge::PaletteKinds[i].toString();
        QVERIFY2(std::find(GroupStyling::KindCodes.begin(), GroupStyling::KindCodes.end(), kind) !=
                     GroupStyling::KindCodes.end(),
                 qPrintable(kind));
        QCOMPARE(QColor::fromString(light.Palette[i].MainColor), GroupStyling::BrushForKind(kind));
    }
    QCOMPARE(MapBridge::PaletteKinds[5], GroupStyling::OpenEndedKind);
    const QString mapOnly = MapBridge::PaletteKinds[8].toString();
    QVERIFY(std::find(GroupStyling::KindCodes.begin(), GroupStyling::KindCodes.end(), mapOnly) ==
            GroupStyling::KindCodes.end());
}

void MapBridgeTest::paletteKeys_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("keyed"); // false: the page draws it in the map's own default entry
    // Rows come from KindCodes itself, so a kind added there is tested at once. It counts as keyed
    // unless it is also put in the list below, and then needs a palette entry in its badge colour.
    for (const QStringView kind : GroupStyling::KindCodes) {
        const bool keyed =
            !QList<QStringView>{u"Art", u"Info", u"Kids", u"Games", u"Market"}.contains(kind);
        QTest::newRow(qPrintable(kind.toString())) << kind.toString() << keyed;
    }
}

// A marker takes the palette entry of its kind: eight of the group kinds have one, in the colour
// that the kind's badge has; the others fall back to the map's own entry.
void MapBridgeTest::paletteKeys() {
    QFETCH(QString, kind);
    QFETCH(bool, keyed);
    // Reads the palette as the page receives it, after a trip through the script, whereas
    // lightPaletteIsGroupStyling reads the Config result directly.
    const QVariantMap palette =
        RunOnPage(MapBridge::ConfigScript(false, MapBridge::ThemeColors::FromTheme(false)))
            .args.value(0)
            .toMap()
            .value(u"palette"_s)
            .toMap();
    QCOMPARE(palette.contains(kind), keyed);
    if (keyed)
        QCOMPARE(QColor::fromString(palette.value(kind).toMap().value(u"mainColor"_s).toString()),
                 GroupStyling::BrushForKind(kind));
}

void MapBridgeTest::markersCall_selectsGroupsWithBothCoordinates() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // One group for each way of lacking a coordinate: longitude, latitude, or both.
    const QList<Ref<GroupInfo>> none{Group(u"a"_s, 37.5, std::nullopt),
                                     Group(u"b"_s, std::nullopt, 127),
                                     Group(u"c"_s, std::nullopt, std::nullopt)};
    // With nothing to show, the script still makes its call, with an empty list, and has to match
    // to the character.
    for (const QList<Ref<GroupInfo>>& groups : {QList<Ref<GroupInfo>>{}, none}) {
        const QString script = MapBridge::MarkersScript(groups);
        QCOMPARE(script, MapBridge::MarkersPrefix + u"[]"_s + MapBridge::MarkersSuffix);
        QCOMPARE(RunOnPage(script).args.value(1).toBool(), true);
    }
    // Two of the five remain. Zero is a real coordinate, so "zero" is kept, which a test for
    // non-zero values would get wrong. NaN and infinity are present but not finite, and JSON has
    // no number for them, so those groups are dropped like the one without a longitude.
    const QList<Ref<GroupInfo>> mixed{Group(u"one"_s, 37.5665, 126.978), Group(u"lat"_s, 37.5, {}),
                                      Group(u"zero"_s, 0.0, 0.0), Group(u"nan"_s, nan, 1.0),
                                      Group(u"inf"_s, 1.0, inf)};
    const Call call = RunOnPage(MapBridge::MarkersScript(mixed));
    QCOMPARE(call.name, u"places"_s);
    const QVariantList markers = call.args.value(0).toList();
    QCOMPARE(markers.size(), 2);
    QCOMPARE(markers[0].toMap().value(u"id"_s).toString(), u"one"_s);
    QCOMPARE(markers[0].toMap().value(u"latitude"_s).toDouble(), 37.5665);
    QCOMPARE(markers[0].toMap().value(u"longitude"_s).toDouble(), 126.978);
    QCOMPARE(markers[1].toMap().value(u"id"_s).toString(), u"zero"_s);
    QCOMPARE(markers[1].toMap().value(u"latitude"_s).toDouble(), 0.0);
}

void MapBridgeTest::marker_data() {
    QTest::addColumn<GroupInfo>("group");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariant>("value");

    // Each later group is a copy of this one or of another variant, so a row differs from its
    // source in only the fields set after the copy.
    GroupInfo base = Group(u"g1"_s, 1, 2);
    QTest::newRow("main marker") << base << u"markerKind"_s << QVariant(u"main"_s);
    GroupInfo alternate = base;
    alternate.IsAlternateMarker = true;
    QTest::newRow("secondary marker") << alternate << u"markerKind"_s << QVariant(u"minor"_s);

    GroupInfo colorKey = base;
    colorKey.MetaText4 = u"red"_s;
    colorKey.Region = u"서울"_s;
    QTest::newRow("colour key set") << colorKey << u"colorKey"_s << QVariant(u"red"_s);
    GroupInfo emptyKey = colorKey;
    // Empty but not null. The key counts as set, so the region is not used; the null string in the
    // next group does let the region through.
    emptyKey.MetaText4 = u""_s;
    QTest::newRow("colour key empty, region not read")
        << emptyKey << u"colorKey"_s << QVariant(u""_s);
    GroupInfo regionKey = colorKey;
    regionKey.MetaText4 = QString();
    QTest::newRow("colour key none, region") << regionKey << u"colorKey"_s << QVariant(u"서울"_s);
    QTest::newRow("colour key and region none") << base << u"colorKey"_s << QVariant(u""_s);

    GroupInfo closed = base;
    closed.IsMarked = true;
    QTest::newRow("closed") << closed << u"isClosed"_s << QVariant(true);
    QTest::newRow("fixed flag") << base << u"fixedFlag"_s << QVariant(false);
    QTest::newRow("kind") << base << u"kind"_s << QVariant(u"Shop"_s);
    QTest::newRow("group name") << base << u"groupName"_s << QVariant(u"모임"_s);

    // The value decides whether there is an attachment at all: a label and a note without it still
    // give null.
    GroupInfo labelOnly = base;
    labelOnly.ExtraLabel = u"입장료"_s;
    labelOnly.ExtraNote = u"현장"_s;
    QTest::newRow("attachment none though label and note set")
        << labelOnly << u"attachment"_s << QVariant::fromValue(nullptr);
    // Missing parts are not treated alike: an absent label arrives as null, an absent note as an
    // empty string.
    GroupInfo valueOnly = base;
    valueOnly.ExtraValue = u"5,000원"_s;
    QTest::newRow("attachment without label and note")
        << valueOnly << u"attachment"_s
        << QVariant(QVariantMap{{u"partLabel"_s, QVariant::fromValue(nullptr)},
                                {u"partValue"_s, u"5,000원"_s},
                                {u"partNote"_s, u""_s}});
    GroupInfo full = labelOnly;
    full.ExtraValue = u"무료"_s;
    QTest::newRow("attachment in full") << full << u"attachment"_s
                                        << QVariant(QVariantMap{{u"partLabel"_s, u"입장료"_s},
                                                                {u"partValue"_s, u"무료"_s},
                                                                {u"partNote"_s, u"현장"_s}});
}

void MapBridgeTest::marker() {
    QFETCH(GroupInfo, group);
    QFETCH(QString, member);
    QFETCH(QVariant, value);
    const QVariantMap marker = OnlyMarker(group);
    // Looked up first, because value() on a missing member gives an invalid QVariant, and the
    // failure should name the member.
    QVERIFY2(marker.contains(member), qPrintable(member));
    QCOMPARE(marker.value(member), value);
    // A marker has the same twelve members whatever the group holds, so adding or removing one
    // means changing this number.
    QCOMPARE(marker.size(), 12);
}

void MapBridgeTest::infoLine_data() {
    QTest::addColumn<std::optional<int>>("countdown");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sizeInfo");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("line");
    // A null string, meaning not set, as opposed to the empty and blank strings in other rows.
    const QString none;
    const QString open = GroupStyling::OpenEndedKind.toString();
    // The line joins countdown, size and one info text, leaving out blank parts. A countdown of 3
    // gives "D-3", and 0 gives the text for closing today.
    QTest::newRow("all parts, secondary wins") << std::optional<int>(3) << u"Shop"_s << u"20명"_s
                                               << u"주"_s << u"보조"_s << u"D-3 · 20명 · 보조"_s;
    QTest::newRow("secondary none, primary used")
        << std::optional<int>(0) << u"Shop"_s << none << u"주"_s << none << u"오늘 마감 · 주"_s;
    // The blank secondary text counts as set, so it shuts out the primary one and is then dropped
    // itself, as is the blank size. What remains is the text for a group without a countdown,
    // which the open-ended kind in the next row does not get.
    QTest::newRow("secondary blank, primary not used")
        << std::optional<int>() << u"Shop"_s << u" "_s << u"주"_s << u"  "_s << u"상시"_s;
    QTest::newRow("nothing left") << std::optional<int>() << open << u""_s << none << none << u""_s;
}

void MapBridgeTest::infoLine() {
    QFETCH(std::optional<int>, countdown);
    QFETCH(QString, kind);
    QFETCH(QString, sizeInfo);
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    QFETCH(QString, line);
    GroupInfo group = Group(u"g"_s, 1, 1);
    group.Countdown = countdown;
    group.Kind = kind;
    group.SizeInfo = sizeInfo;
    group.PrimaryInfo = primary;
    group.SecondaryInfo = secondary;
    // Compared twice, once from the function and once from the marker, to show that the text
    // survives the script unchanged.
    QCOMPARE(MapBridge::InfoLine(group), line);
    QCOMPARE(OnlyMarker(group).value(u"infoLine"_s).toString(), line);
}

void MapBridgeTest::hostileTitles_data() {
    QTest::addColumn<QString>("title");
    // Titles with characters that mean something in HTML or JavaScript; each must arrive as plain
    // text and leave the script with exactly one call.
    QTest::newRow("script end tag") << u"</script><script>alert(1)</script>"_s;
    QTest::newRow("both quotes") << u"\"double\" 'single'"_s;
    QTest::newRow("backtick") << u"`${alert(1)}`"_s;
    QTest::newRow("line separators") << u"a\u2028b\u2029c\nd"_s;
    QTest::newRow("call breakout") << u"\"]);alert(1)//"_s;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + u"x"_s;
    QTest::newRow("backslash and controls") << u"\\\t\u0001"_s;
}

void MapBridgeTest::hostileTitles() {
    QFETCH(QString, title);
    GroupInfo group = Group(u"g"_s, 1, 1);
    group.Title = title;
    const QString script = MapBridge::MarkersScript({group});
    // Printable ASCII means that line separators, control characters and Korean text must all be
    // written as escapes.
    for (QChar c : script)
        QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7F, "script is printable ASCII");
    QVERIFY(!script.contains(u"</"_s));
    // A lone surrogate reaches the page as U+FFFD.
    QString arrives = title;
    // Changes only the row with the surrogate; the other titles must come back exactly as they
    // were.
    arrives.replace(QChar(0xD800), QChar(0xFFFD));
    QCOMPARE(OnlyMarker(group).value(u"title"_s).toString(), arrives);
}

// Creates no GUI application: the tests here pass the dark flag themselves and open no window.
QTEST_GUILESS_MAIN(MapBridgeTest)
#include "MapBridgeTest.moc"
