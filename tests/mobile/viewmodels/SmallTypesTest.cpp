/*
 * Checks the small value types and formatters behind the screens: browse rows, options, the update
 * notice's texts, distances, category colours and external addresses. Each is built directly from
 * literals and compared with its exact result, with no peer or window involved. Much of it turns
 * on the difference between a null QString, meaning absent, and an empty one, meaning present but
 * blank. The default locale is the one piece of shared state, and cleanup puts it back after each
 * row.
 */
#include "records/GroupInfo.h"
#include "style/Palette.h"
#include "support/NotificationRecorder.h"
#include "viewmodels/BrowseItemRow.h"
#include "viewmodels/CategoryBrushes.h"
#include "viewmodels/DistanceFormatter.h"
#include "viewmodels/ExternalAddress.h"
#include "viewmodels/OptionEntry.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/UpdateNoticeViewModel.h"

#include <QLocale>
#include <QTest>
#include <cmath>

using namespace Brenvik;
using namespace Qt::StringLiterals;

// Test data columns store their values in QVariant, which needs these types declared as metatypes.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Brenvik::ExternalAddress::Kind)

namespace {

TextArray Texts(QStringList texts) {
    return TextArray(std::move(texts));
}

} // namespace

class SmallTypesTest : public QObject {
    Q_OBJECT
private slots:
    // The distance test changes the process-wide default locale. Resetting it here also covers
    // rows that fail halfway, so a German decimal comma can't reach a later test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void browseMetaLine_data();
    void browseMetaLine();
    void browseTopicsAndCount();
    void optionEntry_equalityAndHash();
    void selectableOption_notifications();
    void updateNotice_texts();
    void distance_data();
    void distance();
    void categoryBrushes();
    void externalAddress_data();
    void externalAddress();
};

void SmallTypesTest::browseMetaLine_data() {
    QTest::addColumn<QString>("region");
    QTest::addColumn<std::optional<double>>("distance");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("line");
    const QString fallback = SharedTexts::UnknownRegion.toString();
    const QString sep = SharedTexts::PartSeparator.toString();
    // A null region gives the fallback text, while the empty region in the next row is taken as
    // given and leaves the whole line empty.
    QTest::newRow("nothing: the fallback alone")
        << QString() << std::optional<double>() << QString() << QString() << fallback;
    QTest::newRow("empty region: no fallback")
        << u""_s << std::optional<double>() << QString() << QString() << u""_s;
    // With both infos present the secondary one is shown and "p" is left out.
    QTest::newRow("all parts") << u"마포구"_s << std::optional<double>(2.5) << u"p"_s << u"s"_s
                               << u"마포구"_s + sep + u"2.5km"_s + sep + u"s"_s;
    QTest::newRow("secondary none: primary") << u"마포구"_s << std::optional<double>() << u"p"_s
                                             << QString() << u"마포구"_s + sep + u"p"_s;
    // The primary info stands in only for a null secondary. An empty one blocks it and then adds
    // no part or separator of its own.
    QTest::newRow("secondary empty: no third part")
        << u"마포구"_s << std::optional<double>() << u"p"_s << u""_s << u"마포구"_s;
    // A region of spaces counts as neither absent nor shown: it gives no fallback and no leading
    // separator. The distance 12.0 is not below 10, so it has no decimal.
    QTest::newRow("white-space region dropped") << u"  "_s << std::optional<double>(12.0)
                                                << QString() << u"s"_s << u"12km"_s + sep + u"s"_s;
}

void SmallTypesTest::browseMetaLine() {
    QFETCH(QString, region);
    QFETCH(std::optional<double>, distance);
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    QFETCH(QString, line);
    const BrowseItemRow row(GroupInfo{.PrimaryInfo = primary,
                                      .SecondaryInfo = secondary,
                                      .Region = region,
                                      .Distance = distance});
    QCOMPARE(row.MetaLine(), line);
}

void SmallTypesTest::browseTopicsAndCount() {
    const QString sep = SharedTexts::PartSeparator.toString();
    // Only the first three of the five topics are shown, and the empty one keeps its place: "a",
    // nothing and "c" give two separators in a row. A size of two spaces still counts as present.
    const BrowseItemRow five(
        GroupInfo{.SizeInfo = u"  "_s, .Topics = Texts({u"a"_s, u""_s, u"c"_s, u"d"_s, u"e"_s})});
    QCOMPARE(five.Topics(), u"a"_s + sep + sep + u"c"_s);
    QVERIFY(five.HasTags());
    QCOMPARE(five.CountText(), BrowseItemRow::CountPrefix + u"  "_s);
    QVERIFY(five.HasCount());

    const BrowseItemRow none(GroupInfo{.Subtitle = u""_s, .Topics = Texts({})});
    QCOMPARE(none.Topics(), u""_s);
    QVERIFY(!none.HasTags());
    QVERIFY(!none.HasCount());
    QVERIFY(!none.HasSubtitle());
    QVERIFY(!none.ProgressText().isNull());

    // A null topic array must behave like an empty one.
    const BrowseItemRow absentTopics(GroupInfo{.Topics = nullptr});
    QVERIFY(!absentTopics.HasTags());

    // Rows compare by the record they share, not by its contents: two rows on one record are
    // equal, while a second record with the same title is not.
    const Ref<GroupInfo> record = GroupInfo{.Title = u"t"_s};
    QVERIFY(BrowseItemRow(record) == BrowseItemRow(record));
    QVERIFY(!(BrowseItemRow(record) == BrowseItemRow(GroupInfo{.Title = u"t"_s})));
}

void SmallTypesTest::optionEntry_equalityAndHash() {
    const OptionEntry a(u"k"_s, u"이름"_s);
    const OptionEntry b(u"k"_s, u"이름"_s);
    QCOMPARE(a, b);
    QCOMPARE(qHash(a), qHash(b));
    QVERIFY(!(a == OptionEntry(u"k"_s, u"다른 이름"_s)));
    // QString's own comparison treats null and empty as equal, so the entry has to tell them apart
    // itself.
    QVERIFY(!(OptionEntry(QString(), u"n"_s) == OptionEntry(u""_s, u"n"_s)));
    const auto& [key, name] = a;
    QCOMPARE(key, u"k"_s);
    QCOMPARE(name, u"이름"_s);
    QCOMPARE(a.WithName(u"x"_s), OptionEntry(u"k"_s, u"x"_s));
    QVERIFY(OptionEntry(u""_s, u"전체"_s).IsAllEntry());
}

void SmallTypesTest::selectableOption_notifications() {
    SelectableOption option(u"k"_s, u"n"_s, true);
    Testing::NotificationRecorder recorder(&option);
    // Setting the value it already has must be silent. A real change announces "changing", then
    // "changed", then the notify signal.
    option.setIsSelected(true);
    QCOMPARE(recorder.Entries(), QStringList{});
    option.setIsSelected(false);
    QCOMPARE(recorder.Entries(), (QStringList{u"changing IsSelected"_s, u"changed IsSelected"_s,
                                              u"notify IsSelected"_s}));
}

void SmallTypesTest::updateNotice_texts() {
    // With no message the heading is the default text, and with no latest version the body ends
    // after the minimum.
    const UpdateNoticeViewModel bare(UpdateManifest{.Required = true,
                                                    .MinimumVersion = u"2.0.0"_s,
                                                    .DownloadUrl = u"https://d"_s},
                                     u"1.0.0"_s);
    QCOMPARE(bare.Heading(), UpdateNoticeViewModel::DefaultHeading.toString());
    QCOMPARE(bare.BodyText(), u"현재 1.0.0 버전이며, 최소 2.0.0 이상"_s);
    QVERIFY(bare.BodyText().endsWith(UpdateNoticeViewModel::MinimumVersionTail));
    QCOMPARE(bare.DownloadUrl(), u"https://d"_s);

    // The message takes the heading's place and the latest version is added to the body. With both
    // addresses given, the download address wins over the store address.
    const UpdateNoticeViewModel full(UpdateManifest{.MinimumVersion = u"2.0.0"_s,
                                                    .LatestVersion = u"2.1.0"_s,
                                                    .Message = u"지금 업데이트하세요"_s,
                                                    .DownloadUrl = u"https://d"_s,
                                                    .StoreUrl = u"https://s"_s},
                                     u"1.0.0"_s);
    QCOMPARE(full.Heading(), u"지금 업데이트하세요"_s);
    QCOMPARE(full.BodyText(), u"현재 1.0.0 버전이며, 최소 2.0.0 이상 · 최신 2.1.0"_s);
    QCOMPARE(full.DownloadUrl(), u"https://d"_s);
}

void SmallTypesTest::distance_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The choice between one decimal and none is made on the unrounded value: 9.96 is below 10, so
    // it keeps a decimal and rounds to "10.0km", while 10.0 itself gives "10km". Negative values
    // fall on the decimal side.
    QTest::newRow("9.96 keeps one decimal") << u"C"_s << 9.96 << u"10.0km"_s;
    QTest::newRow("10 is whole") << u"C"_s << 10.0 << u"10km"_s;
    QTest::newRow("-1 keeps one decimal") << u"C"_s << -1.0 << u"-1.0km"_s;
    // Whole numbers are rounded, 12345.6 to 12346, and stay without a group separator in locales
    // that normally write one.
    QTest::newRow("large, no group separator") << u"en_US"_s << 12345.6 << u"12346km"_s;
    QTest::newRow("German decimal mark") << u"de_DE"_s << 2.26 << u"2,3km"_s;
    QTest::newRow("German whole") << u"de_DE"_s << 1234.0 << u"1234km"_s;
}

void SmallTypesTest::distance() {
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    // The formatter takes no locale argument, so the default must be set before the call.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(DistanceFormatter::FormatDistance(value), text);
}

void SmallTypesTest::categoryBrushes() {
    // The enum value picks the entry in the palette's colour list. Values just past either end, 11
    // and -1, must get the colour for other categories instead of reading outside the list.
    QCOMPARE(CategoryBrushes::BrushFor(EntityCategory::Event),
             QColor::fromString(Palette::CategoryColors[2]));
    QCOMPARE(CategoryBrushes::BrushFor(EntityCategory::Attraction),
             QColor::fromString(Palette::CategoryColors[10]));
    const QColor other = QColor::fromString(Palette::OtherCategoryColor);
    QCOMPARE(CategoryBrushes::BrushFor(static_cast<EntityCategory>(11)), other);
    QCOMPARE(CategoryBrushes::BrushFor(static_cast<EntityCategory>(-1)), other);
    QCOMPARE(CategoryBrushes::BrushFor(EntityCategory::Place).alphaF(), 1.0f);
}

void SmallTypesTest::externalAddress_data() {
    using Kind = ExternalAddress::Kind;
    // A null "accepted" means the address must be refused; otherwise it is the text of the
    // accepted URL.
    QTest::addColumn<QString>("text");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("accepted");
    // Surrounding spaces are trimmed before the address is judged.
    QTest::newRow("https content")
        << u" https://example.org/a?b=1 "_s << Kind::Content << u"https://example.org/a?b=1"_s;
    QTest::newRow("http content") << u"http://example.org/"_s << Kind::Content
                                  << u"http://example.org/"_s;
    // QUrl writes schemes in lower case, so the accepted text differs from the input.
    QTest::newRow("upper-case scheme")
        << u"HTTPS://example.org"_s << Kind::Update << u"https://example.org"_s;
    QTest::newRow("https update") << u"https://example.org/app"_s << Kind::Update
                                  << u"https://example.org/app"_s;
    // The kind decides about plain http: it is accepted for content, as above, but refused for an
    // update.
    QTest::newRow("http update") << u"http://example.org/app"_s << Kind::Update << QString();
    QTest::newRow("file") << u"file:///etc/passwd"_s << Kind::Content << QString();
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << Kind::Content << QString();
    QTest::newRow("intent") << u"intent://scan/#Intent;scheme=x;end"_s << Kind::Content
                            << QString();
    // The scheme must match as a whole; starting with "http" is not enough.
    QTest::newRow("httpx") << u"httpx://example.org"_s << Kind::Content << QString();
    QTest::newRow("relative") << u"/pair"_s << Kind::Content << QString();
    QTest::newRow("no host") << u"https:///path"_s << Kind::Content << QString();
    QTest::newRow("user info") << u"https://user:pw@example.org/"_s << Kind::Content << QString();
    QTest::newRow("blank") << u"  "_s << Kind::Content << QString();
    QTest::newRow("none") << QString() << Kind::Content << QString();
}

void SmallTypesTest::externalAddress() {
    QFETCH(QString, text);
    QFETCH(ExternalAddress::Kind, kind);
    QFETCH(QString, accepted);
    const std::optional<QUrl> address = ExternalAddress::Accept(text, kind);
    QCOMPARE(address.has_value(), !accepted.isNull());
    if (address)
        QCOMPARE(address->toString(), accepted);
}

QTEST_GUILESS_MAIN(SmallTypesTest)
#include "SmallTypesTest.moc"
