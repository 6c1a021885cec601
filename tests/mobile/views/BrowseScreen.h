#pragma once

#include "mobile/viewmodels/PageFixture.h"
#include "mobile/views/ScreenHost.h"
#include "mobile/views/Screenshots.h"
#include "style/Theme.h"
#include "support/PeerSetUp.h"
#include "viewmodels/BrowsePageViewModel.h"
#include "viewmodels/Lifetime.h"

#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

namespace Brenvik::Testing {

// A group of the given number with only what every card shows.
inline GroupInfo PlainGroup(int number) {
    return GroupInfo{.Id = QStringLiteral("g%1").arg(number),
                     .Kind = QStringLiteral("Art"),
                     .GroupName = QStringLiteral("모임 %1").arg(number),
                     .Title = QStringLiteral("제목 %1").arg(number)};
}

// Content with one facet, three topics, one category and `groups`.
inline ServiceContent BrowseContent(QList<GroupInfo> groups) {
    ServiceContent content;
    content.Facets =
        BrowseFacets{.Facets = List<IdNamePair>(
                         {IdNamePair{.Id = QStringLiteral("f1"), .Name = QStringLiteral("운동")}}),
                     .Topics = List<IdNamePair>(
                         {IdNamePair{.Id = QStringLiteral("t1"), .Name = QStringLiteral("가")},
                          IdNamePair{.Id = QStringLiteral("t2"), .Name = QStringLiteral("나")},
                          IdNamePair{.Id = QStringLiteral("t3"), .Name = QStringLiteral("다")}}),
                     .Categories = TextList({QStringLiteral("c1")})};
    for (GroupInfo& group : groups)
        content.Groups.append(GroupDetail{.Group = std::move(group)});
    return content;
}

inline ServiceContent BrowseContent(int groups) {
    QList<GroupInfo> made;
    for (int i = 1; i <= groups; ++i)
        made << PlainGroup(i);
    return BrowseContent(made);
}

// The development server's sample content.
inline ServiceContent SampleContent() {
    QString error;
    std::optional<ServiceContent> sample = ServiceContent::Load(SampleContentFolder(), error);
    if (!sample)
        qFatal("sample content: %s", qPrintable(error));
    return *sample;
}

// The browse screen of a real browse page against the service peer on loopback.
class BrowseScreen {
public:
    BrowseScreen() = default;
    ~BrowseScreen() {
        host.reset();
        page.reset();
        DeletePages();
    }

    // A loaded page over `content` on the screen: the initial load and its refresh have ended.
    // `interceptor`, when given, sees every address the screen's engine loads.
    bool Show(ServiceContent content, bool secondary = false, ShellViewModel* owner = nullptr,
              QQmlAbstractUrlInterceptor* interceptor = nullptr) {
        fixture.peer->SetContent(std::move(content));
        page = MakeShared<BrowsePageViewModel>(owner, fixture.Client(), secondary);
        host = std::make_unique<ScreenHost>(page.get(), interceptor);
        return Settle(1);
    }
    // A loaded page over `content` on no screen yet; `host` is made from it later.
    bool Load(ServiceContent content) {
        fixture.peer->SetContent(std::move(content));
        page = MakeShared<BrowsePageViewModel>(nullptr, fixture.Client(), false);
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
        for (const QByteArray& target : fixture.Targets())
            if (target.startsWith("/api/browsing?"))
                targets << target;
        return targets;
    }

    QQuickItem* Item(const char* name) const { return host->Item(name); }
    bool Shown(const char* name) const { return host->Item(name)->isVisible(); }
    bool Checked(const char* name) const { return Item(name)->property("checked").toBool(); }
    void Click(const char* name) { host->Click(name); }
    void ClickItem(QQuickItem* item) { host->Click(item); }

    // The app's theme, the Universal theme of the screen and the page colour behind it, as the
    // main view gives them.
    void UseTheme(bool dark) {
        Screenshots::UsePalette(dark);
        host->Window().setColor(Theme::Current().PageBackgroundBrush());
        QQmlProperty(host->Screen(), QStringLiteral("Universal.theme"), qmlContext(host->Screen()))
            .write(dark ? 1 : 0);
        QCoreApplication::processEvents();
    }
    // A grab of the window in a theme shows what it should (the screen took the theme).
    using GrabCheck = std::function<bool(const QImage& grab, bool dark)>;
    // Writes <folder>/<name>-light.png and -dark.png (Screenshots::SavePair), each grabbed once
    // `shows` holds for it; false when it never does.
    bool SaveScreenshot(const QString& folder, const QString& name, const GrabCheck& shows = {}) {
        QImage grabs[2];
        for (bool dark : {false, true}) {
            UseTheme(dark);
            const bool shown = QTest::qWaitFor(
                [&] {
                    grabs[dark] = host->Window().grabWindow();
                    return !shows || shows(grabs[dark], dark);
                },
                30000);
            if (!shown) {
                qWarning().noquote() << name << "never showed its state in the"
                                     << (dark ? "dark" : "light") << "theme";
                UseTheme(false);
                return false;
            }
        }
        UseTheme(false);
        return Screenshots::SavePair(grabs[false], grabs[true], folder, name);
    }

    PageFixture fixture;
    std::shared_ptr<BrowsePageViewModel> page;
    std::unique_ptr<ScreenHost> host;
};

} // namespace Brenvik::Testing
