// Frame-exact positioning on every container the open dialogs offer: each frame of a
// 100-frame clip in random order, frames around key-frame boundaries, the last frame and past it.

#include "tests/platform/media/MediaTestSupport.h"
#include "platform/media/FrameTiming.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <random>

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

ClipSpec clipOf(const MatrixCase& c)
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

// Each case opens its clip and pauses on the first frame.
class FrameMatrix : public testing::TestWithParam<MatrixCase> {
protected:
    void SetUp() override
    {
        if (!mediagen::ClipGenerator::available(c.container)) GTEST_SKIP() << "no encoder for this container";
        graph = std::make_unique<OpenGraph>(clipPath(clipSpec));
        ASSERT_TRUE(graph->ok()) << std::hex << graph->result();
        ASSERT_EQ(S_OK, graph->as<IMediaControl>()->Pause());
        ASSERT_TRUE(graph->waitPresented());
    }

    const MatrixCase c = GetParam();
    const ClipSpec clipSpec = clipOf(c);
    std::unique_ptr<OpenGraph> graph;
};

TEST_P(FrameMatrix, EveryRequestedFrameIsShown)
{
    OpenGraph& g = *graph;
    const int unshown = c.unshown >= 0 ? c.unshown : g.shownNumber();
    EXPECT_EQ(unshown, g.shownNumber());
    if (c.unshown < 0) {
        EXPECT_GT(unshown, 0);
        ASSERT_LT(unshown, clipSpec.frames / 2);
    }

    // The frame count at open covers the pictures shown, each of which positioning reaches.
    const int count = clipSpec.frames - unshown;
    const FrameTiming timing(clipSpec.rateNum, clipSpec.rateDen, count * clipSpec.duration() / clipSpec.frames);
    const auto startOf = [&](int frame) { return double(timing.frameStart(frame)) / 1e9; };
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

// Played after a put, the frames go on in order from the frame put.
TEST_P(FrameMatrix, PlaysOnFromTheFramePut)
{
    OpenGraph& g = *graph;
    const int unshown = g.shownNumber();
    const int count = clipSpec.frames - unshown;
    const FrameTiming timing(clipSpec.rateNum, clipSpec.rateDen, 0);
    // Mid-group, a group start, and the start again after playing.
    for (int frame : {count / 3 + 1, (count / 2 + unshown) / clipSpec.gop * clipSpec.gop - unshown, 0}) {
        ASSERT_EQ(frame, g.showAt(double(timing.frameStart(frame)) / 1e9) - unshown);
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
