// Frame-exact positioning beside a bare GStreamer accurate seek on the same file, paired and
// interleaved (each positioning is made on both sides in turn, exactness counted on both), the
// stepping to the next frame, the tracking loop (next frame, frame handed over, a histogram
// search around a box) and the decoding rate of a 720p clip.
// Latency counters are per positioning, in ms: min and median; exact: frames shown as asked.

#include "platform/histolib/Histolib.h"
#include "platform/media/MediaPipeline.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tools/mediagen/FrameCode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace zm;
using mediagen::ClipSpec;
using mediagen::Container;

ClipSpec clipOf(Container container, int width, int height, int frames, int gop, bool audio = false)
{
    ClipSpec clipSpec;
    clipSpec.audio = audio;
    clipSpec.container = container;
    clipSpec.width = width;
    clipSpec.height = height;
    clipSpec.frames = frames;
    clipSpec.gop = gop;
    return clipSpec;
}

// Per-positioning latencies and exactness of one side.
struct Side {
    std::vector<double> ms;
    int exact = 0;

    void add(double elapsed, bool hit)
    {
        ms.push_back(elapsed);
        exact += hit;
    }
    void report(benchmark::State& state, const std::string& name)
    {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters[name + "_min_ms"] = ms.front();
        state.counters[name + "_median_ms"] = ms[ms.size() / 2];
        state.counters[name + "_exact"] = exact;
        state.counters[name + "_of"] = double(ms.size());
    }
};

// Our engine: positions and waits until its frame is handed over; reads the frame's number.
class Engine {
public:
    explicit Engine(const QString& path)
    {
        MediaPipeline::Setup setup;
        setup.audioSink = QStringLiteral("fakesink");
        ok_ = succeeded(media_.open(QUrl::fromLocalFile(path).toString(), setup));
        media_.pause();
        QObject::connect(&media_, &MediaPipeline::framePresented, [this](const QImage& frame, qint64) {
            ++handedOver_;
            frame_ = frame;
        });
        QCoreApplication::processEvents();
        first_ = mediagen::FrameCode::read(frame_);
    }
    bool ok() const { return ok_; }
    const MediaPipeline& media() const { return media_; }
    int frames() const { return int(media_.info().timing.frameCount()); }
    // Positions on the frame and returns the frame number shown (-1 unreadable or none), counted
    // from the first picture shown at open (pictures timed before a stream's start are no frames).
    int show(int frame)
    {
        const std::uint64_t before = handedOver_;
        QElapsedTimer bound;
        bound.start();
        media_.setPosition(media_.info().timing.frameStart(frame));
        while (handedOver_ == before && bound.elapsed() < 10000) QCoreApplication::processEvents();
        return handedOver_ == before ? -1 : mediagen::FrameCode::read(frame_) - first_;
    }
    const QImage& frame() const { return frame_; }

private:
    MediaPipeline media_;
    bool ok_ = false;
    std::uint64_t handedOver_ = 0;
    QImage frame_;
    int first_ = 0;
};

// A bare pipeline: a flushing accurate seek to the frame's middle, waited for until the
// application holds the prerolled frame in BGRx.
class BareSeek {
public:
    BareSeek(const QString& path, const FrameTiming& timing) : timing_(timing)
    {
        pipeline_ = gst_pipeline_new(nullptr);
        GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
        GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
        sink_ = gst_element_factory_make("appsink", nullptr);
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
        g_object_set(sink_, "caps", caps, nullptr);
        gst_caps_unref(caps);
        g_object_set(decode, "uri", QUrl::fromLocalFile(path).toString().toUtf8().constData(), nullptr);
        gst_bin_add_many(GST_BIN(pipeline_), decode, convert, sink_, nullptr);
        gst_element_link(convert, sink_);
        g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer convert) {
                             GstPad* in = gst_element_get_static_pad(GST_ELEMENT(convert), "sink");
                             if (!gst_pad_is_linked(in)) gst_pad_link(pad, in);
                             gst_object_unref(in);
                         }), convert);
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        gst_element_get_state(pipeline_, nullptr, nullptr, 10 * GST_SECOND);
        if (GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink_), 10 * GST_SECOND)) {
            GstSegment* segment = gst_sample_get_segment(sample);
            first_ = std::int64_t(gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(gst_sample_get_buffer(sample))));
            firstCode_ = code(sample);
            gst_sample_unref(sample);
        }
    }
    ~BareSeek()
    {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
    }
    int show(int frame)
    {
        gst_element_seek_simple(pipeline_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                first_ + timing_.seekTarget(frame));
        // Bounded: on some streams the bare seek never prerolls a frame (counted as a miss).
        gst_element_get_state(pipeline_, nullptr, nullptr, 5 * GST_SECOND);
        GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(sink_), GST_SECOND);
        if (!sample) return -1;
        const int shown = code(sample);
        gst_sample_unref(sample);
        return shown < 0 ? -1 : shown - firstCode_;
    }

private:
    static int code(GstSample* sample)
    {
        GstVideoInfo info;
        GstMapInfo map;
        int shown = -1;
        if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && gst_buffer_map(gst_sample_get_buffer(sample), &map, GST_MAP_READ)) {
            shown = mediagen::FrameCode::read(QImage(map.data, info.width, info.height, int(info.stride[0]), QImage::Format_RGB32));
            gst_buffer_unmap(gst_sample_get_buffer(sample), &map);
        }
        return shown;
    }

    FrameTiming timing_;
    GstElement* pipeline_ = nullptr;
    GstElement* sink_ = nullptr;
    std::int64_t first_ = 0;
    int firstCode_ = 0;  // the picture shown at open: frame 0
};

QString pathOf(benchmark::State& state, const ClipSpec& clipSpec)
{
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    if (path.isEmpty()) state.SkipWithError(error.toStdString().c_str());
    return path;
}

// Positionings on the frames `next` gives (from the frame count at open), each made by our
// engine and by the bare seek in turn.
template <class Next>
void pairedPositionings(benchmark::State& state, const ClipSpec& clipSpec, Next next)
{
    const QString path = pathOf(state, clipSpec);
    if (path.isEmpty()) return;
    Engine engine(path);
    if (!engine.ok()) return state.SkipWithError("open failed");
    BareSeek bare(path, engine.media().info().timing);
    const int frames = engine.frames();
    engine.show(next(frames));
    Side ours, theirs;
    for (auto _ : state) {
        const int frame = next(frames);
        QElapsedTimer timer;
        timer.start();
        const int a = engine.show(frame);
        ours.add(timer.nsecsElapsed() / 1e6, a == frame);
        timer.start();
        const int b = bare.show(frame);
        theirs.add(timer.nsecsElapsed() / 1e6, b == frame);
    }
    ours.report(state, "ours");
    theirs.report(state, "bare");
}

void RandomPositioning(benchmark::State& state, ClipSpec clipSpec)
{
    std::mt19937 random(7);
    bool started = false;  // from frame 0
    pairedPositionings(state, clipSpec, [&](int frames) {
        return std::exchange(started, true) ? std::uniform_int_distribution<int>(0, frames - 1)(random) : 0;
    });
}

// Stepping to the next frame, from a third into the clip.
void NextFrame(benchmark::State& state, ClipSpec clipSpec)
{
    int frame = -1;
    pairedPositionings(state, clipSpec, [&](int frames) { return frame = frame >= 0 && frame + 1 < frames ? frame + 1 : frames / 3; });
}

// Back to the frames of the first groups from the middle of the clip, in turn: the way back to
// the start (demuxers land late when asked there).
void BackToStart(benchmark::State& state, ClipSpec clipSpec)
{
    int turn = 0;
    pairedPositionings(state, clipSpec, [&](int frames) {
        ++turn;
        return turn % 2 ? frames / 2 + turn % 7 : (turn / 2) % std::min(frames, 2 * clipSpec.gop);
    });
}

// The tracking loop: the next frame, handed over, then a search of a 64 x 64 box over +-8 pixels
// by colour histograms.
void TrackingLoop(benchmark::State& state, ClipSpec clipSpec)
{
    const QString path = pathOf(state, clipSpec);
    if (path.isEmpty()) return;
    Engine engine(path);
    if (!engine.ok()) return state.SkipWithError("open failed");
    int frame = 0;
    engine.show(frame);
    Side loop;
    std::int64_t frames = 0;
    for (auto _ : state) {
        frame = frame + 1 < engine.frames() ? frame + 1 : 0;
        QElapsedTimer timer;
        timer.start();
        const bool exact = engine.show(frame) == frame;
        HistBins bins{};
        const int x0 = clipSpec.width / 2 - 32, y0 = clipSpec.height / 2 - 32;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx)
                GetHistogram(engine.frame(), HistRect{x0 + dx, y0 + dy, x0 + dx + 63, y0 + dy + 63}, bins);
        benchmark::DoNotOptimize(bins);
        loop.add(timer.nsecsElapsed() / 1e6, exact);
        ++frames;
    }
    loop.report(state, "loop");
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

// Decoding a 720p clip as fast as it goes through the graph's chain: decode, BGR, BGRx.
void Decode720p(benchmark::State& state, Container container)
{
    const QString path = pathOf(state, clipOf(container, 1280, 720, 100, 12));
    if (path.isEmpty()) return;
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
        frames += 100;
    }
    state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

constexpr int kPositionings = 100;
constexpr int kRuns = 3;

#define ZM_SEEK_BENCH(fn, name, clipSpec)                                                                        \
    BENCHMARK_CAPTURE(fn, name, clipSpec)->Unit(benchmark::kMillisecond)->Iterations(kPositionings)->Repetitions(kRuns) \
        ->UseRealTime()

ZM_SEEK_BENCH(RandomPositioning, avi_mjpeg, clipOf(Container::AviMjpeg, 320, 240, 250, 12));
ZM_SEEK_BENCH(RandomPositioning, mov_h264, clipOf(Container::MovH264, 320, 240, 250, 12));
ZM_SEEK_BENCH(RandomPositioning, mpg, clipOf(Container::Mpeg, 320, 240, 250, 12));
ZM_SEEK_BENCH(RandomPositioning, mpg_ffmpeg2, clipOf(Container::FfMpeg2, 320, 240, 250, 12));
ZM_SEEK_BENCH(RandomPositioning, dat_ffmpeg, clipOf(Container::FfDat, 320, 240, 250, 12));
ZM_SEEK_BENCH(RandomPositioning, ts_h264, clipOf(Container::TsH264, 320, 240, 250, 30));
// The long program stream beside the same clip in MP4 (QuickTime) with the same group length.
ZM_SEEK_BENCH(RandomPositioning, long_mpg_ffmpeg2_720x576, clipOf(Container::FfMpeg2, 720, 576, 1500, 15));
ZM_SEEK_BENCH(RandomPositioning, long_mov_h264_720x576, clipOf(Container::MovH264, 720, 576, 1500, 15));
ZM_SEEK_BENCH(RandomPositioning, long_mpg_psmux_720x576, clipOf(Container::PsMux, 720, 576, 1500, 15));
// The program stream muxed from an elementary stream file (no timestamps on its video), as the
// frame matrix has it; fewer positionings, as the bare seek misses many by waiting out its bound.
#define ZM_SEEK_BENCH_SHORT(fn, name, clipSpec) \
    BENCHMARK_CAPTURE(fn, name, clipSpec)->Unit(benchmark::kMillisecond)->Iterations(40)->Repetitions(2)->UseRealTime()
ZM_SEEK_BENCH_SHORT(RandomPositioning, long_mpg_psmux_es, clipOf(Container::PsMuxEs, 320, 240, 1500, 15, true));
ZM_SEEK_BENCH_SHORT(BackToStart, long_mpg_psmux_es, clipOf(Container::PsMuxEs, 320, 240, 1500, 15, true));
ZM_SEEK_BENCH_SHORT(NextFrame, long_mpg_psmux_es, clipOf(Container::PsMuxEs, 320, 240, 1500, 15, true));
ZM_SEEK_BENCH(BackToStart, long_mpg_psmux_720x576, clipOf(Container::PsMux, 720, 576, 1500, 15));
ZM_SEEK_BENCH(BackToStart, long_mpg_ffmpeg2_720x576, clipOf(Container::FfMpeg2, 720, 576, 1500, 15));
ZM_SEEK_BENCH(NextFrame, avi_mjpeg, clipOf(Container::AviMjpeg, 320, 240, 250, 12));
ZM_SEEK_BENCH(NextFrame, mov_h264, clipOf(Container::MovH264, 320, 240, 250, 12));
ZM_SEEK_BENCH(NextFrame, mpg, clipOf(Container::Mpeg, 320, 240, 250, 12));
ZM_SEEK_BENCH(NextFrame, mpg_ffmpeg2, clipOf(Container::FfMpeg2, 320, 240, 250, 12));
ZM_SEEK_BENCH(NextFrame, ts_h264, clipOf(Container::TsH264, 320, 240, 250, 30));
ZM_SEEK_BENCH(NextFrame, long_mpg_psmux_720x576, clipOf(Container::PsMux, 720, 576, 1500, 15));
ZM_SEEK_BENCH(TrackingLoop, h264_1080p_g50, clipOf(Container::MovH264, 1920, 1080, 150, 50));
ZM_SEEK_BENCH(TrackingLoop, mpeg2_720x576_g15, clipOf(Container::FfMpeg2, 720, 576, 300, 15));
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
