// From setting a loaded page on its screen to the screen's first frame: the group page with 10
// and 500 entries, each with a document, and the item page with 10 and 500 related entities.
// A screen should cost what it shows, not what the server sent: the 500 / 10 ratios are printed.

#include "app/ViewTemplates.h"
#include "peer/ServicePeer.h"
#include "records/ConnectionProfile.h"
#include "services/ApiClient.h"
#include "services/DeviceIdentity.h"
#include "support/BenchmarkRunner.h"
#include "support/PeerSetUp.h"
#include "viewmodels/GroupDetailViewModel.h"
#include "viewmodels/ItemDetailViewModel.h"
#include "viewmodels/Lifetime.h"
#include "viewmodels/QmlModule.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace Brenvik;
using Brenvik::Testing::PeerOptionsForThisDevice;
using Brenvik::Testing::ServiceContent;
using Brenvik::Testing::ServicePeer;

namespace {

constexpr std::array<int, 2> Sizes = {10, 500};
using Clock = std::chrono::steady_clock;

QString GroupId(int entries) {
    return u"g%1"_s.arg(entries);
}
QString ItemId(int related) {
    return u"item-%1"_s.arg(related);
}

// For each size, a group with that many entries and an item with that many related entities.
ServiceContent Content() {
    ServiceContent content;
    for (const int size : Sizes) {
        QList<Ref<GroupEntry>> entries;
        for (int i = 1; i <= size; ++i)
            entries.append(GroupEntry{.Number = i,
                                      .Name = u"%1월 모임 일정과 준비물 안내"_s.arg(i % 12 + 1),
                                      .Url = u"https://example.com/entries/%1"_s.arg(i),
                                      .HasDocument = true});
        content.Groups.append(
            GroupDetail{.Group = GroupInfo{.Id = GroupId(size),
                                           .Kind = u"Art"_s,
                                           .GroupName = u"을지로 전시 모임"_s,
                                           .Title = u"겨울 판화전 함께 보기"_s},
                        .Description = u"을지로 일대 갤러리를 함께 둘러보는 모임입니다."_s,
                        .Entries = List<GroupEntry>(entries)});
        content.FeedItems.append(FeedItem{.Id = ItemId(size),
                                          .Name = u"성수동 팝업 스토어"_s,
                                          .DetailText1 = u"서울특별시 성동구 연무장길 45"_s,
                                          .ItemStatus = u"진행 중"_s});
        for (int i = 0; i < size; ++i)
            content.Entities.append(EntityDetail{
                .Entity = EntityInfo{.Id = u"e%1-%2"_s.arg(size).arg(i),
                                     .Category = EntityCategory::Place,
                                     .Title = u"연무장길 카페 %1"_s.arg(i),
                                     .Address = u"서울특별시 성동구 성수이로 %1"_s.arg(i + 1),
                                     .IsMarked = i % 3 == 0,
                                     .ParentId = ItemId(size)}});
    }
    return content;
}

void WaitIdle(const std::function<bool()>& busy) {
    while (busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The app's window size with the page background behind the screen, as the main view shows it.
class Stage {
public:
    Stage() {
        PrepareQmlEngine(engine_);
        window_.resize(420, 860);
        window_.setColor(QColor(0xF4, 0xF5, 0xF7));
        window_.show();
    }

    // Seconds from creating the screen of `page` to its first frame; the screen goes afterwards.
    double FirstFrameSeconds(QObject* page) {
        const auto start = Clock::now();
        QQmlComponent component(&engine_, ViewTemplates::ScreenFor(page));
        std::unique_ptr<QQuickItem> screen(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{u"vm"_s, QVariant::fromValue(page)}})));
        if (!screen) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::abort();
        }
        screen->setParentItem(window_.contentItem());
        screen->setSize(window_.size());
        RenderFrame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // The screen's nodes go in a frame of their own, not in the next measured one.
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RenderFrame();
        return seconds;
    }

private:
    void RenderFrame() {
        QEventLoop frame;
        QObject::connect(&window_, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        window_.update();
        frame.exec();
    }

    QQmlEngine engine_;
    QQuickWindow window_;
};

// The loaded pages of each size, on the peer that served them.
struct Pages {
    // The installation id lies here; the peer expects the one of this device.
    struct DataFolder {
        DataFolder() { DeviceIdentity::SetFilePath(folder.filePath(u"installation-id"_s)); }
        QTemporaryDir folder;
    } data;
    ServicePeer peer{PeerOptionsForThisDevice()};
    std::shared_ptr<ApiClient> client;
    std::array<std::shared_ptr<GroupDetailViewModel>, Sizes.size()> groups;
    std::array<std::shared_ptr<ItemDetailViewModel>, Sizes.size()> items;

    Pages() {
        peer.SetContent(Content());
        client = ApiClient::Create(ConnectionProfile{
            .BaseUrl = peer.BaseUrl().toString(), .AccessToken = peer.PeerOptions().AccessToken});
        for (std::size_t i = 0; i < Sizes.size(); ++i) {
            groups[i] =
                MakeShared<GroupDetailViewModel>(client, GroupInfo{.Id = GroupId(Sizes[i])});
            items[i] = MakeShared<ItemDetailViewModel>(nullptr, client,
                                                       FeedItem{.Id = ItemId(Sizes[i])}, nullptr);
            WaitIdle([&] { return groups[i]->IsBusy() || items[i]->IsBusy(); });
            if (groups[i]->Entries().Count() != Sizes[i] ||
                items[i]->Related().Count() != Sizes[i]) {
                std::fprintf(stderr, "the pages of %d did not load\n", Sizes[i]);
                std::abort();
            }
        }
    }
    // The pages go before the peer, so that their client closes its connections first.
    ~Pages() {
        groups = {};
        items = {};
        client.reset();
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

Stage* g_stage = nullptr;
Pages* g_pages = nullptr;

template <class Page>
void FirstFrame(benchmark::State& state,
                const std::array<std::shared_ptr<Page>, Sizes.size()>& pages) {
    const auto size = std::find(Sizes.begin(), Sizes.end(), int(state.range(0)));
    QObject* page = pages[std::size_t(size - Sizes.begin())].get();
    for (auto _ : state)
        state.SetIterationTime(g_stage->FirstFrameSeconds(page));
}

void GroupPageFirstFrame(benchmark::State& state) {
    FirstFrame(state, g_pages->groups);
}
void ItemPageFirstFrame(benchmark::State& state) {
    FirstFrame(state, g_pages->items);
}

// The fastest of interleaved rounds of every page, so that load from elsewhere falls on all.
int PrintRatios() {
    std::array<double, Sizes.size()> group;
    std::array<double, Sizes.size()> item;
    group.fill(1e9);
    item.fill(1e9);
    for (int round = 0; round < 15; ++round) {
        for (std::size_t i = 0; i < Sizes.size(); ++i) {
            group[i] = std::min(group[i], g_stage->FirstFrameSeconds(g_pages->groups[i].get()));
            item[i] = std::min(item[i], g_stage->FirstFrameSeconds(g_pages->items[i].get()));
        }
    }
    std::printf("\nPage set to its first frame (fastest of 15 rounds, offscreen):\n");
    std::printf("  group, %3d / %3d entries:  %7.1f / %7.1f ms   ratio %.2f (goal < 3)\n", Sizes[1],
                Sizes[0], group[1] * 1e3, group[0] * 1e3, group[1] / group[0]);
    std::printf("  item,  %3d / %3d related:  %7.1f / %7.1f ms   ratio %.2f (goal < 3)\n", Sizes[1],
                Sizes[0], item[1] * 1e3, item[0] * 1e3, item[1] / item[0]);
    return 0;
}

} // namespace

BENCHMARK(GroupPageFirstFrame)
    ->Arg(Sizes[0])
    ->Arg(Sizes[1])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ItemPageFirstFrame)
    ->Arg(Sizes[0])
    ->Arg(Sizes[1])
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Pages pages;
    Stage stage;
    g_pages = &pages;
    g_stage = &stage;
    return RunBenchmarksThenReport(argc, argv, [] { return PrintRatios(); });
}
