// A page that embeds ten content files, shown by the page host in a fresh process (the real
// PageHost, plug-in, converter, control and manager, offscreen), beside ten bare GStreamer players
// started at once: separate processes of bench_bare_player, which links GStreamer only, playing
// the same clip at the same size. Three goals, each a benchmark of paired, interleaved runs with
// min and median of each side:
//   - the last of the ten windows to show its first frame, against the last of the ten players;
//   - the first window to show a frame, against one bare player started alone;
//   - the memory each embed past the first costs (resident set of a ten-embed page less that of
//     a one-embed page, over nine), against the resident set of one bare player.
// A window has shown its first frame when its video canvas paints a frame while visible.

#include "bench/pipeline/PairedTimes.h"
#include "platform/system/HugePageHeap.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/manager/ContentWriter.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tools/zmnphost/PageHost.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

namespace {

constexpr int kPairs = 7;
constexpr int kEmbeds = 10;
// A 720p clip: one bare player of it holds about 23 MB resident, as the figures to beat were taken.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kHoldMs = 1500;  // playing on before the memory is read

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Memory {
    long long rss = 0, pss = 0, priv = 0;  // kB
};

Memory readMemory()
{
    Memory m;
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly)) return m;
    long long privateClean = 0, privateDirty = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        long long v = 0;
        if (std::sscanf(line.constData(), "Rss: %lld", &v) == 1) m.rss = v;
        else if (std::sscanf(line.constData(), "Pss: %lld", &v) == 1) m.pss = v;
        else if (std::sscanf(line.constData(), "Private_Clean: %lld", &v) == 1) privateClean = v;
        else if (std::sscanf(line.constData(), "Private_Dirty: %lld", &v) == 1) privateDirty = v;
    }
    m.priv = privateClean + privateDirty;
    return m;
}

// Child: the page host shows the page; prints "shown <instance> <ns>" as each window first paints
// a frame, then, once every window has and the page has played on for HOLD_MS, "memory ...".
class FirstFrames : public QObject {
public:
    FirstFrames(zm::nphost::PageHost& host, int holdMs) : host_(host), holdMs_(holdMs) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint) return false;
        auto* canvas = qobject_cast<zm::Canvas*>(watched);
        if (!canvas || canvas->frame().isNull() || !canvas->isVisible()) return false;
        const int instance = instanceOf(canvas);
        if (instance < 0 || shown_.count(instance)) return false;
        shown_[instance] = monotonicNs();
        std::printf("shown %d %lld\n", instance, shown_[instance]);
        std::fflush(stdout);
        if (int(shown_.size()) == host_.instanceCount()) QTimer::singleShot(holdMs_, [] {
            const Memory m = readMemory();
            std::printf("memory %lld %lld %lld\n", m.rss, m.pss, m.priv);
            std::fflush(stdout);
            std::_Exit(0);  // the measurement is done: no teardown
        });
        return false;
    }

private:
    int instanceOf(QWidget* w) const
    {
        for (; w; w = w->parentWidget())
            for (int i = 0; i < host_.instanceCount(); ++i)
                if (host_.pluginWindow(i) == w) return i;
        return -1;
    }

    zm::nphost::PageHost& host_;
    int holdMs_;
    std::map<int, long long> shown_;
};

int pageChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmnphost"));
    zm::ScriptedPrompts prompts;
    zm::nphost::PageHost host(zm::nphost::PageHost::defaultPluginFolder());
    FirstFrames frames(host, std::atoi(argv[3]));
    app.installEventFilter(&frames);
    QTimer::singleShot(30000, [] { std::_Exit(4); });
    if (!host.open(QString::fromLocal8Bit(argv[2]))) return 2;
    // The page stacks its windows; all of them are in view, as the goal is each one's frame.
    host.window()->resize(kWidth + 40, kEmbeds * (kHeight + 20) + 60);
    return app.exec();
}

struct Fixture {
    QTemporaryDir dir;
    QString clipUri, page1, page10;
    bool ok = false;
    Fixture()
    {
        zm::mediagen::ClipSpec clipSpec;
        clipSpec.width = kWidth, clipSpec.height = kHeight, clipSpec.frames = 100;
        const QString generated = zm::mediagen::ClipGenerator::ensure(clipSpec);
        const QString clip = dir.filePath(QStringLiteral("clip.avi"));
        if (generated.isEmpty() || !QFile::copy(generated, clip)) return;
        clipUri = QUrl::fromLocalFile(clip).toString();
        zmtest::ContentSpec c;
        c.videoUrl = QStringLiteral("clip.avi");
        c.width = kWidth, c.height = kHeight;
        c.objects = {{QStringLiteral("box"), QRect(40, 40, 120, 80), 1, QStringLiteral("http://example.org/")}};
        QByteArray body1, body10;
        for (int i = 0; i < kEmbeds; ++i) {
            const QString name = QStringLiteral("c%1.zmf").arg(i);
            if (!zmtest::writeContent(dir.filePath(name), c)) return;
            const QByteArray embed = QStringLiteral("<embed src=%1 width=%2 height=%3 autostart=true loopplay=true>\n")
                                         .arg(name).arg(kWidth).arg(kHeight).toLatin1();
            body10 += embed;
            if (i == 0) body1 = embed;
        }
        page1 = dir.filePath(QStringLiteral("page1.htm"));
        page10 = dir.filePath(QStringLiteral("page10.htm"));
        ok = write(page1, "<html><body>\n" + body1 + "</body></html>\n") && write(page10, "<html><body>\n" + body10 + "</body></html>\n");
    }
    static bool write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// One child's report: the first-frame times in seconds from its start, and its memory.
struct Run {
    std::vector<double> firsts;
    Memory memory;
    bool ok = false;
};

// Starts the programs at once and collects their reports.
std::vector<Run> runAtOnce(const QString& program, const std::vector<QStringList>& arguments)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    const long long start = monotonicNs();
    for (const QStringList& args : arguments) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processes.back()->start(program, args);
    }
    std::vector<Run> runs;
    for (auto& p : processes) {
        Run run;
        run.ok = p->waitForFinished(40000) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            long long ns = 0, rss = 0, pss = 0, priv = 0;
            int instance = 0;
            if (std::sscanf(line.constData(), "shown %d %lld", &instance, &ns) == 2 || std::sscanf(line.constData(), "first %lld", &ns) == 1)
                run.firsts.push_back(double(ns - start) / 1e9);
            else if (std::sscanf(line.constData(), "memory %lld %lld %lld", &rss, &pss, &priv) == 3)
                run.memory = {rss, pss, priv};
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

QString bareProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_player"); }

// `hugeHeap`: the child starts as zmnphost does; else it keeps the heap it was started with.
Run runPage(const QString& page, bool hugeHeap = true)
{
    const QString child = hugeHeap ? QStringLiteral("--page-child") : QStringLiteral("--page-child-plain");
    return runAtOnce(QCoreApplication::applicationFilePath(), {{child, page, QString::number(kHoldMs)}}).front();
}

std::vector<Run> runBare(int count)
{
    return runAtOnce(bareProgram(), std::vector<QStringList>(std::size_t(count), {fixture().clipUri, QString::number(kHoldMs)}));
}

bool complete(const Run& run, int frames) { return run.ok && int(run.firsts.size()) == frames && run.memory.rss > 0; }

double latest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }
double earliest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

bool ready(benchmark::State& state)
{
    if (!fixture().ok) state.SkipWithError("no clip, content or page");
    else if (!QFile::exists(bareProgram())) state.SkipWithError("bench_bare_player is not built");
    return fixture().ok && QFile::exists(bareProgram());
}

// One pair: the ten-embed page and `bareCount` bare players started at once, the side that goes
// first changing every pair. False when a run failed (the state then says which).
bool runPair(benchmark::State& state, int pair, int bareCount, Run* page, std::vector<Run>* bare)
{
    if (pair % 2 == 0) *page = runPage(fixture().page10);
    *bare = runBare(bareCount);
    if (pair % 2 == 1) *page = runPage(fixture().page10);
    for (const Run& b : *bare)
        if (!complete(b, 1)) {
            state.SkipWithError("a bare player failed");
            return false;
        }
    if (!complete(*page, kEmbeds)) state.SkipWithError("the page did not show every window");
    return complete(*page, kEmbeds);
}

// The last of ten windows to its first frame against the last of ten bare players.
void BM_LastFirstFrameOfTen(benchmark::State& state)
{
    if (!ready(state)) return;
    PairedTimes times;
    for (auto _ : state) {
        Run page;
        std::vector<Run> bare;
        if (!runPair(state, int(times.measured.size()), kEmbeds, &page, &bare)) return;
        double bareLast = 0;
        for (const Run& b : bare) bareLast = std::max(bareLast, b.firsts.front());
        times.measured.push_back(latest(page.firsts));
        times.reference.push_back(bareLast);
        state.SetIterationTime(times.measured.back() + bareLast);
    }
    times.report(state, "page", "bare", 1000, "ms");
}
BENCHMARK(BM_LastFirstFrameOfTen)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first window of the ten-embed page to show a frame against one bare player alone.
void BM_FirstWindowOfTen(benchmark::State& state)
{
    if (!ready(state)) return;
    PairedTimes times;
    for (auto _ : state) {
        Run page;
        std::vector<Run> bare;
        if (!runPair(state, int(times.measured.size()), 1, &page, &bare)) return;
        times.measured.push_back(earliest(page.firsts));
        times.reference.push_back(bare.front().firsts.front());
        state.SetIterationTime(times.measured.back() + times.reference.back());
    }
    times.report(state, "page", "bare", 1000, "ms");
}
BENCHMARK(BM_FirstWindowOfTen)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

// The ten-embed page's last first frame with the huge-page heap (a second start of the page
// host) against without it (one start, the heap as the machine gives it).
void BM_HugePageHeapLastFirstFrame(benchmark::State& state)
{
    if (!ready(state)) return;
    PairedTimes times;
    for (auto _ : state) {
        const bool hugeFirst = times.measured.size() % 2 == 0;
        const Run first = runPage(fixture().page10, hugeFirst);
        const Run second = runPage(fixture().page10, !hugeFirst);
        if (!complete(first, kEmbeds) || !complete(second, kEmbeds)) return state.SkipWithError("the page did not show every window");
        const Run& huge = hugeFirst ? first : second;
        const Run& plain = hugeFirst ? second : first;
        times.measured.push_back(latest(huge.firsts));
        times.reference.push_back(latest(plain.firsts));
        state.SetIterationTime(times.measured.back() + times.reference.back());
    }
    times.report(state, "huge_heap", "plain_heap", 1000, "ms");
}
BENCHMARK(BM_HugePageHeapLastFirstFrame)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// Resident memory of each embed past the first against one bare player's, after playing on.
// Also the proportional and private sets, for the share that libraries common to all are.
void BM_MemoryPerExtraEmbed(benchmark::State& state)
{
    if (!ready(state)) return;
    PairedTimes rss, pss;
    std::vector<double> bareRss, barePrivate, pageRss10, pageRss1;
    for (auto _ : state) {
        const Run page10 = runPage(fixture().page10);
        const Run bare = runBare(1).front();
        const Run page1 = runPage(fixture().page1);
        if (!complete(page10, kEmbeds) || !complete(page1, 1) || !complete(bare, 1)) return state.SkipWithError("a run failed");
        rss.measured.push_back(double(page10.memory.rss - page1.memory.rss) / (kEmbeds - 1));
        rss.reference.push_back(double(bare.memory.rss));
        pss.measured.push_back(double(page10.memory.pss - page1.memory.pss) / (kEmbeds - 1));
        pss.reference.push_back(double(bare.memory.pss));
        barePrivate.push_back(double(bare.memory.priv));
        pageRss10.push_back(double(page10.memory.rss));
        pageRss1.push_back(double(page1.memory.rss));
        state.SetIterationTime(1);
    }
    // Reported in MB; "speed" here is bare over page: 1 is as small, 0.83 is 1.2 x as large.
    rss.report(state, "embed_rss", "bare_rss", 1.0 / 1024, "MB");
    state.counters["bare_private_median_MB"] = PairedTimes::median(barePrivate) / 1024;
    state.counters["embed_pss_median_MB"] = PairedTimes::median(pss.measured) / 1024;
    state.counters["bare_pss_median_MB"] = PairedTimes::median(pss.reference) / 1024;
    state.counters["page10_rss_median_MB"] = PairedTimes::median(pageRss10) / 1024;
    state.counters["page1_rss_median_MB"] = PairedTimes::median(pageRss1) / 1024;
}
BENCHMARK(BM_MemoryPerExtraEmbed)->Iterations(kPairs)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--page-child") == 0) {
        zm::HugePageHeap::ensure(argv);  // as zmnphost starts
        return pageChild(argc, argv);
    }
    if (argc == 4 && std::strcmp(argv[1], "--page-child-plain") == 0) return pageChild(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZM_AUDIO_SINK")) qputenv("ZM_AUDIO_SINK", "fakesink");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
