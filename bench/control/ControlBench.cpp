// The control's FileName put until OpenComplete on a 720p content file, beside the manager's own
// open of the same file (its ZMFileName put), in new objects for each open and again in the same
// ones. Both sides run in pairs, alternating which goes first; each reports the min and the median
// of its opens (ms), and the control's overhead on the medians.

#include "interfaces/Zelmarin.h"
#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/ControlSite.h"
#include "platform/ui/WindowHandles.h"
#include "tests/control/ControlMedia.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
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
        zmtest::ContentSpec contentSpec;
        contentSpec.width = kWidth;
        contentSpec.height = kHeight;
        contentSpec.duration = kFrames / 25.0f;
        contentSpec.objects = {{QStringLiteral("box"), QRect(100, 100, 200, 200)}};
        contentSpec.objects[0].lastFrame = kFrames;
        content = zmtest::contentBeside(dir.path(), zmtest::controlClip(kWidth, kHeight, kFrames), QStringLiteral("bench.zmf"), contentSpec);
        ready = !content.isEmpty();
    }
};

// One side of the comparison: a manager alone, or a control in a host (with its own manager).
class ManagerSide {
public:
    explicit ManagerSide(QWidget& owner) : man_(ClassRegistry::create<IDispatch>(QString::fromLatin1(manager::ProgID_ZelmarinMan)))
    {
        if (man_) putProperty(man_.get(), manager::ManDispId::VideoWndOwner, Variant(WindowHandles::registerWidget(&owner)));
    }
    ~ManagerSide()
    {
        Args none;
        if (man_) man_->Invoke(manager::ManDispId::MediaClear, InvokeKind::Method, none, nullptr);
    }
    // The open's time in ms, or -1 when it failed.
    double open(const QString& content)
    {
        if (!man_) return -1;
        QElapsedTimer t;
        t.start();
        putProperty(man_.get(), manager::ManDispId::ZMFileName, Variant(content));
        const double ms = t.nsecsElapsed() / 1e6;
        Variant status;
        getProperty(man_.get(), manager::ManDispId::Status, status);
        return status.asLong() == manager::zmNotReady ? -1 : ms;
    }

private:
    ComPtr<IDispatch> man_;
};

class ControlSide {
public:
    explicit ControlSide(QWidget& host) : site_(make<ControlSite>(&host))
    {
        if (failed(site_->embed(QString::fromLatin1(kZelmarinProgId), nullptr))) return;
        site_->setExtent(320 * site_->twipsPerPixel(), 300 * site_->twipsPerPixel());
        sink_ = EventSink::create([this](DispId id, Args&) { completed_ += id == ZelmarinEvent::OpenComplete; });
        connection_ = EventConnection(site_->control().get(), kZelmarinEvents, sink_.get());
    }
    ~ControlSide()
    {
        connection_.disconnect();
        site_->close();
        Pump::run();
    }
    double open(const QString& content)
    {
        if (!site_->control()) return -1;
        const int before = completed_;
        QElapsedTimer t;
        t.start();
        putProperty(site_->control().get(), ZelmarinDispId::FileName, Variant(content));
        const double ms = t.nsecsElapsed() / 1e6;
        return completed_ == before + 1 ? ms : -1;
    }

private:
    ComPtr<ControlSite> site_;
    ComPtr<EventSink> sink_;
    EventConnection connection_;
    int completed_ = 0;
};

void report(benchmark::State& state, const char* side, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(side) + "_min_ms"] = ms.front();
    state.counters[std::string(side) + "_median_ms"] = ms[ms.size() / 2];
}

// `fresh`: new objects for every open (a page that embeds the control); otherwise one control and
// one manager open the file again and again (the player).
void runOpens(benchmark::State& state, bool fresh)
{
    static Media media;
    if (!media.ready) {
        state.SkipWithError("no 720p clip or content file on this machine");
        return;
    }
    QWidget host;
    host.resize(640, 480);
    host.show();
    std::unique_ptr<ManagerSide> managerSide;
    std::unique_ptr<ControlSide> controlSide;
    std::vector<double> manager;
    std::vector<double> control;
    bool controlFirst = false;
    const auto side = [&](auto& held) -> auto& {
        using T = typename std::decay_t<decltype(held)>::element_type;
        if (fresh || !held) held = std::make_unique<T>(host);
        return *held;
    };
    for (auto _ : state) {
        double m = 0;
        double c = 0;
        if (controlFirst) c = side(controlSide).open(media.content);
        m = side(managerSide).open(media.content);
        if (!controlFirst) c = side(controlSide).open(media.content);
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
    state.counters["overhead_pct"] = 100.0 * (control[control.size() / 2] / manager[manager.size() / 2] - 1.0);
}

void BM_OpenInNewControl720p(benchmark::State& state) { runOpens(state, true); }
void BM_OpenAgain720p(benchmark::State& state) { runOpens(state, false); }
BENCHMARK(BM_OpenInNewControl720p)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAgain720p)->Iterations(15)->Unit(benchmark::kMillisecond);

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
