// Frames per second decoding a 720p clip to a fake sink without clock sync, with and without the
// effects filter (painting nothing, or three objects of a tenth of the frame each).

#include "bench/pipeline/BenchFilter.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QUrl>
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <vector>

using namespace zm;

namespace {

constexpr int kFrames = 100;

QString clip()
{
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.frames = kFrames;
    clipSpec.width = 1280;
    clipSpec.height = 720;
    return mediagen::ClipGenerator::ensure(clipSpec);
}

void linkDecoded(GstElement*, GstPad* pad, gpointer convert)
{
    GstPad* sink = gst_element_get_static_pad(GST_ELEMENT(convert), "sink");
    if (!gst_pad_is_linked(sink)) gst_pad_link(pad, sink);
    gst_object_unref(sink);
}

// One decode of the whole clip; false on an error or after 60 s.
bool decodeOnce(const QString& path, GstElement* effects)
{
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* caps = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    g_object_set(source, "uri", uri.constData(), nullptr);
    GstCaps* bgr = gst_caps_from_string("video/x-raw,format=BGR");
    g_object_set(caps, "caps", bgr, nullptr);
    gst_caps_unref(bgr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, convert, caps, sink, nullptr);
    gst_element_link(convert, caps);
    if (effects) {
        gst_bin_add(GST_BIN(pipeline), GST_ELEMENT(gst_object_ref(effects)));
        gst_element_link_many(caps, effects, sink, nullptr);
    } else {
        gst_element_link(caps, sink);
    }
    g_signal_connect(source, "pad-added", G_CALLBACK(linkDecoded), convert);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* msg = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
    if (msg) gst_message_unref(msg);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    if (effects) gst_bin_remove(GST_BIN(pipeline), effects);
    gst_object_unref(pipeline);
    return ok;
}

void run(benchmark::State& state, GstElement* effects)
{
    const QString path = clip();
    if (path.isEmpty()) {
        state.SkipWithError("cannot make the 720p clip");
        return;
    }
    for (auto _ : state) {
        if (!decodeOnce(path, effects)) {
            state.SkipWithError("decoding failed");
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()) * kFrames, benchmark::Counter::kIsRate);
}

void BM_Decode720p(benchmark::State& state)
{
    gst_init(nullptr, nullptr);
    run(state, nullptr);
}

// Objects to paint: 0 measures the filter's own cost per frame (kept copy, time index).
void BM_Decode720pWithEffects(benchmark::State& state)
{
    // Rectangles of 400 x 230 pixels, negative, highlight and grey, over the whole clip.
    std::vector<std::int32_t> block{static_cast<std::int32_t>(state.range(0))};
    for (int i = 0; i < state.range(0); ++i) {
        const int effects[3] = {5, 2, 4};
        const int x = 20 + 420 * i;
        block.insert(block.end(), {1, effects[i], 0, 1, 0, 1, x, 100, x + 399, 329});
    }
    BenchFilter filter(state, block);
    if (filter) run(state, filter.element());
}

}  // namespace

BENCHMARK(BM_Decode720p)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Decode720pWithEffects)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
