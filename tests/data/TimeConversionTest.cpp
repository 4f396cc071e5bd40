// Key-frame time arithmetic: half-to-even rounding, and overflow or a zero rate as failures.

#include "data/TimeConversion.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

namespace zmtest {
namespace {

using namespace zmdata::timing;
using Result = std::optional<std::int32_t>;

// Turns a call that fills an out-parameter and returns bool into an optional, the value on success
// and nullopt on failure, so each case compares with one EXPECT_EQ.
template <class F>
Result run(F f)
{
    std::int32_t out = 0;
    return f(out) ? Result(out) : std::nullopt;
}

TEST(TimeConversion, RoundToLongHalfToEven)
{
    // Ties go to the even neighbour on both signs (2.5 to 2, 187.5 to 188); 2147483647.5 would
    // round to 2147483648 and fails, while -2147483648.5 rounds to the even -2147483648, which
    // fits.
    const std::pair<double, Result> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {62.5, 62}, {187.5, 188}, {-0.5, 0}, {-1.5, -2}, {0.49, 0}, {0.7, 1}, {-2.7, -3}, {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt}, {-2147483648.5, -2147483648}, {-2147483649.0, std::nullopt},
        {std::nan(""), std::nullopt}, {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    // Whatever rounding mode the program set.
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    // Every case runs under all four rounding modes, so roundToLong must give the same result
    // whatever mode is current.
    for (int mode : modes) {
        std::fesetround(mode);
        for (const auto& c : cases) EXPECT_EQ(run([&](auto& o) { return roundToLong(c.first, o); }), c.second) << c.first << " mode " << mode;
    }
    // Puts back the default mode so later tests do not run under FE_TOWARDZERO.
    std::fesetround(FE_TONEAREST);
}

TEST(TimeConversion, FramesOfStoredTimesAreThoseOfTheDivision)
{
    // Times near every half, and a spread of others, at common and odd rates.
    std::mt19937 rng(7);
    for (float rate : {25.0f, 29.97f, 23.976f, 30.0f, 59.94f, 12.5f, 0.3f, 999.9f, 7.77f}) {
        for (int i = 0; i < 20000; ++i) {
            // The first 10000 times are 0 to 9999 ms; the rest are random in [-1000000000,
            // 1000000000).
            const std::int32_t ms = i < 10000 ? i : static_cast<std::int32_t>(rng() % 2000000000u) - 1000000000;
            std::int32_t expected = 0;
            // Expected frame is rate times ms over 1000 in double, rounded half to even, plus one
            // for 1-based frames; for example 25 fps at 1000 ms gives 25, so frame 26. The bound
            // below INT32_MAX keeps that plus one from overflowing.
            const bool fits = roundToLong(double(rate) * double(ms) / 1000.0, expected) && expected < 2147483647;
            std::int32_t frame = 0;
            ASSERT_EQ(frameOfTime(ms, rate, frame), fits) << rate << " " << ms;
            if (fits) {
                ASSERT_EQ(frame, expected + 1) << rate << " " << ms;
            }
        }
    }
}

TEST(TimeConversion, StoredTimesAndBack)
{
    struct Case {
        std::int32_t frame;
        float rate;
        Result ms;
    };
    // Frame 2 at 16 fps is 62.5 ms, which rounds to the even 62, and frame 4 is 187.5, giving 188;
    // a zero rate fails, and frame 0 lies one frame before time zero, -40 ms at 25 fps.
    const Case toTime[] = {{1, 16, 0}, {2, 16, 62}, {4, 16, 188}, {26, 25, 1000}, {1, 0, std::nullopt}, {100000, 0.001f, std::nullopt},
                           {2, 29.97f, 33}, {0, 25, -40}};
    for (const Case& c : toTime) EXPECT_EQ(run([&](auto& o) { return timeOfFrame(c.frame, c.rate, o); }), c.ms) << c.frame << "@" << c.rate;

    // 20 ms at 25 fps is half a frame: ties go to the even 0, frame 1; 60 ms goes to 2, frame 3.
    const Case toFrame[] = {{2, 16, 62}, {4, 16, 188}, {26, 25, 1000}, {1, 0, 5000}, {1, 25, 19}, {1, 25, 20}, {3, 25, 60}};
    // Every toFrame case carries a time, so dereferencing ms is defined; a zero rate maps any time
    // to frame 1.
    for (const Case& c : toFrame) EXPECT_EQ(run([&](auto& o) { return frameOfTime(*c.ms, c.rate, o); }), c.frame) << *c.ms;
    EXPECT_EQ(run([](auto& o) { return frameOfTime(5, std::nanf(""), o); }), std::nullopt);
    // INT32_MAX ms at 1000 fps gives a frame that cannot be stored, so the call fails.
    EXPECT_EQ(run([](auto& o) { return frameOfTime(std::numeric_limits<std::int32_t>::max(), 1000.0f, o); }), std::nullopt);
}

TEST(TimeConversion, FrameNumbersOfOldFormats)
{
    // Frame number 0 becomes frame 1; INT32_MAX has no successor, so it fails.
    EXPECT_EQ(run([](auto& o) { return frameOfFrameNumber(0, o); }), 1);
    EXPECT_EQ(run([](auto& o) { return frameOfFrameNumber(std::numeric_limits<std::int32_t>::max(), o); }), std::nullopt);
    // 1 frame at 16 fps is 62.5 ms, rounded to 62, and 3 frames is 187.5, rounded to 188; 2147483
    // times 1000 fits 32 bits but 2147484 times 1000 does not, so the second fails even though its
    // quotient would fit.
    const std::tuple<std::int32_t, float, Result> cases[] = {
        {1, 16, 62}, {3, 16, 188}, {25, 25, 1000}, {0, 25, 0}, {3, 0, std::nullopt}, {0, 0, std::nullopt},
        {2147483, 1000, 2147483}, {2147484, 1000, std::nullopt},  // t * 1000 is a Long product
    };
    for (const auto& c : cases) {
        const auto [t, rate, ms] = c;
        // The bindings are copied into init-captures because lambdas cannot capture structured
        // bindings before C++20.
        EXPECT_EQ(run([&, t = t, rate = rate](auto& o) { return positionOfFrameNumber(t, rate, o); }), ms) << t;
    }
}

}  // namespace
}  // namespace zmtest
