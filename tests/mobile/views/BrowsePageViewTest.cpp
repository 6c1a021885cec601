#include "PageFixture.h"
#include "ScreenHost.h"
#include "Screenshots.h"
#include "VisualTree.h"
#include "app/Theme.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/SelectableOption.h"
#include "viewmodels/SharedTexts.h"
#include "viewmodels/ShellViewModel.h"

#include <QDir>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace Brenvik;
using namespace Brenvik::Testing;
using namespace Qt::StringLiterals;

namespace {

constexpr QByteArrayView GroupsPrefix = "/api/browsing?";

GroupInfo PlainGroup(int number) {
    return GroupInfo{.Id = u"g%1"_s.arg(number),
                     .Kind = u"Art"_s,
                     .GroupName = u"모임 %1"_s.arg(number),
                     .Title = u"제목 %1"_s.arg(number)};
}

ServiceContent ContentWith(QList<GroupInfo> groups) {
    ServiceContent content;
    content.Facets =
        BrowseFacets{.Facets = List<IdNamePair>({IdNamePair{.Id = u"f1"_s, .Name = u"운동"_s}}),
                     .Topics = List<IdNamePair>({IdNamePair{.Id = u"t1"_s, .Name = u"가"_s},
                                                 IdNamePair{.Id = u"t2"_s, .Name = u"나"_s},
                                                 IdNamePair{.Id = u"t3"_s, .Name = u"다"_s}}),
                     .Categories = TextList({u"c1"_s})};
    for (GroupInfo& group : groups)
        content.Groups.append(GroupDetail{.Group = std::move(group)});
    return content;
}

ServiceContent ContentWith(int groups) {
    QList<GroupInfo> made;
    for (int i = 1; i <= groups; ++i)
        made << PlainGroup(i);
    return ContentWith(made);
}

} // namespace

// The browse screen on real browse pages against the service peer on loopback.
class BrowsePageViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PageFixture> fixture;
    std::unique_ptr<ShellViewModel> shell;
    std::shared_ptr<BrowsePageViewModel> page;
    std::unique_ptr<ScreenHost> host;

    // A loaded page over `content` on the screen: the initial load and its refresh have ended.
    bool Show(ServiceContent content, bool alternate = false, ShellViewModel* owner = nullptr) {
        fixture->peer->SetContent(std::move(content));
        page = MakeShared<BrowsePageViewModel>(owner, fixture->Client(), alternate);
        host = std::make_unique<ScreenHost>(page.get());
        return Settle(1);
    }
    // Waits until `groupRequests` group requests were made and the page is idle.
    bool Settle(int groupRequests) {
        const bool settled = QTest::qWaitFor(
            [&] { return GroupTargets().size() == groupRequests && !page->IsBusy(); }, 5000);
        QCoreApplication::processEvents();
        return settled;
    }
    QList<QByteArray> GroupTargets() const {
        QList<QByteArray> targets;
        for (const QByteArray& target : fixture->Targets())
            if (target.startsWith(GroupsPrefix))
                targets << target;
        return targets;
    }

    bool Shown(const char* name) const { return host->Item(name)->isVisible(); }
    QQuickItem* Card(int index) const {
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(host->Item("groupList"), "itemAtIndex",
                                  Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, index));
        if (!card)
            qFatal("no card %d", index);
        return card;
    }
    static QQuickItem* Part(QQuickItem* card, const char* name) {
        auto* item = card->findChild<QQuickItem*>(QString::fromLatin1(name));
        if (!item)
            qFatal("no %s on the card", name);
        return item;
    }
    void ClickItem(QQuickItem* item) {
        QTest::mouseClick(&host->Window(), Qt::LeftButton, {},
                          item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    }
    void Type(const char* box, const QString& text) {
        host->Item(box)->forceActiveFocus();
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Press, &host->Window(), Qt::Key_unknown, character, {});
            QTest::sendKeyEvent(QTest::Release, &host->Window(), Qt::Key_unknown, character, {});
        }
    }
    void Key(const char* item, Qt::Key key) {
        host->Item(item)->forceActiveFocus();
        QTest::keyClick(&host->Window(), key);
    }

    void UseTheme(bool dark) {
        Screenshots::UsePalette(dark);
        host->Window().setColor(Theme::Current().PageBackgroundBrush());
        QQmlProperty(host->Screen(), u"Universal.theme"_s, qmlContext(host->Screen()))
            .write(dark ? 1 : 0);
        QCoreApplication::processEvents();
    }
    void SaveScreenshot(const QString& name) {
        const QString folder = QStringLiteral(BRENVIK_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        for (bool dark : {false, true}) {
            UseTheme(dark);
            QVERIFY(host->Window().grabWindow().save(folder + u'/' + name +
                                                     (dark ? u"-dark.png" : u"-light.png")));
        }
        UseTheme(false);
    }

private slots:
    void initTestCase() { Screenshots::UsePalette(false); }
    void init() {
        QTest::failOnWarning(QRegularExpression(u"."_s));
        fixture = std::make_unique<PageFixture>();
    }
    void cleanup() {
        host.reset();
        page.reset();
        shell.reset();
        DeletePages();
        fixture.reset();
    }

    void modeShowsItsChoices_data() {
        QTest::addColumn<bool>("alternate");
        QTest::newRow("primary") << false;
        QTest::newRow("secondary") << true;
    }
    void modeShowsItsChoices() {
        QFETCH(bool, alternate);
        QVERIFY(Show(ContentWith(2), alternate));
        for (const char* primaryOnly :
             {"facetCombo", "topicCombo", "categoryCombo", "sortCombo", "modeSwitch"})
            QCOMPARE(Shown(primaryOnly), !alternate);
        for (const char* secondaryOnly : {"secondaryTopicCombo", "secondarySortCombo"})
            QCOMPARE(Shown(secondaryOnly), alternate);
        QVERIFY(Shown("groupList"));
        QVERIFY(!Shown("mapBorder"));
        QCOMPARE(host->Item("searchBox")
                     ->findChild<QQuickItem*>(u"watermark"_s)
                     ->property("text")
                     .toString(),
                 page->ModeText());
        QVERIFY(!Shown("tagPanel"));
        QVERIFY(!Shown("loadMoreButton"));
    }

    void locationCardOnlyForTheDistanceSort_data() {
        QTest::addColumn<int>("sortIndex");
        QTest::newRow("featured") << 0;
        QTest::newRow("newest") << 1;
        QTest::newRow("distance") << 2;
        QTest::newRow("name") << 3;
    }
    void locationCardOnlyForTheDistanceSort() {
        QFETCH(int, sortIndex);
        QVERIFY(Show(ContentWith(1)));
        const qreal statusWithoutCard = host->Item("statusText")->mapToScene({}).y();
        page->setSortIndex(sortIndex);
        QVERIFY(Settle(sortIndex == 0 ? 1 : 2));
        QCOMPARE(Shown("locationCard"), sortIndex == 2);
        QCOMPARE(host->Item("sortCombo")->property("currentIndex").toInt(), sortIndex);
        // Hidden, it takes no room in the layout.
        QCOMPARE(host->Item("statusText")->mapToScene({}).y() > statusWithoutCard + 1,
                 sortIndex == 2);
    }

    void listAndMapTogglesFollowTheFlag() {
        QVERIFY(Show(ContentWith(60)));
        auto shows = [&](bool map) {
            return Shown("mapBorder") == map && Shown("groupList") == !map &&
                   host->Item("mapToggle")->property("checked").toBool() == map &&
                   host->Item("listToggle")->property("checked").toBool() == !map &&
                   Shown("loadMoreButton");
        };
        QVERIFY(shows(false));
        host->Click("listToggle");
        QVERIFY(!page->IsMapView());
        QVERIFY(shows(false));
        host->Click("mapToggle");
        QVERIFY(page->IsMapView());
        QVERIFY(shows(true));
        QVERIFY(Settle(2));
        host->Click("mapToggle");
        QVERIFY(page->IsMapView());
        QVERIFY(shows(true));
        page->setIsMapView(false);
        QVERIFY(shows(false));
        host->Click("mapToggle");
        QVERIFY(shows(true));
        host->Click("listToggle");
        QVERIFY(!page->IsMapView());
        QVERIFY(shows(false));
    }

    void loadMoreInBothModes_data() {
        QTest::addColumn<bool>("map");
        QTest::newRow("list") << false;
        QTest::newRow("map") << true;
    }
    void loadMoreInBothModes() {
        QFETCH(bool, map);
        QVERIFY(Show(ContentWith(60)));
        if (map) {
            host->Click("mapToggle");
            QVERIFY(Settle(2));
        }
        QVERIFY(Shown("loadMoreButton"));
        host->Click("loadMoreButton");
        // Load-more leaves the busy flag alone: wait for its rows.
        QTRY_COMPARE(page->Items().Count(), 60);
        QVERIFY(GroupTargets().last().contains("offset=50"));
        QVERIFY(!Shown("loadMoreButton"));
    }

    void cardShowsWhatTheGroupHas_data() {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("followed");
        QTest::newRow("everything")
            << u"망원동"_s << QStringList{u"장터"_s, u"가족"_s} << u"29명"_s << true;
        QTest::newRow("no subtitle, topics or size")
            << QString() << QStringList{} << QString() << false;
        QTest::newRow("empty subtitle") << u""_s << QStringList{u"장터"_s} << u""_s << false;
    }
    void cardShowsWhatTheGroupHas() {
        QFETCH(QString, subtitle);
        QFETCH(QStringList, topics);
        QFETCH(QString, size);
        QFETCH(bool, followed);
        GroupInfo group = PlainGroup(1);
        group.Subtitle = subtitle;
        group.Topics = TextArray(topics);
        group.SizeInfo = size;
        group.IsFollowed = followed;
        QVERIFY(Show(ContentWith({group})));
        QQuickItem* card = Card(0);
        QCOMPARE(Part(card, "groupBadge")->property("text").toString(), group.GroupName);
        QCOMPARE(Part(card, "title")->property("text").toString(), group.Title);
        QCOMPARE(Part(card, "subtitleBadge")->isVisible(), !subtitle.isEmpty());
        QCOMPARE(Part(card, "topicLine")->isVisible(), !topics.isEmpty());
        QCOMPARE(Part(card, "countText")->isVisible(), !size.isEmpty());
        QCOMPARE(Part(card, "followedMark")->isVisible(), followed);
        if (!topics.isEmpty())
            QCOMPARE(Part(card, "topicLine")->property("text").toString(),
                     page->Items().At(0).Topics());
    }

    void enterRunsTheBoxCommand() {
        QVERIFY(Show(ContentWith(2)));
        Type("searchBox", u"모임 2"_s);
        QCOMPARE(page->SearchText(), u"모임 2"_s);
        QCOMPARE(GroupTargets().size(), 1);
        Key("searchBox", Qt::Key_Return);
        QVERIFY(Settle(2));
        QVERIFY(GroupTargets().last().endsWith("&q=%EB%AA%A8%EC%9E%84%202"));

        page->setSortIndex(2);
        QVERIFY(Settle(3));
        Type("locationBox", u"서울역"_s);
        QCOMPARE(page->LocationOverride(), u"서울역"_s);
        Key("locationBox", Qt::Key_Enter);
        QVERIFY(Settle(4));
        QVERIFY(GroupTargets().last().contains("&place=%EC%84%9C%EC%9A%B8%EC%97%AD"));
        QCOMPARE(page->LocationOverrideLabel(), SharedTexts::LocationOverridePrefix + u"서울역"_s);

        page->setSearchText(u"다른 말"_s);
        QCOMPARE(host->Item("searchBox")->property("text").toString(), u"다른 말"_s);
        host->Click("clearLocationButton");
        QVERIFY(Settle(5));
        QCOMPARE(host->Item("locationBox")->property("text").toString(), u""_s);
    }

    void tagBoxWritesItsSelection() {
        QVERIFY(Show(ContentWith(1)));
        QVERIFY(!Shown("tagPanel"));
        host->Click("tagPanelButton");
        QVERIFY(page->IsFilterPanelOpen());
        QVERIFY(Shown("tagPanel"));
        QCoreApplication::processEvents();
        const QList<QQuickItem*> boxes = VisualTree::ItemsNamed(host->Screen(), "tagBox");
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[1]->property("text").toString(), u"나"_s);
        ClickItem(boxes[1]);
        QVERIFY(page->SelectableTags().At(1)->IsSelected());
        QVERIFY(!page->SelectableTags().At(0)->IsSelected());
        QTRY_VERIFY(fixture->Targets().contains("/api/browsing/my-topics"));
        page->SelectableTags().At(1)->setIsSelected(false);
        QVERIFY(!boxes[1]->property("checked").toBool());
        host->Click("tagPanelButton");
        QVERIFY(!Shown("tagPanel"));
    }

    void choicesFollowTheViewModelAfterAUsersChoice() {
        QVERIFY(Show(ContentWith(1)));
        QCOMPARE(host->Item("topicCombo")->property("currentIndex").toInt(), 0);
        Key("topicCombo", Qt::Key_Down);
        QCOMPARE(page->Topic(), page->Topics().At(1));
        QCOMPARE(host->Item("topicCombo")->property("currentIndex").toInt(), 1);
        page->setTopic(page->Topics().At(3));
        QCOMPARE(host->Item("topicCombo")->property("currentIndex").toInt(), 3);
        QCOMPARE(host->Item("topicCombo")->property("displayText").toString(), u"다"_s);

        Key("sortCombo", Qt::Key_Down);
        QCOMPARE(page->SortIndex(), 1);
        page->setSortIndex(3);
        QCOMPARE(host->Item("sortCombo")->property("currentIndex").toInt(), 3);

        // A topic chosen on the screen turns the saved-tags switch off, and the box shows it.
        host->Click("myTagsBox");
        QVERIFY(page->UseMyTags());
        QVERIFY(host->Item("myTagsBox")->property("checked").toBool());
        Key("topicCombo", Qt::Key_Up);
        QCOMPARE(page->Topic(), page->Topics().At(2));
        QVERIFY(!page->UseMyTags());
        QVERIFY(!host->Item("myTagsBox")->property("checked").toBool());
        host->Click("secondFilterBox");
        QVERIFY(page->SecondFilterFlag());
        page->setSecondFilterFlag(false);
        QVERIFY(!host->Item("secondFilterBox")->property("checked").toBool());
    }

    void cardOpensItsGroup() {
        shell = std::make_unique<ShellViewModel>(ShellViewModel::Environment{
            .DefaultAddress = fixture->peer->BaseUrl().toString(), .Pages = {}});
        QVERIFY(Show(ContentWith(3), false, shell.get()));
        ClickItem(Card(1));
        auto* group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, u"g2"_s);
        QVERIFY(page->SelectedItem().IsNull());
        shell->NavigateRoot(page);
        ClickItem(Card(1));
        group = qobject_cast<GroupDetailViewModel*>(shell->CurrentPage());
        QVERIFY(group);
        QCOMPARE(group->Group()->Id, u"g2"_s);
    }

    void serverTextsShowLiterally() {
        const QString image =
            u"<img src=\""_s + fixture->peer->BaseUrl().toString() + u"/x.png\">"_s;
        const QString hostile = u"<b>굵게</b> &lt; "_s + image;
        GroupInfo group = PlainGroup(1);
        group.GroupName = hostile;
        group.Title = hostile;
        group.Subtitle = hostile;
        group.Topics = TextArray({hostile});
        ServiceContent content = ContentWith({group});
        content.Facets =
            BrowseFacets{.Facets = List<IdNamePair>({IdNamePair{.Id = u"f1"_s, .Name = hostile}}),
                         .Topics = List<IdNamePair>({IdNamePair{.Id = u"t1"_s, .Name = hostile}})};
        QVERIFY(Show(std::move(content)));
        page->setIsFilterPanelOpen(true);
        page->setFacet(page->Facets().At(1));
        QVERIFY(Settle(2));
        // Open the facet list, so that its choices are made too.
        host->Click("facetCombo");
        QTRY_VERIFY(host->Item("facetCombo")
                        ->property("popup")
                        .value<QObject*>()
                        ->property("opened")
                        .toBool());

        QCOMPARE(VisualTree::RichTextItems(host->Window().contentItem()), QStringList());
        QQuickItem* card = Card(0);
        for (const char* name : {"groupBadge", "subtitleBadge", "title", "topicLine"})
            QCOMPARE(Part(card, name)->property("text").toString(), hostile);
        QCOMPARE(host->Item("facetCombo")->property("displayText").toString(), hostile);
        QCOMPARE(VisualTree::ItemsNamed(host->Screen(), "tagBox").value(0)->property("text"),
                 hostile);
        QTest::qWait(200);
        for (const RecordedRequest& request : fixture->peer->Server().Requests())
            QVERIFY2(!request.Path.endsWith(".png"), request.Target.constData());
    }

    void screenshots() {
        QString error;
        std::optional<ServiceContent> sample =
            ServiceContent::Load(ServiceContent::SampleFolder(), error);
        QVERIFY2(sample, qPrintable(error));
        QVERIFY(Show(*sample));
        SaveScreenshot(u"browse-list"_s);
        page->setIsFilterPanelOpen(true);
        page->setSortIndex(2);
        QVERIFY(Settle(2));
        SaveScreenshot(u"browse-tags-and-location"_s);
        host.reset();
        page.reset();
        DeletePages();
        fixture = std::make_unique<PageFixture>();
        QVERIFY(Show(*sample, true));
        SaveScreenshot(u"browse-secondary"_s);
    }
};

QTEST_MAIN(BrowsePageViewTest)
#include "BrowsePageViewTest.moc"
