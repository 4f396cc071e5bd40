// The control's transport over the real manager and pipelines, on every kind of container: Stop
// and the rewind at the end stand still on the frame at SelectionStart (shown, read back, and
// nothing after it), the loop goes back to exactly that frame, and each Run after them plays on
// from it.

#include "control/ZelmarinView.h"
#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "tests/control/ControlMedia.h"
#include "tests/control/HostFixture.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tools/mediagen/FrameCode.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

using namespace zm;
using namespace zmtest;
using mediagen::ClipSpec;
using mediagen::Container;

namespace {

struct TransportCase {
    ClipSpec clip;
    bool content = false;  // through a content file, with the effects filter in the graph
};

std::string caseName(const testing::TestParamInfo<TransportCase>& info)
{
    std::string name = ClipSpec::containerName(info.param.clip.container).toStdString();
    std::replace(name.begin(), name.end(), '-', '_');
    return name + (info.param.content ? "_content" : "");
}

// A missing encoder skips the case on a developer's machine and fails it under CI.
bool requireContainer(Container c)
{
    if (mediagen::ClipGenerator::available(c)) return true;
    if (qgetenv("CI") == "true") ADD_FAILURE() << "no encoder for " << ClipSpec::containerName(c).toStdString();
    return false;
}

// The frames the video pane presents, by their bar-coded numbers, in order.
class Presented {
public:
    explicit Presented(Canvas* canvas) : canvas_(canvas)
    {
        QObject::connect(canvas, &Canvas::framePresented, &loop_,
                         [this] { numbers.push_back(mediagen::FrameCode::read(canvas_->frame())); });
        loop_.wakeOn(canvas, &Canvas::framePresented);
        loop_.setPollInterval(10);
    }
    bool waitFor(const std::function<bool()>& done, int timeoutMs) { return loop_.wait(timeoutMs, done); }
    std::vector<int> numbers;

private:
    Canvas* canvas_;
    WaitLoop loop_;
};

class Transport : public HostFixture, public testing::WithParamInterface<TransportCase> {
protected:
    void SetUp() override
    {
        if (!ClassRegistry::find(QString::fromLatin1(manager::ProgID_ZelmarinMan))) GTEST_SKIP() << "the manager library is not built";
        const TransportCase& c = GetParam();
        if (!requireContainer(c.clip.container)) GTEST_SKIP() << "no encoder for this container";
        QString error;
        QString file = mediagen::ClipGenerator::ensure(c.clip, &error);
        ASSERT_FALSE(file.isEmpty()) << error.toStdString();
        if (c.content) {
            ContentSpec contentSpec;  // a hotspot below the bar codes, painted by the effects filter
            contentSpec.objects = {{QStringLiteral("box"), QRect(20, 70, 40, 40)}};
            file = contentBeside(dir.path(), file, QStringLiteral("c.zmf"), contentSpec);
            ASSERT_FALSE(file.isEmpty());
        }
        qputenv("ZM_AUDIO_SINK", "fakesink");
        embed(nullptr, 320, 300);
        put("FileName", Variant(file));
        ASSERT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
        ASSERT_EQ(get("MediaState").asLong(), zmocx_stopped);
        canvas = view()->picVideo->findChild<Canvas*>();
        ASSERT_TRUE(canvas);
        // Opened on its first frame; muxers may time pictures before the start, which no player
        // shows, so the numbers count from the one shown here.
        ASSERT_TRUE(waitFor([&] { return shownNumber() >= 0; }));
        first = shownNumber();
        frameMs = 1000.0 * c.clip.rateDen / c.clip.rateNum;
        // A selection that starts ten frames before the end: its end is the stream's.
        startFrame = c.clip.frames - first - 10;
        start = std::int32_t(std::ceil(startFrame * frameMs));
        put("SelectionStart", Variant(start));
        put("AutoRewind", Variant(true));
        put("LoopPlay", Variant(false));
    }
    void TearDown() override
    {
        release();
        Pump::run();
    }

    bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        WaitLoop loop;
        loop.setPollInterval(10);
        return loop.wait(timeoutMs, done);
    }
    int shownNumber() const { return mediagen::FrameCode::read(canvas->frame()); }
    int startNumber() const { return first + startFrame; }

    // What must hold once a Stop or a rewind has returned: the frame at SelectionStart shown and
    // read back, stopped, and no frame after it while several frame periods pass.
    void expectStandingAtStart()
    {
        EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
        EXPECT_EQ(shownNumber(), startNumber());
        EXPECT_EQ(get("MediaPosition").asLong(), start);
        EXPECT_EQ(view()->sldTracker->value(), start);
        const std::uint64_t serial = canvas->frameSerial();
        Presented after(canvas);
        EXPECT_FALSE(after.waitFor([&] { return canvas->frameSerial() != serial; }, int(3 * frameMs)))
            << "presented after the stop: " << testing::PrintToString(after.numbers);
        EXPECT_EQ(get("MediaPosition").asLong(), start);
        EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    }

    // Runs and expects the first frames presented to follow the frame at SelectionStart.
    void expectRunPlaysOnFromStart(Presented& log)
    {
        const std::size_t before = log.numbers.size();
        call("MediaRun");
        EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
        ASSERT_TRUE(log.waitFor([&] { return log.numbers.size() >= before + 3; }, 5000)) << testing::PrintToString(log.numbers);
        expectPlayedOn(log, before, startNumber() + 1);
    }

    // The frames presented from `from` on begin with `first` and go forward (a user-interface
    // thread that falls behind is given the newest frame, so later ones may be passed over).
    static void expectPlayedOn(const Presented& log, std::size_t from, int first)
    {
        const std::vector<int> seen(log.numbers.begin() + std::ptrdiff_t(from), log.numbers.end());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front(), first) << testing::PrintToString(log.numbers);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), std::less_equal<int>())) << testing::PrintToString(log.numbers);
    }

    QTemporaryDir dir;
    Canvas* canvas = nullptr;
    int first = 0;           // the number of the frame shown at position 0
    double frameMs = 40;
    int startFrame = 0;      // the frame at SelectionStart, counted from the first shown
    std::int32_t start = 0;  // SelectionStart, ms
};

TEST_P(Transport, StopAndTheRewindStandOnTheStartAndRunPlaysFromIt)
{
    std::mt19937 random(20261215u + unsigned(GetParam().clip.container));
    std::uniform_int_distribution<int> framesBeforeStop(1, 6);
    Presented log(canvas);

    // Stops at random moments while running (the first run plays from the open's cue), each
    // followed by a Run that plays on from the start of the selection.
    call("MediaRun");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const std::size_t seen = log.numbers.size() + std::size_t(framesBeforeStop(random));
        ASSERT_TRUE(log.waitFor([&] { return log.numbers.size() >= seen; }, 5000)) << testing::PrintToString(log.numbers);
        call("MediaStop");
        ASSERT_NO_FATAL_FAILURE(expectStandingAtStart());
        ASSERT_NO_FATAL_FAILURE(expectRunPlaysOnFromStart(log));
    }

    // Played to the end of the stream, the watchdog rewinds (AutoRewind) and stops.
    {
        SCOPED_TRACE("rewind at the end");
        ASSERT_TRUE(waitFor([&] { return get("MediaState").asLong() == zmocx_stopped; }));
        ASSERT_NO_FATAL_FAILURE(expectStandingAtStart());
        ASSERT_NO_FATAL_FAILURE(expectRunPlaysOnFromStart(log));
    }

    // LoopPlay: at the end playback goes back to exactly the frame at SelectionStart and on.
    {
        SCOPED_TRACE("loop");
        put("LoopPlay", Variant(true));
        const std::size_t from = log.numbers.size();
        const auto looped = [&] {
            for (std::size_t i = std::max<std::size_t>(from, 1); i + 2 < log.numbers.size(); ++i)
                if (log.numbers[i] < log.numbers[i - 1]) return true;
            return false;
        };
        ASSERT_TRUE(log.waitFor(looped, 5000)) << testing::PrintToString(log.numbers);
        EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
        std::size_t back = std::max<std::size_t>(from, 1);
        while (log.numbers[back] >= log.numbers[back - 1]) ++back;
        EXPECT_EQ(log.numbers[back], startNumber()) << testing::PrintToString(log.numbers);
        expectPlayedOn(log, back + 1, startNumber() + 1);
        put("LoopPlay", Variant(false));
        call("MediaStop");
        ASSERT_NO_FATAL_FAILURE(expectStandingAtStart());
    }
}

// A pause right after the graph was set playing (by a put while running, or by a run) stands
// still: at most the frame the pause catches is presented after it, then nothing while several
// frame periods pass.
class PauseAtOnce : public Transport {
protected:
    void expectStandingStill()
    {
        EXPECT_EQ(get("MediaState").asLong(), zmocx_paused);
        // Frames on their way to the window when the pause came, and the one the pause catches,
        // may still arrive; a graph that plays on never stays still for two frame periods.
        Presented after(canvas);
        std::uint64_t serial = canvas->frameSerial();
        for (int i = 0; i < 8 && after.waitFor([&] { return canvas->frameSerial() != serial; }, int(2 * frameMs)); ++i)
            serial = canvas->frameSerial();
        EXPECT_FALSE(after.waitFor([&] { return canvas->frameSerial() != serial; }, int(6 * frameMs)))
            << "presented after the pause: " << testing::PrintToString(after.numbers);
    }
};

TEST_P(PauseAtOnce, APauseRightAfterPlayingBeganStandsStill)
{
    put("SelectionStart", Variant(0));
    Presented log(canvas);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        call("MediaRun");
        const std::size_t seen = log.numbers.size() + 3;
        ASSERT_TRUE(log.waitFor([&] { return log.numbers.size() >= seen; }, 5000));
        put("MediaPosition", Variant(std::int32_t(std::lround(round * 5 * frameMs))));
        call("MediaPause");
        ASSERT_NO_FATAL_FAILURE(expectStandingStill());
        call("MediaRun");
        call("MediaPause");
        ASSERT_NO_FATAL_FAILURE(expectStandingStill());
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, PauseAtOnce,
                         testing::Values(TransportCase{{.container = Container::AviMjpeg}},
                                         TransportCase{{.container = Container::Mpeg, .rateNum = 30000, .rateDen = 1001, .audio = true}}),
                         caseName);

// One case for each kind of container of the frame matrix (the clips it makes, so the cache serves
// both), and one through a content file, whose effects filter shapes the video branch.
INSTANTIATE_TEST_SUITE_P(
    Containers, Transport,
    testing::Values(TransportCase{{.container = Container::AviMjpeg}}, TransportCase{{.container = Container::AviMjpeg}, true},
                    TransportCase{{.container = Container::AviRaw}},
                    TransportCase{{.container = Container::MovMjpeg, .rateNum = 30000, .rateDen = 1001}},
                    TransportCase{{.container = Container::MovH264, .rateNum = 30000, .rateDen = 1001, .audio = true}},
                    TransportCase{{.container = Container::Mpeg, .rateNum = 30000, .rateDen = 1001, .audio = true}},
                    TransportCase{{.container = Container::Dat, .audio = true}}, TransportCase{{.container = Container::FfMpeg1}},
                    TransportCase{{.container = Container::FfMpeg2, .audio = true}}, TransportCase{{.container = Container::FfDat}},
                    TransportCase{{.container = Container::PsMux, .audio = true, .gop = 15}},
                    TransportCase{{.container = Container::PsMuxUnparsed, .gop = 15}},
                    TransportCase{{.container = Container::PsMuxEs, .frames = 1500, .width = 320, .height = 240, .audio = true, .gop = 15}},
                    TransportCase{{.container = Container::TsH264, .rateNum = 30000, .rateDen = 1001, .audio = true, .gop = 30}}),
    caseName);

}  // namespace
