// Cold start to the first frame shown: fresh processes of the real zmPlayer opening the demo
// content beside two separate bare programs playing the same clip, one with GStreamer only and one
// with Qt and GStreamer only (bench/player/bare). Every side runs on the same X display (DISPLAY,
// else an Xvfb of the benchmark's own) and is timed the same way: from the process start to the
// line "first-frame" on its stderr, written when the first frame has been painted (zmPlayer
// writes it under ZM_FIRST_FRAME_PROBE); the process is then killed, so no teardown is timed.
// The sides run in rounds, their order rotating, after one round that warms caches and settings;
// the counters report min and median of each side, the player's ratios to the bare ones and the
// Qt program's to the GStreamer-only one.

#include "bench/player/PlayerRunHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace {

constexpr int kRounds = 25;
constexpr int kFirstFrameWaitMs = 20000;

struct Side {
    const char* name;
    QString program;
    QStringList args;
    std::vector<double> ms;
};

// The demo content (written by zmdemo, its clip beside it) and a home of the runs' own.
struct Fixture {
    QTemporaryDir dir;
    OwnDisplay display;
    QProcessEnvironment env;
    QString content, clip;
    bool ok = false;

    Fixture()
    {
        content = dir.filePath(QStringLiteral("demo.zmf"));
        clip = dir.filePath(QStringLiteral("demo.avi"));
        env = runEnvironment(dir.path(), display.name());
        env.insert(QStringLiteral("ZM_FIRST_FRAME_PROBE"), QStringLiteral("1"));
        if (display.name().isEmpty()) return;
        QProcess demo;
        demo.setProcessEnvironment(env);
        demo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        demo.start(QStringLiteral(ZM_DEMO_TOOL), {content});
        ok = demo.waitForFinished(60000) && demo.exitCode() == 0 && QFile::exists(clip);
    }
};

// Milliseconds from the process start to its "first-frame" line, or -1.
double timeToFirstFrame(const Fixture& fixture, const Side& side)
{
    QProcess p;
    p.setProcessEnvironment(fixture.env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setReadChannel(QProcess::StandardError);
    const auto start = std::chrono::steady_clock::now();
    p.start(side.program, side.args);
    double ms = -1;
    while (ms < 0 && p.waitForReadyRead(kFirstFrameWaitMs)) {
        while (p.canReadLine()) {
            if (p.readLine().trimmed() == "first-frame") {
                ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                break;
            }
        }
    }
    p.kill();
    p.waitForFinished(5000);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void BM_ColdStartToFirstFrame(benchmark::State& state)
{
    static Fixture fixture;
    if (!fixture.ok) {
        state.SkipWithError("no display or no demo content");
        return;
    }
    const QString uri = QUrl::fromLocalFile(fixture.clip).toString();
    std::array<Side, 3> sides{{{"player", QStringLiteral(ZM_PLAYER), {fixture.content}, {}},
                               {"gst", QStringLiteral(ZM_BARE_GST), {uri}, {}},
                               {"qt", QStringLiteral(ZM_BARE_QT), {uri}, {}}}};
    for (Side& s : sides) {
        if (timeToFirstFrame(fixture, s) < 0) {  // the warming round
            state.SkipWithError((std::string(s.name) + " showed no frame").c_str());
            return;
        }
    }
    int round = 0;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < int(sides.size()); ++i) {
            Side& s = sides[(round + i) % sides.size()];
            const double ms = timeToFirstFrame(fixture, s);
            if (ms < 0) {
                state.SkipWithError((std::string(s.name) + " showed no frame").c_str());
                return;
            }
            s.ms.push_back(ms);
            total += ms;
        }
        ++round;
        state.SetIterationTime(total / 1000.0);
    }
    for (const Side& s : sides) {
        state.counters[std::string(s.name) + "_min_ms"] = minimum(s.ms);
        state.counters[std::string(s.name) + "_median_ms"] = median(s.ms);
    }
    const Side& player = sides[0];
    for (const Side* bare : {&sides[1], &sides[2]}) {
        state.counters[std::string("ratio_") + bare->name + "_min"] = minimum(player.ms) / minimum(bare->ms);
        state.counters[std::string("ratio_") + bare->name + "_median"] = median(player.ms) / median(bare->ms);
    }
    // What the window toolkit alone costs: the floor under the player's ratio to the GStreamer-only program.
    state.counters["toolkit_ratio_median"] = median(sides[2].ms) / median(sides[1].ms);
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(kRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
