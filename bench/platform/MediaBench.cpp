// Seek latency of frame-exact positioning beside a bare GStreamer accurate seek on the same
// file, and the decoding rate of a 720p clip through the graph's conversion chain.
// Each seek benchmark reports the median and the maximum of its seeks (ms).

#include "platform/media/FilterGraph.h"
#include "platform/media/MediaPipeline.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tools/mediagen/FrameCode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <gst/gst.h>
#include <gst/app/gstappsink.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using namespace zm;
using mediagen::ClipSpec;
using mediagen::Container;

ClipSpec seekClip(Container container)
{
    ClipSpec clipSpec;
    clipSpec.container = container;
    clipSpec.width = 320;
    clipSpec.height = 240;
    clipSpec.frames = 250;
    return clipSpec;
}

void reportLatencies(benchmark::State& state, std::vector<double>& ms)
{
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}

std::vector<int> randomFrames(int count, int n)
{
    std::vector<int> frames(n);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, count - 1);
    for (int& f : frames) f = pick(random);
    return frames;
}

// Times one seek to each of a run of random frames (seekTo(frame) returns once the frame is there).
template <class F>
void timeSeeks(benchmark::State& state, int frameCount, F seekTo)
{
    const auto frames = randomFrames(frameCount, 4096);
    std::vector<double> ms;
    std::size_t i = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        seekTo(frames[i++ % frames.size()]);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    reportLatencies(state, ms);
}

void FrameExactSeek(benchmark::State& state, Container container)
{
    const ClipSpec clipSpec = seekClip(container);
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    auto graph = FilterGraph::create();
    graph.query<IMediaGraph>()->setAudioSink("fakesink");
    if (failed(graph->RenderFile(path, QString()))) return state.SkipWithError("render failed");
    graph.query<IMediaControl>()->Pause();
    auto position = graph.query<IMediaPosition>();
    QCoreApplication::processEvents();
    timeSeeks(state, clipSpec.frames, [&](int frame) {
        position->put_CurrentPosition(frame * 0.04);
        QCoreApplication::processEvents();  // until the window has the frame
    });
}

// The same positionings on the engine alone, until its frame is handed over: the time above less
// what the window does with the frame (its drawing surface).
void FrameExactSeekEngine(benchmark::State& state, Container container)
{
    const ClipSpec clipSpec = seekClip(container);
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    MediaPipeline media;
    MediaPipeline::Setup setup;
    setup.audioSink = QStringLiteral("fakesink");
    if (failed(media.open(QUrl::fromLocalFile(path).toString(), setup))) return state.SkipWithError("open failed");
    media.pause();
    std::uint64_t handedOver = 0;
    QObject::connect(&media, &MediaPipeline::framePresented, [&] { ++handedOver; });
    QCoreApplication::processEvents();
    timeSeeks(state, clipSpec.frames, [&](int frame) {
        const std::uint64_t before = handedOver;
        QElapsedTimer bound;
        bound.start();
        media.setPosition(frame * 40 * GST_MSECOND);
        while (handedOver == before && bound.elapsed() < 10000) QCoreApplication::processEvents();
    });
}

// The same seeks straight on GStreamer: a flushing accurate seek to the frame's middle, waited for
// until the application holds the frame in the format the window takes (BGRx), as above.
void BareAccurateSeek(benchmark::State& state, Container container)
{
    const ClipSpec clipSpec = seekClip(container);
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(sink, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(decode, "uri", QUrl::fromLocalFile(path).toString().toUtf8().constData(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline), decode, convert, sink, nullptr);
    gst_element_link(convert, sink);
    g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer convert) {
                         GstPad* in = gst_element_get_static_pad(GST_ELEMENT(convert), "sink");
                         if (!gst_pad_is_linked(in)) gst_pad_link(pad, in);
                         gst_object_unref(in);
                     }), convert);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
    timeSeeks(state, clipSpec.frames, [&](int frame) {
        const gint64 target = frame * 40 * GST_MSECOND + 20 * GST_MSECOND;
        gst_element_seek_simple(pipeline, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), target);
        gst_element_get_state(pipeline, nullptr, nullptr, 10 * GST_SECOND);
        if (GstSample* sample = gst_app_sink_pull_preroll(GST_APP_SINK(sink))) gst_sample_unref(sample);
    });
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
}

// Decoding a 720p clip as fast as it goes through the graph's chain: decode, BGR, BGRx.
void Decode720p(benchmark::State& state, Container container)
{
    ClipSpec clipSpec;
    clipSpec.container = container;
    clipSpec.width = 1280;
    clipSpec.height = 720;
    clipSpec.frames = 100;
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
    const QByteArray uri = QUrl::fromLocalFile(path).toString().toUtf8();
    std::int64_t frames = 0;
    for (auto _ : state) {
        GError* e = nullptr;
        GstElement* pipeline = gst_parse_launch(
            "uridecodebin name=d ! videoconvert ! video/x-raw,format=BGR ! videoconvert ! video/x-raw,format=BGRx"
            " ! fakesink sync=false", &e);
        if (e) g_error_free(e);
        GstElement* d = gst_bin_get_by_name(GST_BIN(pipeline), "d");
        g_object_set(d, "uri", uri.constData(), nullptr);
        gst_object_unref(d);
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
        GstBus* bus = gst_element_get_bus(pipeline);
        GstMessage* m = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (m) gst_message_unref(m);
        gst_object_unref(bus);
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
        frames += clipSpec.frames;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(FrameExactSeek, avi_mjpeg, Container::AviMjpeg)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(FrameExactSeekEngine, avi_mjpeg, Container::AviMjpeg)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(BareAccurateSeek, avi_mjpeg, Container::AviMjpeg)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(FrameExactSeek, mov_h264, Container::MovH264)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(FrameExactSeekEngine, mov_h264, Container::MovH264)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(BareAccurateSeek, mov_h264, Container::MovH264)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(FrameExactSeek, mpg, Container::Mpeg)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(BareAccurateSeek, mpg, Container::Mpeg)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK_CAPTURE(Decode720p, avi_mjpeg, Container::AviMjpeg)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK_CAPTURE(Decode720p, mov_h264, Container::MovH264)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gst_init(nullptr, nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
