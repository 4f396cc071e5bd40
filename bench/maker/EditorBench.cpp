// The editing window's two speed goals, on generated clips of a moving square.
//
// BM_TrackingLoop: the whole tracking command over 50 frames (each frame positioned with the
// repaint wait, handed to the tracker from the canvas, searched, its outline kept, the key frames
// stored), reported as frames per second (min and median of the runs' rates).
// BM_StepBesideSeek: 500 steps of the window (alternately forward and back: GotoFrame with its
// repaint wait and hotspot redraw) interleaved with 500 frame-exact seeks of the media layer on
// its own graph of the same clip, each waited until presented; min and median per step of each
// side and the ratio of the medians.

#include "interfaces/zmData.h"
#include "maker/editor/EditingWindow.h"
#include "maker/editor/FrameArithmetic.h"
#include "maker/editor/VideoDisplay.h"
#include "maker/shell/FrameWindow.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/media/FilterGraph.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/MovingSquareClip.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <memory>
#include <vector>

using namespace zm;
using namespace zm::maker;

namespace {

using Clock = std::chrono::steady_clock;

class Samples {
public:
    void add(double v) { values_.push_back(v); }
    double min() const { return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end()); }
    double max() const { return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end()); }
    double median()
    {
        std::sort(values_.begin(), values_.end());
        return values_.empty() ? 0 : values_[values_.size() / 2];
    }

private:
    std::vector<double> values_;
};

zmtest::MovingSquare square(int width, int height, int frames)
{
    zmtest::MovingSquare clip;
    clip.width = width;
    clip.height = height;
    clip.frames = frames;
    clip.side = height / 10;
    clip.step = std::max(1, height / 120);
    return clip;
}

// A frame with one editing window that has the clip open.
struct Session {
    ScriptedPrompts prompts;
    std::unique_ptr<FrameWindow> frame = std::make_unique<FrameWindow>();
    EditingWindow* window = nullptr;

    bool open(const QString& path, QSize windowSize)
    {
        frame->showModal = [](QDialog&) { return 0; };
        EditingWindow::install(*frame);
        frame->resize(windowSize);
        frame->show();
        frame->FileNewProc();
        window = static_cast<EditingWindow*>(frame->OpenedForms().back());
        window->parentWidget()->showMaximized();
        window->OpenVideoProc(path);
        if (!QTest::qWaitFor([&] { return window->videoLoaded(); }, 30000)) return false;
        // The video pane wide enough to show the video at its own size.
        const QSize video = window->ActiveMovie1()->videoSize();
        window->MainSizeControls((video.width() + 2 * 8 + 4) * int(std::lround(Canvas::twipsPerPixel())));
        return true;
    }
    ~Session()
    {
        if (window) window->zmfile()->SetChanged(false);
    }
};

void BM_TrackingLoop(benchmark::State& state)
{
    const auto clip = square(int(state.range(0)), int(state.range(1)), 60);
    const QString path = zmtest::movingSquareClip(clip);
    Session s;
    if (path.isEmpty() || !s.open(path, QSize(int(state.range(0)) + 400, int(state.range(1)) + 300))) {
        state.SkipWithError("the clip did not open");
        return;
    }
    EditingWindow& w = *s.window;
    auto object = [&] {
        ComPtr<zmdata::_cObject> o;
        w.zmfile()->AddObject("Square", QString(), Variant(QString()), o);
        return o;
    }();
    const QRect start = clip.at(1);
    Samples rate;
    for (auto _ : state) {
        // Each run starts from frame 1 with only the first key frame.
        for (std::int32_t f = 2; f <= 60; ++f) object->DelKeyFrame(f);
        ComPtr<zmdata::_cKeyFrame> k;
        object->AddKeyFrame(1, std::int16_t(start.left()), std::int16_t(start.top()), std::int16_t(start.right()), std::int16_t(start.bottom()), false, k);
        std::int32_t first = 1;
        w.GotoFrame(first);
        w.ZelEdit()->setSelectedItem(w.ZelEdit()->GetHotspotIndex("Square"));
        s.prompts.answer(vbOK);
        s.prompts.answer(vbYes);
        const auto t0 = Clock::now();
        w.TrackProc(51);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        const int tracked = object->KeyframeNum() - 1;
        if (tracked != 50) {
            state.SkipWithError("the run did not track 50 frames");
            return;
        }
        rate.add(tracked / seconds);
    }
    state.counters["fps_min"] = rate.min();
    state.counters["fps_median"] = rate.median();
    state.counters["fps_max"] = rate.max();
    state.counters["canvas_width"] = w.ActiveMovie1()->canvas()->width();
    state.counters["canvas_height"] = w.ActiveMovie1()->canvas()->height();
}

void BM_StepBesideSeek(benchmark::State& state)
{
    constexpr int kFrames = 120;
    const auto clip = square(int(state.range(0)), int(state.range(1)), kFrames);
    const QString path = zmtest::movingSquareClip(clip);
    Session s;
    if (path.isEmpty() || !s.open(path, QSize(int(state.range(0)) + 400, int(state.range(1)) + 300))) {
        state.SkipWithError("the clip did not open");
        return;
    }
    EditingWindow& w = *s.window;
    // The media layer alone: its own graph of the same clip, a seek then the presented frame.
    ComPtr<IGraphBuilder> graph = FilterGraph::create();
    graph.query<IMediaGraph>()->setAudioSink(QStringLiteral("fakesink"));
    if (failed(graph->RenderFile(path, QString()))) {
        state.SkipWithError("the graph did not open");
        return;
    }
    graph.query<IMediaControl>()->Pause();
    auto* canvas = qobject_cast<Canvas*>(graph.query<IMediaGraph>()->videoWidget());
    canvas->resize(w.ActiveMovie1()->canvas()->size());
    canvas->show();
    const double perFrame = w.ActiveMovie1()->secondsPerFrame();
    const auto seek = [&](std::int32_t frame) {
        const std::uint64_t before = canvas->frameSerial();
        graph.query<IMediaPosition>()->put_CurrentPosition(FrameArithmetic::startOf(frame, perFrame));
        WaitLoop loop;
        loop.wakeOn(canvas, &Canvas::framePresented);
        loop.wait(5000, [&] { return canvas->frameSerial() > before; });
    };
    Samples editor, media;
    for (auto _ : state) {
        std::int32_t at = 1;
        w.GotoFrame(at);
        seek(1);
        for (int i = 0; i < 500; ++i) {
            // Forward through the clip, then back, then forward again: every step moves one frame.
            const bool forward = (i / (kFrames - 1)) % 2 == 0;
            const std::int32_t target = w.GetFrame() + (forward ? 1 : -1);
            const bool editorFirst = i % 2 == 0;
            const auto stepEditor = [&] {
                const auto t0 = Clock::now();
                w.VideoStepProc(forward ? 2 : 1);
                editor.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            };
            const auto stepMedia = [&] {
                const auto t0 = Clock::now();
                seek(target);
                media.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            };
            if (editorFirst) {
                stepEditor();
                stepMedia();
            } else {
                stepMedia();
                stepEditor();
            }
            if (w.GetFrame() != target) {
                state.SkipWithError("a step did not reach its frame");
                return;
            }
        }
    }
    state.counters["editor_min_us"] = editor.min();
    state.counters["editor_median_us"] = editor.median();
    state.counters["media_min_us"] = media.min();
    state.counters["media_median_us"] = media.median();
    state.counters["median_ratio"] = editor.median() / std::max(media.median(), 1e-9);
}

}  // namespace

BENCHMARK(BM_TrackingLoop)->Args({720, 576})->Args({1920, 1080})->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepBesideSeek)->Args({720, 576})->Iterations(1)->Unit(benchmark::kMillisecond);

// The window and the canvas are widgets: run with an application on the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmMakerBench"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
