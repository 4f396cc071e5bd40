// The control's FileName put until OpenComplete on a 720p content file, beside the manager's own
// open of the same file (its ZMFileName put). Both sides run in pairs, alternating which goes
// first, on fresh objects; each reports the min and the median of its opens (ms), and the
// control's overhead on the medians.

#include "interfaces/Zelmarin.h"
#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/ControlSite.h"
#include "platform/ui/WindowHandles.h"
#include "tests/control/ContentFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace zm;

constexpr int kWidth = 1280, kHeight = 720, kFrames = 50;

struct Media {
    QTemporaryDir dir;
    QString content;
    bool ready = false;
    Media()
    {
        const QString clip = zmtest::controlClip(kWidth, kHeight, kFrames);
        content = dir.filePath(QStringLiteral("bench.zmf"));
        ready = !clip.isEmpty() && QFile::copy(clip, dir.filePath(QStringLiteral("clip.avi")))
                && zmtest::writeContentFile(content, QStringLiteral("clip.avi"), kWidth, kHeight, kFrames,
                                            {{QStringLiteral("box"), QRect(100, 100, 200, 200), 0, QString(), QStringLiteral("d")}});
    }
};

double openWithManager(const QString& content, QWidget& owner)
{
    ComPtr<IDispatch> man = ClassRegistry::create<IDispatch>(QString::fromLatin1(manager::ProgID_ZelmarinMan));
    if (!man) return -1;
    putProperty(man.get(), manager::ManDispId::VideoWndOwner, Variant(WindowHandles::registerWidget(&owner)));
    QElapsedTimer t;
    t.start();
    putProperty(man.get(), manager::ManDispId::ZMFileName, Variant(content));
    const double ms = t.nsecsElapsed() / 1e6;
    Variant status;
    getProperty(man.get(), manager::ManDispId::Status, status);
    Args none;
    man->Invoke(manager::ManDispId::MediaClear, InvokeKind::Method, none, nullptr);
    return status.asLong() == manager::zmNotReady ? -1 : ms;
}

double openWithControl(const QString& content, QWidget& host)
{
    auto site = make<ControlSite>(&host);
    if (failed(site->embed(QString::fromLatin1(kZelmarinProgId), nullptr))) return -1;
    site->setExtent(320 * site->twipsPerPixel(), 300 * site->twipsPerPixel());
    int completed = 0;
    auto sink = EventSink::create([&](DispId id, Args&) { completed += id == ZelmarinEvent::OpenComplete; });
    EventConnection c(site->control().get(), kZelmarinEvents, sink.get());
    QElapsedTimer t;
    t.start();
    putProperty(site->control().get(), ZelmarinDispId::FileName, Variant(content));
    const double ms = t.nsecsElapsed() / 1e6;
    c.disconnect();
    site->close();
    Pump::run();
    return completed == 1 ? ms : -1;
}

void report(benchmark::State& state, const char* side, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(side) + "_min_ms"] = ms.front();
    state.counters[std::string(side) + "_median_ms"] = ms[ms.size() / 2];
}

void BM_OpenContent720p(benchmark::State& state)
{
    static Media media;
    if (!media.ready) {
        state.SkipWithError("no 720p clip or content file on this machine");
        return;
    }
    QWidget host;
    host.resize(640, 480);
    host.show();
    std::vector<double> manager;
    std::vector<double> control;
    bool controlFirst = false;
    for (auto _ : state) {
        double m = 0;
        double c = 0;
        if (controlFirst) {
            c = openWithControl(media.content, host);
            m = openWithManager(media.content, host);
        } else {
            m = openWithManager(media.content, host);
            c = openWithControl(media.content, host);
        }
        controlFirst = !controlFirst;
        if (m < 0 || c < 0) {
            state.SkipWithError("an open failed");
            return;
        }
        manager.push_back(m);
        control.push_back(c);
    }
    report(state, "manager", manager);
    report(state, "control", control);
    std::sort(manager.begin(), manager.end());
    std::sort(control.begin(), control.end());
    state.counters["overhead_pct"] = 100.0 * (control[control.size() / 2] / manager[manager.size() / 2] - 1.0);
}
BENCHMARK(BM_OpenContent720p)->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zm::ScriptedPrompts prompts;  // nothing modal while timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
