// Playback CPU: the real zmPlayer playing a content file to its end (a 20 s 1920x1080 H.264 clip
// with sound and ten hotspots) beside a bare GStreamer program playing the same clip with
// playbin, its frames converted to BGRx into a synced fakesink (bench/player/bare,
// `bare_gst_player --to-end`). Both play on the same X display (DISPLAY, else an Xvfb of the
// benchmark's own), with the same sound sink, and write "play-end" on stderr at the end of the
// streams (zmPlayer under ZM_PLAY_END_PROBE). The player runs as it starts (arg 0: its own
// window, no effects shown) and with its effects switched on by its button (xdotool) once its
// first frame is painted, in a 900 x 640 window (arg 1: the hotspots painted on every frame, the
// frames scaled to the window). The CPU time of the whole process (user and system, all threads)
// from its start to "play-end" is read from /proc, then the process is killed, so no teardown
// counts. Pairs run interleaved, their order alternating; the counters give min and median of
// each side in seconds and the player's CPU over the bare program's.

#include "bench/pipeline/PairedTimes.h"
#include "bench/player/PlayerRunHome.h"
#include "tests/manager/ContentWriter.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QCoreApplication>
#include <QPoint>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int kPairs = 3;
constexpr int kFrames = 500;  // 20 s at 25 frames a second
constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kPlayWaitMs = 60000;
// The player's window while it plays, and where its effects button is in it.
constexpr QSize kWindow(900, 640);
constexpr QPoint kEffectsButton(370, 572);

// CPU seconds (user and system, all threads) the process has used so far, or -1.
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// The clip's duration in seconds as GStreamer reports it (the content must record it), or 0.
float mediaDuration(const QString& uri)
{
    gst_init(nullptr, nullptr);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    if (!playbin) return 0;
    g_object_set(playbin, "uri", uri.toUtf8().constData(), "video-sink", gst_element_factory_make("fakesink", nullptr), "audio-sink",
                 gst_element_factory_make("fakesink", nullptr), nullptr);
    gint64 duration = 0;
    const bool paused = gst_element_set_state(playbin, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE
                        && gst_element_get_state(playbin, nullptr, nullptr, 20 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS;
    if (!paused || !gst_element_query_duration(playbin, GST_FORMAT_TIME, &duration)) duration = 0;
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return float(double(duration) * 1e-9);
}

// Ten boxes over the picture, with the effects that change most pixels among them.
std::vector<zmtest::ObjectSpec> hotspots()
{
    std::vector<zmtest::ObjectSpec> objects;
    for (int i = 0; i < 10; ++i) {
        const QRect box(60 + (i % 5) * 370, 100 + (i / 5) * 480, 300, 360);
        zmtest::ObjectSpec o{QStringLiteral("box%1").arg(i), box};
        o.effect = 1 + i % 8;
        o.lastFrame = kFrames;
        objects.push_back(o);
    }
    return objects;
}

// The clip and its content beside it, and player settings that start playing when loaded and
// neither loop nor rewind at the end.
struct Fixture {
    QTemporaryDir dir;
    OwnDisplay display;
    QProcessEnvironment env;
    QString content, clipUri;
    bool ok = false;

    Fixture()
    {
        if (display.name().isEmpty()) return;
        env = runEnvironment(dir.path(), display.name());
        env.insert(QStringLiteral("ZM_PLAY_END_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("ZM_FIRST_FRAME_PROBE"), QStringLiteral("1"));
        zm::mediagen::ClipSpec clipSpec;
        clipSpec.container = zm::mediagen::Container::MovH264;
        clipSpec.width = kWidth, clipSpec.height = kHeight, clipSpec.frames = kFrames, clipSpec.audio = true, clipSpec.gop = 50;
        const QString generated = zm::mediagen::ClipGenerator::ensure(clipSpec);
        const QString clip = dir.filePath(QStringLiteral("clip.mov"));
        if (generated.isEmpty() || !QFile::copy(generated, clip)) return;
        clipUri = QUrl::fromLocalFile(clip).toString();
        zmtest::ContentSpec c;
        c.videoUrl = QStringLiteral("clip.mov");
        c.width = kWidth, c.height = kHeight, c.frameRate = 25.0f, c.duration = mediaDuration(clipUri);
        c.objects = hotspots();
        content = dir.filePath(QStringLiteral("play.zmf"));
        if (c.duration <= 0 || !zmtest::writeContent(content, c)) return;
        QSettings options(env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Zelmarin/zmPlayer.ini"), QSettings::IniFormat);
        options.setValue(QStringLiteral("Options/12"), QStringLiteral("True"));  // start when loaded
        options.setValue(QStringLiteral("Options/9"), QStringLiteral("False"));  // no loop
        options.setValue(QStringLiteral("Options/5"), QStringLiteral("False"));  // no rewind
        options.sync();
        ok = options.status() == QSettings::NoError;
    }
};

// The player shows no effects until its effects button is pressed: its window is given a size
// other than the video's (so frames are scaled for it) and the button, at its place in the
// control panel below the video, is clicked.
bool showEffects(const QProcessEnvironment& env)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(env);
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("Zelmarin Player"),
                   QStringLiteral("windowsize"), QStringLiteral("--sync"), QStringLiteral("%1"), QString::number(kWindow.width()),
                   QString::number(kWindow.height()), QStringLiteral("sleep"), QStringLiteral("0.5"), QStringLiteral("mousemove"),
                   QStringLiteral("--window"), QStringLiteral("%1"), QString::number(kEffectsButton.x()), QString::number(kEffectsButton.y()),
                   QStringLiteral("click"), QStringLiteral("1")});
    return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// CPU seconds of the program from its start to its "play-end" line, or -1. `onFirstFrame` runs at
// its "first-frame" line.
double cpuToEnd(const Fixture& fixture, const QString& program, const QStringList& args, const std::function<bool()>& onFirstFrame = {})
{
    QProcess p;
    p.setProcessEnvironment(fixture.env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setReadChannel(QProcess::StandardError);
    p.start(program, args);
    double seconds = -1;
    bool failed = false;
    while (seconds < 0 && !failed && p.waitForReadyRead(kPlayWaitMs)) {
        while (p.canReadLine()) {
            const QByteArray line = p.readLine().trimmed();
            if (line == "first-frame" && onFirstFrame) failed = !onFirstFrame();
            if (line == "play-end") {
                seconds = cpuSeconds(p.processId());
                break;
            }
        }
    }
    p.kill();
    p.waitForFinished(5000);
    return seconds;
}

void BM_PlayToEndCpu(benchmark::State& state)
{
    static Fixture fixture;
    if (!fixture.ok) {
        state.SkipWithError("no display, clip or content");
        return;
    }
    PairedTimes times;  // measured: the player; reference: the bare program
    int pair = 0;
    for (auto _ : state) {
        const bool effects = state.range(0) != 0;
        const auto player = [&] {
            return cpuToEnd(fixture, QStringLiteral(ZM_PLAYER), {fixture.content}, [&] { return !effects || showEffects(fixture.env); });
        };
        const auto bare = [&] { return cpuToEnd(fixture, QStringLiteral(ZM_BARE_GST), {QStringLiteral("--to-end"), fixture.clipUri}); };
        double p = 0, b = 0;
        if (pair++ % 2 == 0) p = player(), b = bare();
        else b = bare(), p = player();
        if (p < 0 || b < 0) {
            state.SkipWithError(p < 0 ? "the player did not play to its end" : "the bare program did not play to its end");
            return;
        }
        times.measured.push_back(p);
        times.reference.push_back(b);
        state.SetIterationTime(p + b);
    }
    times.report(state, "player", "bare", 1.0, "cpu_s");
    // The goal's figure: the player's CPU over the bare program's (from the medians and pair by pair).
    state.counters["ratio_median"] = PairedTimes::median(times.measured) / PairedTimes::median(times.reference);
    state.counters["ratio_min"] = PairedTimes::minimum(times.measured) / PairedTimes::minimum(times.reference);
    state.counters["pair_ratio_median"] = 1.0 / state.counters["pair_speed_median"];
}
// Arg 0: the player as it starts (its own window, no effects shown); 1: its effects shown, in a
// window of another size than the video's.
BENCHMARK(BM_PlayToEndCpu)->Arg(0)->Arg(1)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    // The content is written through the data library of the build's registry.
    if (qEnvironmentVariableIsEmpty("ZELMARIN_REGISTRY")) qputenv("ZELMARIN_REGISTRY", ZM_REGISTRY_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
