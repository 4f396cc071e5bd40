// Painting speed of each of the eight effects over a whole 1280 x 720 BGR frame, paired with a
// memcpy of the same number of bytes: both run alternately in one loop, and each reports its min
// and median and the speed of the effect against memcpy. Then the effects filter element per
// frame, as the streaming thread runs it, on 24-bit BGR and on 32-bit BGRx frames.

#include "bench/pipeline/BenchFilter.h"
#include "bench/pipeline/PairedTimes.h"
#include "pipeline/filter/HotspotEngine.h"
#include "pipeline/filter/EllipseShape.h"
#include "pipeline/filter/PolygonShape.h"
#include "pipeline/filter/RectShape.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>
#include <gst/gst.h>

#include <chrono>
#include <cstring>
#include <vector>

using namespace zm;
using namespace zm::pipeline;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr std::size_t kStride = (3 * kWidth + 3) & ~3;
constexpr std::size_t kBytes = kStride * kHeight;
constexpr const char* kCaps = "video/x-raw,format=BGR,width=1280,height=720,framerate=25/1";
constexpr std::size_t kBytesBgrx = 4 * kWidth * kHeight;
constexpr const char* kCapsBgrx = "video/x-raw,format=BGRx,width=1280,height=720,framerate=25/1";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::vector<std::uint8_t> frameBytes(std::size_t size = kBytes)
{
    std::vector<std::uint8_t> f(size);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7);
    return f;
}

// The engine painting one object that covers the whole frame, against memcpy of the frame.
void BM_EffectAgainstMemcpy(benchmark::State& state)
{
    HotspotEngine engine;
    engine.load([&](EngineContent& c) {
        auto r = std::make_unique<RectShape>();
        r->time = 0, r->object = 1, r->x1 = 0, r->y1 = 0, r->x2 = kWidth - 1, r->y2 = kHeight - 1;
        c.objects.emplace_back().keys.push_back(std::move(r));
        c.defaults.push_back({static_cast<std::uint8_t>(state.range(0))});
        return true;
    });
    auto bytes = frameBytes();
    const FrameBuffer frame{bytes.data(), bytes.size(), static_cast<std::int32_t>(kStride), kWidth, kHeight};
    const auto from = frameBytes();
    std::vector<std::uint8_t> to(kBytes);
    PairedTimes times;
    for (auto _ : state) {
        auto start = Clock::now();
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::ClobberMemory();
        times.reference.push_back(secondsSince(start));
        start = Clock::now();
        engine.paintFrame(frame, 0);
        benchmark::ClobberMemory();
        times.measured.push_back(secondsSince(start));
        state.SetIterationTime(times.measured.back());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
    times.report(state, "effect", "memcpy", 1e6, "us");
}

// An engine holding one object of one shape, painting negative.
struct OneShape {
    explicit OneShape(std::unique_ptr<Shape> shape)
    {
        engine.load([&](EngineContent& c) {
            shape->time = 0, shape->object = 1;
            c.objects.emplace_back().keys.push_back(std::move(shape));
            c.defaults.push_back({EffectNegative});
            return true;
        });
    }
    double paint(const FrameBuffer& frame)
    {
        const auto start = Clock::now();
        engine.paintFrame(frame, 0);
        benchmark::ClobberMemory();
        return secondsSince(start);
    }
    HotspotEngine engine;
};

std::unique_ptr<Shape> ellipse(int cx, int cy, int rx, int ry)
{
    auto e = std::make_unique<EllipseShape>();
    e->cx = cx, e->cy = cy, e->rx = rx, e->ry = ry;
    return e;
}

// A polygon of `n` vertices zigzagging between (x0, y0) and (x1, y1) and back along the middle.
std::unique_ptr<Shape> zigzag(int n, int x0, int y0, int x1, int y1)
{
    auto p = std::make_unique<PolygonShape>();
    for (int i = 0; i < n; ++i) {
        const int x = x0 + (x1 - x0) * i / (n - 1);
        p->points.push_back({std::int16_t(x), std::int16_t(i % 2 ? y0 : y1)});
    }
    return p;
}

// A shape reaching far beyond the frame (coordinates near the 16-bit limits) against the same kind
// of shape just covering the frame: with spans clipped to the frame both cost about the same.
// Arg 0: an ellipse, 1: a polygon of 28 vertices, 2: a polygon of 750 vertices.
void BM_ShapeBeyondTheFrame(benchmark::State& state)
{
    std::unique_ptr<Shape> huge, fitting;
    switch (state.range(0)) {
    case 0:
        huge = ellipse(640, 360, 32000, 32000);
        fitting = ellipse(640, 360, 640, 360);
        break;
    default: {
        const int n = state.range(0) == 1 ? 28 : 750;
        huge = zigzag(n, -32000, -32000, 32000, 32000);
        fitting = zigzag(n, 0, 0, kWidth - 1, kHeight - 1);
        break;
    }
    }
    OneShape beyond(std::move(huge)), inside(std::move(fitting));
    auto bytes = frameBytes();
    const FrameBuffer frame{bytes.data(), bytes.size(), static_cast<std::int32_t>(kStride), kWidth, kHeight};
    PairedTimes times;
    for (auto _ : state) {
        times.reference.push_back(inside.paint(frame));
        times.measured.push_back(beyond.paint(frame));
        state.SetIterationTime(times.measured.back());
    }
    times.report(state, "beyond", "inside", 1e6, "us");
}

// One in-place element pushing two writable buffers in turn (the filter keeps the last frame by
// reference, so the buffer it holds is never the one pushed next).
void runElement(benchmark::State& state, GstHarness* h, const char* caps, std::size_t size)
{
    gst_harness_set_src_caps_str(h, caps);
    const auto bytes = frameBytes(size);
    GstBuffer* buffers[2];
    for (GstBuffer*& b : buffers) {
        b = gst_buffer_new_allocate(nullptr, size, nullptr);
        gst_buffer_fill(b, 0, bytes.data(), size);
        GST_BUFFER_PTS(b) = 0;  // the filter's time index comes from the buffer's stream time
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        if (gst_harness_push(h, buffers[turn]) != GST_FLOW_OK) {
            state.SkipWithError("push failed");
            return;
        }
        buffers[turn] = gst_harness_pull(h);
        turn = 1 - turn;
    }
    for (GstBuffer* b : buffers) gst_buffer_unref(b);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// The effects filter element: time index, painting and keeping the frame. Arg: the effect of one
// full-frame object, 0 for none.
void runEffectsElement(benchmark::State& state, const char* caps, std::size_t size)
{
    BenchFilter filter(state, {1, 1, static_cast<std::int32_t>(state.range(0)), 0, 1, 0, 1, 0, 0, kWidth - 1, kHeight - 1});
    if (!filter) return;
    GstHarness* h = gst_harness_new_with_element(filter.element(), "sink", "src");
    runElement(state, h, caps, size);
    gst_harness_teardown(h);
}

void BM_EffectsElement(benchmark::State& state) { runEffectsElement(state, kCaps, kBytes); }
void BM_EffectsElementBgrx(benchmark::State& state) { runEffectsElement(state, kCapsBgrx, kBytesBgrx); }

}  // namespace

BENCHMARK(BM_EffectAgainstMemcpy)->DenseRange(1, 8)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_ShapeBeyondTheFrame)->DenseRange(0, 2)->UseManualTime();
BENCHMARK(BM_EffectsElement)->Arg(0)->Arg(5)->Arg(4);
BENCHMARK(BM_EffectsElementBgrx)->Arg(0)->Arg(5)->Arg(4);
BENCHMARK_MAIN();
