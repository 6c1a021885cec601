#include "controls/linktext/LinkTextController.h"
#include "support/BenchmarkRunner.h"
#include "viewmodels/QmlModule.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QRectF>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace Brenvik;

namespace {

constexpr qsizetype KB = 1024;
constexpr qsizetype SmallKB = 100;
constexpr qsizetype LargeKB = 10 * SmallKB; // the "1 MB" text: ten times the small one

QQuickItem* g_block = nullptr;

// Free text in which every line holds two road addresses: at least `bytes` of UTF-8, with a
// variant mark at the end so that consecutive texts differ and each one is scanned.
QString AddressText(qsizetype bytes, int variant) {
    const QString line =
        u"본사는 서울특별시 강남구 테헤란로 152에 있고, 지점은 서울 중구 세종대로 110입니다.\n"_s;
    const qsizetype lineBytes = line.toUtf8().size();
    QString text;
    text.reserve((bytes / lineBytes + 1) * line.size() + 1);
    for (qsizetype written = 0; written < bytes; written += lineBytes)
        text += line;
    text += QString::number(variant);
    return text;
}

QTextDocument* Document() {
    return g_block->property("textDocument").value<QQuickTextDocument*>()->textDocument();
}

LinkTextController& Controller() {
    return *g_block->property("controller").value<LinkTextController*>();
}

// One change of the text: the scan, the underlining and the layout of the whole document.
void ShowAndLayOut(const QString& text) {
    g_block->setProperty("linkText", text);
    benchmark::DoNotOptimize(Document()->documentLayout()->documentSize());
}

void LinkTextRebuildAndLayout(benchmark::State& state) {
    const qsizetype bytes = state.range(0) * KB;
    const QString texts[] = {AddressText(bytes, 0), AddressText(bytes, 1)};
    int n = 0;
    for (auto _ : state)
        ShowAndLayOut(texts[n++ % 2]);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Pointer moves near the end of the text, on and beside a link: they reuse the links and the
// layout of the last change, so their cost should not grow like the text.
void LinkTextPointerMove(benchmark::State& state) {
    ShowAndLayOut(AddressText(state.range(0) * KB, 0));
    const List<DetectedLink>& links = Controller().Links();
    const qsizetype start = links->at(links->size() - 2)->Start;
    QRectF onLink;
    QMetaObject::invokeMethod(g_block, "positionToRectangle", Q_RETURN_ARG(QRectF, onLink),
                              Q_ARG(int, int(start) + 2));
    const QPointF points[] = {onLink.center(), onLink.center() + QPointF(0, 400)};
    Controller().PointerMoved(points[0]);
    if (!Controller().HoveredLink()) {
        state.SkipWithError("the pointer does not meet the link");
        return;
    }
    int n = 0;
    for (auto _ : state)
        Controller().PointerMoved(points[n++ % 2]);
}

double Seconds(const QString& text) {
    const auto t0 = std::chrono::steady_clock::now();
    ShowAndLayOut(text);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The fastest of interleaved runs of both sizes, so that load from elsewhere affects both alike.
int PrintLinearity() {
    const QString small[] = {AddressText(SmallKB * KB, 0), AddressText(SmallKB * KB, 1)};
    const QString large[] = {AddressText(LargeKB * KB, 0), AddressText(LargeKB * KB, 1)};
    double t1 = 1e9;
    double t10 = 1e9;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3; ++i)
            t1 = std::min(t1, Seconds(small[i % 2]));
        t10 = std::min(t10, Seconds(large[round % 2]));
    }
    std::printf("\nLink text block, rebuild and layout of %lld KB: %.1f ms, of %lld KB: %.1f ms\n",
                static_cast<long long>(SmallKB), t1 * 1e3, static_cast<long long>(LargeKB),
                t10 * 1e3);
    std::printf("10x the text against 1x: %.2f (10.00 is linear)\n", t10 / t1);
    return 0;
}

} // namespace

BENCHMARK(LinkTextRebuildAndLayout)->Arg(SmallKB)->Arg(LargeKB)->Unit(benchmark::kMillisecond);
BENCHMARK(LinkTextPointerMove)->Arg(SmallKB)->Arg(LargeKB)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    PrepareQmlEngine(engine);
    QQmlComponent component(&engine,
                            QUrl(u"qrc:/Brenvik/Mobile/controls/linktext/LinkTextBlock.qml"_s));
    const std::unique_ptr<QObject> block(component.create());
    g_block = qobject_cast<QQuickItem*>(block.get());
    if (!g_block) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    g_block->setWidth(400);
    return RunBenchmarksThenReport(argc, argv, PrintLinearity);
}
