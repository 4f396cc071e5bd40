// Painting throughput of the effects on a 1280 x 720 BGR frame, beside memcpy of the same buffer
// and GStreamer's videobalance on the same frames, and the effects filter element per frame.

#include "bench/pipeline/BenchFilter.h"
#include "pipeline/filter/HotspotEngine.h"
#include "pipeline/filter/RectShape.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/MediaInterfaces.h"

#include <benchmark/benchmark.h>
#include <gst/check/gstharness.h>
#include <gst/gst.h>

#include <cstring>
#include <vector>

using namespace zm;
using namespace zm::pipeline;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr std::size_t kStride = (3 * kWidth + 3) & ~3;
constexpr std::size_t kBytes = kStride * kHeight;
constexpr const char* kCaps = "video/x-raw,format=BGR,width=1280,height=720,framerate=25/1";

std::vector<std::uint8_t> frameBytes()
{
    std::vector<std::uint8_t> f(kBytes);
    for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 7);
    return f;
}

void setRate(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);  // pixels
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}

void BM_Memcpy(benchmark::State& state)
{
    auto from = frameBytes();
    std::vector<std::uint8_t> to(kBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::ClobberMemory();
    }
    setRate(state);
}

// The engine painting one object that covers the whole frame.
void BM_PaintFullFrame(benchmark::State& state)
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
    for (auto _ : state) {
        engine.paintFrame(frame, 0);
        benchmark::ClobberMemory();
    }
    setRate(state);
}

// One in-place element pushing the same writable buffer again and again.
void runElement(benchmark::State& state, GstHarness* h)
{
    gst_harness_set_src_caps_str(h, kCaps);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, kBytes, nullptr);
    auto bytes = frameBytes();
    gst_buffer_fill(buffer, 0, bytes.data(), kBytes);
    GST_BUFFER_PTS(buffer) = 0;  // the filter's time index comes from the buffer's stream time
    for (auto _ : state) {
        if (gst_harness_push(h, buffer) != GST_FLOW_OK) {
            state.SkipWithError("push failed");
            return;
        }
        buffer = gst_harness_pull(h);
    }
    gst_buffer_unref(buffer);
    setRate(state);
}

void BM_Videobalance(benchmark::State& state)
{
    gst_init(nullptr, nullptr);
    GstHarness* h = gst_harness_new("videobalance");
    g_object_set(h->element, "contrast", 1.5, "brightness", 0.1, nullptr);
    runElement(state, h);
    gst_harness_teardown(h);
}

// The effects filter element: kept copy, time index and painting one full-frame object.
void BM_EffectsElement(benchmark::State& state)
{
    BenchFilter filter(state, {1, 1, static_cast<std::int32_t>(state.range(0)), 0, 1, 0, 1, 0, 0, kWidth - 1, kHeight - 1});
    if (!filter) return;
    GstHarness* h = gst_harness_new_with_element(filter.element(), "sink", "src");
    runElement(state, h);
    gst_harness_teardown(h);
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_PaintFullFrame)->Arg(EffectNegative)->Arg(EffectHighlight)->Arg(EffectDark)->Arg(EffectGrey)->Arg(EffectRed);
BENCHMARK(BM_Videobalance);
BENCHMARK(BM_EffectsElement)->Arg(EffectNegative)->Arg(EffectHighlight);
BENCHMARK_MAIN();
