// Frame arithmetic of frame-exact positioning, as a table.

#include "platform/media/FrameTiming.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

constexpr std::int64_t ms = 1'000'000;

struct PositionCase {
    int num, den;
    std::int64_t duration;
    std::int64_t position;
    std::int64_t frame;
};

TEST(FrameTiming, PositionShowsTheFrameContainingPositionPlusOneMillisecond)
{
    const std::int64_t ntscStart40 = 1'334'666'666;  // 40 * 1001 / 30000 s, floored
    const PositionCase cases[] = {
        {25, 1, 4000 * ms, 0, 0},
        {25, 1, 4000 * ms, 39 * ms, 1},      // 1 ms before frame 1 begins: frame 1
        {25, 1, 4000 * ms, 38 * ms, 0},      // 2 ms before it: still frame 0
        {25, 1, 4000 * ms, 1640 * ms, 41},
        {25, 1, 4000 * ms, 3960 * ms, 99},   // the last frame
        {25, 1, 4000 * ms, 4000 * ms, 99},   // the end clamps to the last frame
        {25, 1, 4000 * ms, 90'000 * ms, 99}, // far past it too
        {25, 1, 4000 * ms, -5 * ms, 0},
        {30000, 1001, 3'336'667'000, ntscStart40, 40},
        {30000, 1001, 3'336'667'000, ntscStart40 - 1 * ms, 40},
        {30000, 1001, 3'336'667'000, ntscStart40 - 2 * ms, 39},
        {30000, 1001, 3'336'667'000, 3'400 * ms, 99},
    };
    for (const auto& c : cases) {
        const FrameTiming t(c.num, c.den, c.duration);
        EXPECT_EQ(c.frame, t.frameForPosition(c.position)) << c.num << "/" << c.den << " at " << c.position;
    }
}

TEST(FrameTiming, FramesStartsAndSeekTargets)
{
    const FrameTiming pal(25, 1, 4000 * ms);
    EXPECT_EQ(100, pal.frameCount());
    EXPECT_EQ(40 * ms, pal.frameDuration());
    EXPECT_EQ(1640 * ms, pal.frameStart(41));
    EXPECT_EQ(1660 * ms, pal.seekTarget(41));
    EXPECT_EQ(41, pal.frameAt(1640 * ms));
    EXPECT_EQ(40, pal.frameAt(1640 * ms - 1));

    const FrameTiming ntsc(30000, 1001, 3'336'666'667);
    EXPECT_EQ(100, ntsc.frameCount());
    EXPECT_EQ(33'366'667, ntsc.frameDuration());
    EXPECT_EQ(3'303'300'000, ntsc.frameStart(99));
    // Every frame's seek target lies inside that frame, away from both ends.
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(k, ntsc.frameAt(ntsc.seekTarget(k)));
        EXPECT_GT(ntsc.seekTarget(k) - ntsc.frameStart(k), 16 * ms);
    }
    // A duration a little short or long still counts whole frames.
    EXPECT_EQ(100, FrameTiming(25, 1, 3990 * ms).frameCount());
    EXPECT_EQ(100, FrameTiming(25, 1, 4010 * ms).frameCount());
}

TEST(FrameTiming, StopCutKeepsFramesStartingBeforeTheStop)
{
    const FrameTiming pal(25, 1, 4000 * ms);
    const FrameTiming ntsc(30000, 1001, 3'336'666'667);
    const struct {
        const FrameTiming& timing;
        std::int64_t stop;
        std::int64_t firstCut;  // the first frame the stop leaves out
    } cases[] = {
        {pal, 800 * ms, 20},       // on a frame's start: that frame is out
        {pal, 800 * ms + 1, 21},   // just inside it: that frame still plays
        {pal, 799 * ms, 20},
        {pal, 0, 0},               // nothing plays
        {ntsc, 667'333'333, 20},   // frame 20 starts at 667'333'333.3
        {ntsc, 667'333'334, 21},
    };
    for (const auto& c : cases) {
        const std::int64_t cut = c.timing.stopCut(c.stop);
        // Timestamps a little below a frame's start still count as that frame.
        if (c.firstCut > 0) {
            EXPECT_LT(c.timing.frameStart(c.firstCut - 1), cut) << c.stop;
        }
        EXPECT_GE(c.timing.frameStart(c.firstCut) - 500'000, cut) << c.stop;
    }
    EXPECT_EQ(1234, FrameTiming().stopCut(1234));
}

TEST(FrameTiming, UnknownRateOrDuration)
{
    const FrameTiming none;
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(0, none.frameDuration());
    EXPECT_EQ(0, none.frameForPosition(5 * ms));
    // Without a duration nothing clamps.
    EXPECT_EQ(250, FrameTiming(25, 1, 0).frameForPosition(10'000 * ms));
}

}  // namespace
}  // namespace zm
