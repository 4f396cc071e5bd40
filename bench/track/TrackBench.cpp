// One tracker search at the default scale (20, 20, 1, 1: 442 windows, +-10 pixels) for square
// hotspots of 21, 101 and 201 pixels on a noise frame (every bin in use).
//
// BM_PairedSearch times the tracker's search and the strip search (each step down counted pixel
// by pixel) one search at a time, alternating which goes first, on the same frame and start, and
// reports the minimum and the median of each side in microseconds. BM_TrackerSearch times the
// whole library call as the editing window makes it. BM_BruteForceSearch takes every window's
// histogram whole: the yardstick the other two must agree with.

#include "interfaces/Tracer.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/Canvas.h"
#include "track/HistogramSearch.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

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

// Durations of single runs, reported as minimum and median in microseconds.
class Samples {
public:
    explicit Samples(std::string name) : name_(std::move(name)) {}

    template <class F>
    auto time(F&& run)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = run();
        us_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        return result;
    }

    double median()
    {
        std::sort(us_.begin(), us_.end());
        return us_.empty() ? 0 : us_[us_.size() / 2];
    }

    void report(benchmark::State& state)
    {
        if (us_.empty()) return;
        const double mid = median();
        state.counters[name_ + "_min_us"] = us_.front();
        state.counters[name_ + "_median_us"] = mid;
    }

private:
    std::string name_;
    std::vector<double> us_;
};

struct SearchSetup {
    HistBins ref;
    SearchInput in;

    explicit SearchSetup(int side)
    {
        GetHistogram(frame(), {Left, Top, Left + side - 1, Top + side - 1}, ref);
        in.image = {0, 0, FrameWidth - 1, FrameHeight - 1};
        in.left = Left + 3;
        in.top = Top - 2;
        in.spotWidth = side - 1;
        in.spotHeight = side - 1;
        in.scale = {20, 20, 1, 1};
        in.reference = &ref;
    }
};

ComPtr<I_clsLPRECT> newRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    ComPtr<I_clsLPRECT> r = ClassRegistry::create<I_clsLPRECT>(ProgId_clsLPRECT);
    r->setLeft(left);
    r->setTop(top);
    r->setRight(right);
    r->setBottom(bottom);
    return r;
}

void BM_PairedSearch(benchmark::State& state)
{
    const SearchSetup setup(int(state.range(0)));
    Samples tracker("tracker");
    Samples strips("strips");
    // Each side keeps its own memory from search to search, as the tracker does.
    SearchMemory trackerMemory;
    SearchMemory stripMemory;
    bool trackerFirst = true;
    for (auto _ : state) {
        SearchResult a;
        SearchResult b;
        if (trackerFirst) {
            a = tracker.time([&] { return incrementalSearch(frame(), setup.in, &trackerMemory); });
            b = strips.time([&] { return stripSearch(frame(), setup.in, &stripMemory); });
        } else {
            b = strips.time([&] { return stripSearch(frame(), setup.in, &stripMemory); });
            a = tracker.time([&] { return incrementalSearch(frame(), setup.in, &trackerMemory); });
        }
        trackerFirst = !trackerFirst;
        if (a.best != b.best || a.distance != b.distance || a.scored != b.scored) {
            state.SkipWithError("the two searches disagree");
            return;
        }
        benchmark::DoNotOptimize(a.best);
    }
    tracker.report(state);
    const double trackerMedian = tracker.median();
    strips.report(state);
    state.counters["median_ratio"] = trackerMedian / std::max(strips.median(), 1e-9);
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
    Samples calls("call");
    for (auto _ : state) {
        rect->setLeft(Left + 3);
        rect->setTop(Top - 2);
        const bool matched = calls.time([&] {
            bool m = false;
            tracker->track(rect.get(), &m);
            return m;
        });
        benchmark::DoNotOptimize(matched);
    }
    calls.report(state);
}

void BM_BruteForceSearch(benchmark::State& state)
{
    const SearchSetup setup(int(state.range(0)));
    Samples plain("plain");
    int scored = 0;
    for (auto _ : state) {
        const SearchResult r = plain.time([&] { return bruteForceSearch(frame(), setup.in); });
        scored = r.scored;
        benchmark::DoNotOptimize(r.best);
    }
    plain.report(state);
    state.counters["windows"] = scored;
}

}  // namespace

BENCHMARK(BM_PairedSearch)->Arg(21)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrackerSearch)->Arg(21)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceSearch)->Arg(21)->Arg(101)->Arg(201)->Unit(benchmark::kMicrosecond);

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
