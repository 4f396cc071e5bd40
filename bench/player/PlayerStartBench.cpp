// Cold start to the first frame shown: zmPlayer's window opening a content file (the real
// PlayerWindow in a fresh process, offscreen) beside a bare playbin program playing the same clip
// to its first frame. Each run is a fresh child process of this program; the two sides run in
// pairs, interleaved, and the counters report min and median of each and their ratio.

#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "player/shell/PlayerWindow.h"
#include "tests/manager/ContentWriter.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPairs = 15;

// Child: the player opens the content file; exits 0 at the first presented frame.
int playerChild(int argc, char** argv)
{
    QElapsedTimer clock;
    clock.start();
    const bool phases = qEnvironmentVariableIsSet("ZM_BENCH_PHASES");  // where the time goes, on stderr
    auto mark = [&](const char* what) {
        if (phases) std::fprintf(stderr, "%s %lld ms\n", what, clock.elapsed());
    };
    QApplication app(argc, argv);
    mark("application");
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmPlayer"));
    zm::player::PlayerWindow window;
    if (!window.load()) return 2;
    mark("window loaded");
    window.show();
    QString name = QString::fromLocal8Bit(argv[2]);
    window.openContentFile(name);
    mark("opened");
    auto* canvas = window.findChild<zm::Canvas*>();
    if (!canvas) return 3;
    bool shown = false;
    QObject::connect(canvas, &zm::Canvas::framePresented, [&] { shown = true; });
    zm::WaitLoop wait;
    wait.wakeOn(canvas, &zm::Canvas::framePresented);
    wait.setPollInterval(5);
    // The open cues the first frame; it may already be on the canvas.
    const bool ok = wait.wait(10000, [&] { return shown || !canvas->frame().isNull(); });
    mark("first frame");
    return ok ? 0 : 4;
}

// Child: playbin to its first video frame.
int playbinChild(const char* uri)
{
    gst_init(nullptr, nullptr);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    if (!playbin || !sink || !audio) return 2;
    g_object_set(sink, "signal-handoffs", TRUE, "sync", TRUE, nullptr);
    g_object_set(playbin, "uri", uri, "video-sink", sink, "audio-sink", audio, nullptr);
    static GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_signal_connect(sink, "handoff", G_CALLBACK(+[](GstElement*, GstBuffer*, GstPad*, gpointer) { g_main_loop_quit(loop); }), nullptr);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    g_timeout_add_seconds(10, +[](gpointer) -> gboolean {
        std::_Exit(4);
    }, nullptr);
    g_main_loop_run(loop);
    std::_Exit(0);  // the frame is the measurement: no orderly teardown timed
}

struct Fixture {
    QTemporaryDir dir;
    QString content, clip;
    bool ok = false;
    Fixture()
    {
        zm::mediagen::ClipSpec clipSpec;
        clipSpec.width = 640, clipSpec.height = 360, clipSpec.frames = 100;
        const QString generated = zm::mediagen::ClipGenerator::ensure(clipSpec);
        clip = dir.filePath(QStringLiteral("clip.avi"));
        if (generated.isEmpty() || !QFile::copy(generated, clip)) return;
        zmtest::ContentSpec c;
        c.videoUrl = QStringLiteral("clip.avi");
        c.width = 640, c.height = 360;
        c.objects = {{QStringLiteral("box"), QRect(40, 40, 120, 80), 1, QStringLiteral("http://example.org/")}};
        content = dir.filePath(QStringLiteral("c.zmf"));
        ok = zmtest::writeContent(content, c);
    }
};

double runChild(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    static Fixture fixture;
    if (!fixture.ok) {
        state.SkipWithError("no clip or content file");
        return;
    }
    std::vector<double> player, bare;
    for (auto _ : state) {
        const double p = runChild({QStringLiteral("--player-child"), fixture.content});
        const double b = runChild({QStringLiteral("--playbin-child"), QUrl::fromLocalFile(fixture.clip).toString()});
        if (p < 0 || b < 0) {
            state.SkipWithError("a child run failed");
            return;
        }
        player.push_back(p), bare.push_back(b);
        state.SetIterationTime((p + b) / 1000.0);
    }
    state.counters["player_min_ms"] = *std::min_element(player.begin(), player.end());
    state.counters["player_median_ms"] = median(player);
    state.counters["playbin_min_ms"] = *std::min_element(bare.begin(), bare.end());
    state.counters["playbin_median_ms"] = median(bare);
    state.counters["median_ratio"] = median(player) / median(bare);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--player-child") == 0) return playerChild(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--playbin-child") == 0) return playbinChild(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZM_AUDIO_SINK")) qputenv("ZM_AUDIO_SINK", "fakesink");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
