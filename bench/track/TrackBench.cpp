// One tracker search at the default scale (20, 20, 1, 1: 442 windows) for square hotspots of
// 21, 101 and 201 pixels, through the library as the editing window calls it, beside the bare
// sliding search and a search that takes every window's histogram whole.

#include "interfaces/Tracer.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/Canvas.h"
#include "track/HistogramSearch.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <random>

using namespace zm;
using namespace zm::tracer;

namespace {

constexpr int FrameWidth = 640;
constexpr int FrameHeight = 480;
constexpr int Left = 200;
constexpr int Top = 120;

QImage texturedFrame()
{
    std::mt19937 rng(1);
    QImage img(FrameWidth, FrameHeight, QImage::Format_RGB32);
    for (int y = 0; y < FrameHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < FrameWidth; ++x) line[x] = 0xFF000000u | (rng() & 0xFFFFFFu);
    }
    return img;
}

const QImage& frame()
{
    static const QImage f = texturedFrame();
    return f;
}

ComPtr<I_clsLPRECT> newRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    ComPtr<I_clsLPRECT> r = ClassRegistry::create<I_clsLPRECT>(ProgId_clsLPRECT);
    r->setLeft(left);
    r->setTop(top);
    r->setRight(right);
    r->setBottom(bottom);
    return r;
}

void BM_TrackerSearch(benchmark::State& state)
{
    const int side = int(state.range(0));
    Canvas canvas;
    canvas.resize(FrameWidth, FrameHeight);
    canvas.presentFrame(frame());
    auto tracker = ClassRegistry::create<I_HistmTrack>(ProgId_HistmTrack);
    if (!tracker) {
        state.SkipWithError("Tracer is not registered");
        return;
    }
    tracker->SetImageSource(canvas.handle(), newRect(0, 0, FrameWidth - 1, FrameHeight - 1).get());
    auto spot = newRect(Left, Top, Left + side - 1, Top + side - 1);
    tracker->SetHotSpot(spot.get());
    auto rect = newRect(0, 0, 0, 0);
    for (auto _ : state) {
        rect->setLeft(Left + 3);
        rect->setTop(Top - 2);
        bool matched = false;
        tracker->track(rect.get(), &matched);
        benchmark::DoNotOptimize(matched);
    }
}

template <SearchResult (*Search)(const QImage&, const SearchInput&)>
void BM_Search(benchmark::State& state)
{
    const int side = int(state.range(0));
    HistBins ref;
    GetHistogram(frame(), {Left, Top, Left + side - 1, Top + side - 1}, ref);
    SearchInput in;
    in.image = {0, 0, FrameWidth - 1, FrameHeight - 1};
    in.left = Left + 3;
    in.top = Top - 2;
    in.spotWidth = side - 1;
    in.spotHeight = side - 1;
    in.scale = {20, 20, 1, 1};
    in.reference = &ref;
    int scored = 0;
    for (auto _ : state) {
        const SearchResult r = Search(frame(), in);
        scored = r.scored;
        benchmark::DoNotOptimize(r.best);
    }
    state.counters["windows"] = scored;
}

}  // namespace

BENCHMARK(BM_TrackerSearch)->Arg(21)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search<incrementalSearch>)->Name("BM_SlidingSearch")->Arg(21)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search<bruteForceSearch>)->Name("BM_BruteForceSearch")->Arg(21)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);

// The tracker's image source is a canvas widget: run with an application on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
