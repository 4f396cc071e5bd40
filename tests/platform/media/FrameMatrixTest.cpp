// Frame-exact positioning on every container the open dialogs offer: each frame of a
// clip in random order, frames around key-frame boundaries, the last frame and past it,
// and playing on from a put, made while the graph runs or before it runs.

#include "tests/platform/media/MediaTestSupport.h"
#include "platform/media/FrameTiming.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "tools/mediagen/FrameCode.h"
#include "tests/support/TestNeeds.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <string>

namespace zm::test {
namespace {

using mediagen::ClipSpec;
using mediagen::Container;

struct MatrixCase {
    Container container;
    int rateNum;
    int rateDen;
    bool audio;
    int gop = 12;
    // Pictures the muxer timed before the stream's start: no player shows them, so the frames
    // count from the first picture after them (frame n shows picture n + unshown). -1: as many as the
    // muxer timed so, which varies from run to run when it is fed straight from the encoder (it times
    // the first pictures by the encoder's pace); the first picture shown at open says how many.
    int unshown = 0;
    int frames = 100;
    int width = 160;
    int height = 120;
};

std::string caseName(const testing::TestParamInfo<MatrixCase>& info)
{
    std::string name = ClipSpec::containerName(info.param.container).toStdString();
    std::replace(name.begin(), name.end(), '-', '_');
    return name + (info.param.rateDen == 1 ? "_25" : "_2997") + (info.param.audio ? "_sound" : "")
           + (info.param.frames != 100 ? "_" + std::to_string(info.param.frames) : "");
}

ClipSpec specOf(const MatrixCase& c)
{
    ClipSpec clipSpec;
    clipSpec.container = c.container;
    clipSpec.rateNum = c.rateNum;
    clipSpec.rateDen = c.rateDen;
    clipSpec.audio = c.audio;
    clipSpec.gop = c.gop;
    clipSpec.frames = c.frames;
    clipSpec.width = c.width;
    clipSpec.height = c.height;
    return clipSpec;
}

// The numbers of the frames the video window presents, in the order it presents them.
class PresentedLog {
public:
    explicit PresentedLog(Canvas* canvas) : canvas_(canvas)
    {
        QObject::connect(canvas, &Canvas::framePresented, &loop_,
                         [this] {
                             numbers_.push_back(mediagen::FrameCode::read(canvas_->frame()));
                             times_.push_back(clock_.elapsed());
                         });
        clock_.start();
        loop_.wakeOn(canvas, &Canvas::framePresented);
    }
    const std::vector<int>& numbers() const { return numbers_; }
    // When each was presented (ms, from the log's start).
    const std::vector<qint64>& times() const { return times_; }
    // Waits (bounded) until `count` frames were presented.
    bool waitFor(std::size_t count, int timeoutMs = 10000)
    {
        return loop_.wait(timeoutMs, [&] { return numbers_.size() >= count; });
    }

private:
    Canvas* canvas_;
    QElapsedTimer clock_;
    WaitLoop loop_;
    std::vector<int> numbers_;
    std::vector<qint64> times_;
};

class FrameMatrix : public testing::TestWithParam<MatrixCase> {
protected:
    // Opens the case's clip paused on its first frame; the frames shown count from there.
    void open()
    {
        const MatrixCase c = GetParam();
        if (!mediagen::ClipGenerator::available(c.container)) ZM_MISSING() << "no encoder for this container";
        clipSpec = specOf(c);
        graph = std::make_unique<OpenGraph>(clipPath(clipSpec));
        ASSERT_TRUE(graph->ok()) << std::hex << graph->result();
        ASSERT_EQ(S_OK, graph->as<IMediaControl>()->Pause());
        ASSERT_TRUE(graph->waitPresented());
        unshown = c.unshown >= 0 ? c.unshown : graph->shownNumber();
        EXPECT_EQ(unshown, graph->shownNumber());
        if (c.unshown < 0) {
            EXPECT_GT(unshown, 0);
            ASSERT_LT(unshown, clipSpec.frames / 2);
        }
        // The frame count at open covers the pictures shown, each of which positioning reaches.
        count = clipSpec.frames - unshown;
        timing = FrameTiming(clipSpec.rateNum, clipSpec.rateDen, count * clipSpec.duration() / clipSpec.frames);
    }
    double startOf(int frame) const { return double(timing.frameStart(frame)) / 1e9; }
    // Where the tests of playing on put the graph: far from the start, with ten frames and more after it.
    int putFrame() const { return std::min(60, count - 12); }
    // The frame shown now, counted from the first one the player presents.
    int shownFrame() const { return graph->shownNumber() - unshown; }

    // Waits (bounded) for ten frames presented, pauses, and expects them to be the ten from `first` on.
    // The first frames a log saw are `first` on, in order.
    template <class Log>
    void expectPlayedFrom(Log& log, int first)
    {
        constexpr std::size_t seen = 10;
        EXPECT_TRUE(log.waitFor(seen)) << testing::PrintToString(log.numbers());
        ASSERT_EQ(S_OK, graph->as<IMediaControl>()->Pause());
        std::vector<int> frames;
        for (int number : log.numbers()) frames.push_back(number - unshown);
        ASSERT_GE(frames.size(), seen);
        frames.resize(seen);
        std::vector<int> expected(seen);
        std::iota(expected.begin(), expected.end(), first);
        EXPECT_EQ(expected, frames);
    }

    ClipSpec clipSpec;
    std::unique_ptr<OpenGraph> graph;
    int unshown = 0;
    int count = 0;
    FrameTiming timing;
};

TEST_P(FrameMatrix, EveryRequestedFrameIsShown)
{
    ASSERT_NO_FATAL_FAILURE(open());
    if (IsSkipped()) return;
    OpenGraph& g = *graph;
    REFTIME duration = 0;
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->get_Duration(&duration));
    EXPECT_EQ(count, std::lround(duration * 1e9 / double(timing.frameDuration())));

    std::vector<int> frames(count);
    std::iota(frames.begin(), frames.end(), 0);
    std::mt19937 random(20261214);
    std::shuffle(frames.begin(), frames.end(), random);
    // Around key-frame boundaries, walking backwards and forwards over them.
    for (int k = clipSpec.gop - unshown % clipSpec.gop; k < count; k += clipSpec.gop)
        for (int f : {k - 1, k, k + 1, k, k - 1}) frames.push_back(std::clamp(f, 0, count - 1));

    std::vector<std::string> misses;
    for (int frame : frames) {
        const int shown = g.showAt(startOf(frame)) - unshown;
        if (shown != frame) misses.push_back(std::to_string(frame) + "->" + std::to_string(shown));
    }
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << frames.size() << " wrong: " << testing::PrintToString(misses);

    const auto pictureAt = [&](double seconds) { return g.showAt(seconds) - unshown; };
    // Within a frame: the frame containing t + 1 ms, so a position 0.5 ms before a frame starts shows it.
    EXPECT_EQ(41, pictureAt(startOf(41) - 0.0005));
    EXPECT_EQ(40, pictureAt(startOf(41) - 0.002));
    // The last frames, the end and past it.
    const int last = count - 1;
    for (int frame = std::max(last - 12, 0); frame < last; ++frame) EXPECT_EQ(frame, pictureAt(startOf(frame)));
    EXPECT_EQ(last, pictureAt(startOf(last)));
    EXPECT_EQ(last, pictureAt(startOf(last) + 0.001));
    EXPECT_EQ(last, pictureAt(duration));
    EXPECT_EQ(last, pictureAt(duration + 5));
    // While paused the position is the shown frame's start.
    EXPECT_EQ(17, pictureAt(startOf(17) + 0.01));
    double position = -1;
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->get_CurrentPosition(&position));
    EXPECT_NEAR(startOf(17), position, 0.0015);
    // Asking for the frame shown presents it once more, as every positioning presents one frame.
    const std::uint64_t presented = g.media()->presentedFrames();
    EXPECT_EQ(17, pictureAt(startOf(17)));
    EXPECT_EQ(presented + 1, g.media()->presentedFrames());
}

// A put while running: the position reads back the put at once, and the frames presented from
// then on run in order from the frame put, none from before it. The user-interface thread is held
// up before the put, as on a loaded machine, so frames from before the put wait in its queue.
TEST_P(FrameMatrix, PutWhileRunningPlaysOnFromTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(open());
    if (IsSkipped()) return;
    OpenGraph& g = *graph;
    ASSERT_EQ(20, g.showAt(startOf(20)) - unshown);
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    WaitLoop playing;
    playing.setPollInterval(10);
    ASSERT_TRUE(playing.wait(10000, [&] { return shownFrame() >= 23; })) << shownFrame();
    ASSERT_TRUE(g.holdUntilPlayed(startOf(shownFrame() + 5)));

    const int put = putFrame();
    PresentedLog log(qobject_cast<Canvas*>(g.media()->videoWidget()));
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->put_CurrentPosition(startOf(put)));
    double position = -1;
    ASSERT_EQ(S_OK, g.as<IMediaPosition>()->get_CurrentPosition(&position));
    EXPECT_GE(position, startOf(put) - 0.0015);
    EXPECT_LT(position, startOf(put) + 0.5);

    ASSERT_NO_FATAL_FAILURE(expectPlayedFrom(log, put));
    // Playback goes on from the frame put at once: waiting for the frame after it takes no
    // longer than the eight frames after that (a graph whose clock restarted before the frame
    // put stands still for the time between).
    const auto& times = log.times();
    EXPECT_LT(times[1] - times[0], times[9] - times[1]) << testing::PrintToString(times);
}

// Running after a put while paused plays on from the frame put at once, in order.
TEST_P(FrameMatrix, RunAfterAPutPlaysOnFromTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(open());
    if (IsSkipped()) return;
    OpenGraph& g = *graph;
    const int put = putFrame();
    ASSERT_EQ(put, g.showAt(startOf(put)) - unshown);
    // Read as played: frames that come together at the start may reach the window as the newest.
    PlayedFrames log(g.media()->pipeline());
    ASSERT_EQ(S_OK, g.as<IMediaControl>()->Run());
    ASSERT_NO_FATAL_FAILURE(expectPlayedFrom(log, put + 1));
    // Waiting for the first frame takes no longer than the eight frames after it.
    const auto times = log.times();
    EXPECT_LT(times[0], times[8] - times[0]) << testing::PrintToString(times);
}
// Played after a put, the frames go on in order from the frame put.
TEST_P(FrameMatrix, PlaysOnFromTheFramePut)
{
    ASSERT_NO_FATAL_FAILURE(open());
    if (IsSkipped()) return;
    OpenGraph& g = *graph;
    // Mid-group, a group start, and the start again after playing.
    for (int frame : {count / 3 + 1, (count / 2 + unshown) / clipSpec.gop * clipSpec.gop - unshown, 0}) {
        ASSERT_EQ(frame, g.showAt(startOf(frame)) - unshown);
        std::vector<int> expected(6);
        std::iota(expected.begin(), expected.end(), frame + unshown + 1);
        EXPECT_EQ(expected, g.runAndRead(expected.size())) << "played from frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Containers, FrameMatrix,
                         testing::Values(MatrixCase{Container::AviMjpeg, 25, 1, false},
                                         MatrixCase{Container::AviRaw, 25, 1, false},
                                         MatrixCase{Container::MovMjpeg, 30000, 1001, false},
                                         MatrixCase{Container::MovH264, 25, 1, false},
                                         MatrixCase{Container::MovH264, 30000, 1001, true},
                                         MatrixCase{Container::AviMjpeg, 30000, 1001, true},
                                         MatrixCase{Container::Mpeg, 25, 1, false},
                                         MatrixCase{Container::Mpeg, 30000, 1001, true},
                                         MatrixCase{Container::Dat, 25, 1, false},
                                         MatrixCase{Container::Dat, 25, 1, true},
                                         MatrixCase{Container::FfMpeg1, 25, 1, false},
                                         MatrixCase{Container::FfMpeg2, 25, 1, true},
                                         MatrixCase{Container::FfDat, 25, 1, false},
                                         MatrixCase{Container::PsMux, 25, 1, true, 15, 11},
                                         MatrixCase{Container::PsMuxUnparsed, 25, 1, false, 15, -1},
                                         MatrixCase{Container::PsMuxEs, 25, 1, true, 15, 0, 1500, 320, 240},
                                         MatrixCase{Container::TsH264, 30000, 1001, true, 30},
                                         MatrixCase{Container::TsH264, 30000, 1001, false, 30, 0, 300}),
                         caseName);

}  // namespace
}  // namespace zm::test
