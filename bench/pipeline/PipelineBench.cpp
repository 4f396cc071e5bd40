// Frame rate of a decoding pipeline with the effects filter against the same pipeline without it:
// a 720p clip decoded to 24-bit BGR and a fake sink without clock sync. Both pipelines are built
// once and play in turns, a run of frames each, so each side's time per frame is steady state,
// not start-up; each reports its min and median, and the filter's share of the bare frame rate.

#include "bench/pipeline/BenchFilter.h"
#include "bench/pipeline/PairedTimes.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QUrl>
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <atomic>
#include <chrono>
#include <vector>

using namespace zm;

namespace {

constexpr int kClipFrames = 250;
constexpr int kRunFrames = 100;  // frames timed per turn
constexpr int kWarmUp = 5;       // frames decoded ahead while paused are not timed

QString clip()
{
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.frames = kClipFrames;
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

// uridecodebin -> videoconvert -> BGR [-> effects] -> fakesink, built once; the sink's pad
// stamps every frame's arrival.
class LoopingPipeline {
public:
    LoopingPipeline(const QString& path, GstElement* effects) : stamps_(1 << 20)
    {
        pipeline_ = gst_pipeline_new(nullptr);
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
        gst_bin_add_many(GST_BIN(pipeline_), source, convert, caps, sink, nullptr);
        gst_element_link(convert, caps);
        if (effects) {
            gst_bin_add(GST_BIN(pipeline_), GST_ELEMENT(gst_object_ref(effects)));
            gst_element_link_many(caps, effects, sink, nullptr);
        } else {
            gst_element_link(caps, sink);
        }
        g_signal_connect(source, "pad-added", G_CALLBACK(linkDecoded), convert);
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &LoopingPipeline::stamp, this, nullptr);
        gst_object_unref(pad);
        bus_ = gst_element_get_bus(pipeline_);
        ok_ = rewind();
    }
    ~LoopingPipeline()
    {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(bus_);
        gst_object_unref(pipeline_);
    }
    bool ok() const { return ok_; }

    // Plays until `frames` more frames (after the warm-up) have arrived, then pauses; the seconds
    // per frame, or a negative value on an error or after 60 s.
    double play(int frames)
    {
        if (sinceStart() + kWarmUp + frames + 10 > kClipFrames && !rewind()) return -1;
        const int first = count_.load() + kWarmUp;
        const int last = first + frames;
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (count_.load(std::memory_order_acquire) <= last) {
            if (failedMessage(10 * GST_MSECOND) || std::chrono::steady_clock::now() > deadline) return -1;
        }
        if (!settle(GST_STATE_PAUSED)) return -1;
        return double(stamps_[std::size_t(last)] - stamps_[std::size_t(first)]) * 1e-9 / frames;
    }

private:
    static GstPadProbeReturn stamp(GstPad*, GstPadProbeInfo*, gpointer self)
    {
        auto* p = static_cast<LoopingPipeline*>(self);
        const int n = p->count_.load(std::memory_order_relaxed);
        if (std::size_t(n) < p->stamps_.size()) {
            p->stamps_[std::size_t(n)] = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
            p->count_.store(n + 1, std::memory_order_release);
        }
        return GST_PAD_PROBE_OK;
    }

    int sinceStart() const { return count_.load() - startCount_; }

    bool failedMessage(GstClockTime wait)
    {
        GstMessage* msg = gst_bus_timed_pop_filtered(bus_, wait, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (!msg) return false;
        gst_message_unref(msg);
        return true;  // the runs never reach the end: an end is a failure too
    }

    bool settle(GstState state)
    {
        gst_element_set_state(pipeline_, state);
        return gst_element_get_state(pipeline_, nullptr, nullptr, 10 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS;
    }

    // Paused at the first frame again.
    bool rewind()
    {
        if (!settle(GST_STATE_PAUSED)) return false;
        if (!gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0)) return false;
        if (gst_element_get_state(pipeline_, nullptr, nullptr, 10 * GST_SECOND) != GST_STATE_CHANGE_SUCCESS) return false;
        startCount_ = count_.load();
        return true;
    }

    GstElement* pipeline_;
    GstBus* bus_;
    std::vector<std::int64_t> stamps_;  // arrival of frame n, nanoseconds
    std::atomic<int> count_{0};
    int startCount_ = 0;
    bool ok_ = false;
};

// Arg: n > 0 objects of 400 x 230 pixels (negative, highlight, grey), 0 for nothing to paint, or
// -e for one object covering the whole frame with effect e.
std::vector<std::int32_t> block(std::int64_t arg)
{
    if (arg < 0) return {1, 1, std::int32_t(-arg), 0, 1, 0, 1, 0, 0, 1279, 719};
    std::vector<std::int32_t> b{std::int32_t(arg)};
    const int effects[3] = {5, 2, 4};
    for (int i = 0; i < arg; ++i) {
        const int x = 20 + 420 * i;
        b.insert(b.end(), {1, effects[i % 3], 0, 1, 0, 1, x, 100, x + 399, 329});
    }
    return b;
}

void BM_FilterAgainstBarePipeline(benchmark::State& state)
{
    gst_init(nullptr, nullptr);
    const QString path = clip();
    if (path.isEmpty()) {
        state.SkipWithError("cannot make the 720p clip");
        return;
    }
    BenchFilter filter(state, block(state.range(0)));
    if (!filter) return;
    LoopingPipeline bare(path, nullptr), withFilter(path, filter.element());
    if (!bare.ok() || !withFilter.ok()) {
        state.SkipWithError("the pipelines do not start");
        return;
    }
    PairedTimes times;
    bool bareFirst = true;  // the order changes every turn, so neither side always follows the other
    for (auto _ : state) {
        double plain = 0, filtered = 0;
        if (bareFirst) {
            plain = bare.play(kRunFrames);
            filtered = withFilter.play(kRunFrames);
        } else {
            filtered = withFilter.play(kRunFrames);
            plain = bare.play(kRunFrames);
        }
        bareFirst = !bareFirst;
        if (plain <= 0 || filtered <= 0) {
            state.SkipWithError("playing failed");
            return;
        }
        times.reference.push_back(plain);
        times.measured.push_back(filtered);
        state.SetIterationTime(filtered * kRunFrames);
    }
    times.report(state, "filter", "bare", 1e3, "ms_per_frame");
}

}  // namespace

BENCHMARK(BM_FilterAgainstBarePipeline)->Arg(0)->Arg(3)->Arg(-5)->Arg(-4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_MAIN();
