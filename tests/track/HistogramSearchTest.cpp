/*
 * Tests the histogram window search in three layers. planSearch turns a start point, hotspot
 * extents, track scale and image bounds into a clamped range of window positions. scanOrder lists
 * the windows that range yields, and closeEnough decides whether a distance counts as a match. The
 * search tests build a reference histogram with GetHistogram, wrap it with the frame geometry
 * through input(), and run incrementalSearch and stripSearch against bruteForceSearch. All three
 * must agree on status, best window, distance and the number of windows scored, and fixed seeds
 * keep every random case reproducible.
 */
#include "track/HistogramSearch.h"

#include "tests/track/TrackFrames.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace zm;
using namespace zm::tracer;
using namespace zm::tracer::test;

namespace {

// Extreme start coordinates and bin counts: they probe the plan's clamping and the distance sum's
// 32-bit limit.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Builds a SearchInput from a start corner and inclusive hotspot extents (w and h are right minus
// left, so 9 means a 10-pixel window). The default image bounds {0, 0, 99, 79} are a 100 x 80
// frame, the size the plan tests pass to planSearch. Only the address of ref is stored, so ref
// must outlive the returned input.
SearchInput input(const HistBins& ref, std::int32_t left, std::int32_t top, std::int32_t w, std::int32_t h,
                  TrackScale scale = {20, 20, 1, 1}, HistRect image = {0, 0, 99, 79})
{
    SearchInput in;
    in.image = image;
    in.left = left;
    in.top = top;
    in.spotWidth = w;
    in.spotHeight = h;
    in.scale = scale;
    in.reference = &ref;
    return in;
}

// Reference for the tests that only check the plan or the scan order, where its counts play no
// part in the expectations.
const HistBins noBins{};

}  // namespace

TEST(SearchPlan, ClampsTheRangeSoEveryWindowLiesInsideTheImage)
{
    struct Case {
        const char* what;
        std::int32_t left, top, w, h;
        TrackScale scale;
        HistRect image;
        SearchPlan expected;  // fits, x0, xs, xe, ys, ye
    };
    const HistRect img{0, 0, 99, 79};
    // Trace of "middle": half of the 20 range is 10, so xs = 50 - 10 = 40 and xe = 50 + 10 = 60,
    // likewise ys 30 and ye 50, and x0 = xs - dx = 39. With dx 3 the first window moves to 37.
    // When x0 would fall left of the image it is clamped to the image's left edge and xs becomes
    // x0 + dx, even when xe then lies below xs. A plan fits only while that first window lies
    // inside the image: left 101 gives x0 90, which is 99 - 9, but left 102 does not fit.
    const Case cases[] = {
        {"middle", 50, 40, 9, 9, {20, 20, 1, 1}, img, {true, 39, 40, 60, 30, 50}},
        {"left edge: first window at the edge", 0, 0, 9, 9, {20, 20, 1, 1}, img, {true, 0, 1, 10, 0, 10}},
        {"odd extents round half to even", 30, 31, 9, 9, {21, 21, 1, 1}, img, {true, 19, 20, 40, 20, 42}},
        {"right and bottom edges", 90, 70, 9, 9, {20, 20, 1, 1}, img, {true, 79, 80, 90, 60, 70}},
        {"too wide for the room beside it", 3, 0, 99, 9, {20, 20, 1, 1}, img, {true, 0, 1, 0, 0, 10}},
        {"start far right and below: the first window is outside", 1000, 900, 9, 9, {20, 20, 1, 1}, img, {}},
        {"start far right: the first window is outside", 1000, 40, 9, 9, {20, 20, 1, 1}, img, {}},
        {"start far below: the first window is outside", 50, 900, 9, 9, {20, 20, 1, 1}, img, {}},
        {"start beyond the right edge, first window still inside", 101, 40, 9, 9, {20, 20, 1, 1}, img, {true, 90, 91, 90, 30, 50}},
        {"start one further: the first window reaches past the edge", 102, 40, 9, 9, {20, 20, 1, 1}, img, {}},
        {"start below, first window still inside", 50, 80, 9, 9, {20, 20, 1, 1}, img, {true, 39, 40, 60, 70, 70}},
        {"start one further: the first window reaches past the bottom", 50, 81, 9, 9, {20, 20, 1, 1}, img, {}},
        {"start far left and above", -500, -400, 9, 9, {20, 20, 1, 1}, img, {true, 0, 1, -490, 0, -390}},
        {"extreme start", Max, Min, 9, 9, {20, 20, 1, 1}, img, {}},
        {"extreme start left", Min, Min, 9, 9, {20, 20, 1, 1}, img, {true, 0, 1, std::int64_t(Min) + 10, 0, std::int64_t(Min) + 10}},
        {"steps of three", 50, 40, 9, 9, {20, 20, 3, 3}, img, {true, 37, 40, 60, 30, 50}},
        {"step keeps the first window at the left edge", 2, 40, 9, 9, {20, 20, 3, 3}, img, {true, 0, 3, 12, 30, 50}},
        {"image bounds cut to the frame", 50, 40, 9, 9, {20, 20, 1, 1}, {-50, -50, 500, 500}, {true, 39, 40, 60, 30, 50}},
        {"image bounds inside the frame", 50, 40, 9, 9, {20, 20, 1, 1}, {45, 35, 70, 60}, {true, 45, 46, 60, 35, 50}},
        {"hotspot wider than the image", 0, 0, 100, 9, {20, 20, 1, 1}, img, {}},
        {"hotspot higher than the image", 0, 0, 9, 80, {20, 20, 1, 1}, img, {}},
        {"inverted image bounds", 0, 0, 1, 1, {20, 20, 1, 1}, {50, 50, 10, 10}, {}},
        {"step below 1", 50, 40, 9, 9, {20, 20, 0, 1}, img, {}},
    };
    // SCOPED_TRACE tags each failure with the case's description.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame size 100 x 80 matches the default image bounds, so any clamping comes from
        // those bounds, the hotspot and the step.
        const SearchPlan p = planSearch(input(noBins, c.left, c.top, c.w, c.h, c.scale, c.image), 100, 80);
        EXPECT_EQ(p.fits, c.expected.fits);
        // Cases that expect no fit leave the coordinates at their defaults, so only fits is
        // compared for them.
        if (!p.fits || !c.expected.fits) continue;
        EXPECT_EQ(p.x0, c.expected.x0);
        EXPECT_EQ(p.xs, c.expected.xs);
        EXPECT_EQ(p.xe, c.expected.xe);
        EXPECT_EQ(p.ys, c.expected.ys);
        EXPECT_EQ(p.ye, c.expected.ye);
    }
}

TEST(SearchPlan, DefaultScaleScoresTheFirstWindowAndTwentyOneByTwentyOne)
{
    const SearchInput in = input(noBins, 50, 40, 9, 9);
    const std::vector<HistRect> order = scanOrder(in, planSearch(in, 100, 80));
    // xs..xe is 40..60 and ys..ye is 30..50, 21 positions each, plus the single window at x0.
    ASSERT_EQ(order.size(), 1u + 21 * 21);
    EXPECT_EQ(order[0], (HistRect{39, 30, 48, 39}));  // one step left of the first column
    EXPECT_EQ(order[1], (HistRect{40, 30, 49, 39}));  // then column by column, top to bottom
    EXPECT_EQ(order[2], (HistRect{40, 31, 49, 40}));
    // Index 22 is 1 + 21: the x0 window and all 21 rows of column 40 come before column 41 starts.
    EXPECT_EQ(order[22], (HistRect{41, 30, 50, 39}));
    EXPECT_EQ(order.back(), (HistRect{60, 50, 69, 59}));
}

// closeEnough takes a distance and inclusive window extents, so 19, 19 is a 20 x 20 window.
TEST(SearchMatch, ThresholdIsSixtyFivePercentOfThePixelsInclusive)
{
    // A 20 x 20 window has 400 pixels: 260 is exactly 0.65 of them.
    EXPECT_TRUE(closeEnough(0, 19, 19));
    EXPECT_TRUE(closeEnough(260, 19, 19));
    EXPECT_FALSE(closeEnough(261, 19, 19));
    // 201 x 201 pixels is beyond 16 bits.
    EXPECT_TRUE(closeEnough(26260, 200, 200));
    EXPECT_FALSE(closeEnough(26261, 200, 200));
}

// The textured patch is 24 x 18, which is the inclusive rectangle {60, 50, 83, 67} and spot
// extents 23 x 17. Each shifted copy must be found at exactly its shift with distance 0.
TEST(Search, FindsATexturedPatchAtExactlyItsShift)
{
    const QPoint home(60, 50);
    const QSize size(24, 18);
    const QImage first = patchFrame(160, 120, home, size, 11);
    HistBins ref;
    ASSERT_EQ(GetHistogram(first, {60, 50, 83, 67}, ref), HistOk);
    // Shifts reach -10 and 10, the edges of the range that scale 20 gives around the start.
    for (int sx : {-10, -7, -1, 0, 3, 10}) {
        for (int sy : {-10, -4, 0, 1, 9, 10}) {
            SCOPED_TRACE(testing::Message() << "shift " << sx << ", " << sy);
            const QImage moved = patchFrame(160, 120, home + QPoint(sx, sy), size, 11);
            const SearchResult r = incrementalSearch(moved, input(ref, 60, 50, 23, 17, {20, 20, 1, 1}, {0, 0, 159, 119}));
            ASSERT_EQ(r.status, SearchStatus::Found);
            EXPECT_EQ(r.best, (HistRect{60 + sx, 50 + sy, 83 + sx, 67 + sy}));
            EXPECT_EQ(r.distance, 0);
        }
    }
}

// Random frames, hotspots, scales and image bounds. The fast search must match the brute-force one
// in every result field.
TEST(Search, IncrementalEqualsBruteForceOnRandomFrames)
{
    std::mt19937 rng(20261214);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 150; ++round) {
        const int fw = pick(20, 90);
        const int fh = pick(20, 90);
        // Few colours, so that ties between windows happen and the scan order decides them.
        const int high = round % 3 == 0 ? 80 : 255;
        const QImage frame = noiseFrame(fw, fh, rng(), 0, high);
        const std::int32_t w = pick(0, fw / 2);
        const std::int32_t h = pick(0, fh / 2);
        HistBins ref;
        // The reference comes from different noise of the same size, so distances are generally
        // not zero.
        const QImage other = noiseFrame(w + 1, h + 1, rng(), 0, high);
        ASSERT_EQ(GetHistogram(other, {0, 0, w, h}, ref), HistOk);
        // The extents go down to -2 and the steps up to three past the hotspot extent, so empty
        // ranges and steps wider than the window are both covered.
        const TrackScale scale{std::int16_t(pick(-2, 31)), std::int16_t(pick(-2, 31)), std::int16_t(pick(1, w + 3)),
                               std::int16_t(pick(1, h + 3))};
        const HistRect image{pick(-3, 5), pick(-3, 5), pick(fw - 6, fw + 3), pick(fh - 6, fh + 3)};
        const SearchInput in = input(ref, pick(-15, fw + 15), pick(-15, fh + 15), w, h, scale, image);
        SCOPED_TRACE(testing::Message() << "round " << round);

        const SearchResult fast = incrementalSearch(frame, in);
        const SearchResult plain = bruteForceSearch(frame, in);
        EXPECT_EQ(fast.status, plain.status);
        EXPECT_EQ(fast.best, plain.best);
        EXPECT_EQ(fast.distance, plain.distance);
        EXPECT_EQ(fast.scored, plain.scored);
        if (plain.status == SearchStatus::Found) {
            // When found, every window in the scan order was scored, so the count must equal the
            // order's length.
            EXPECT_EQ(std::size_t(plain.scored), scanOrder(in, planSearch(in, fw, fh)).size());
        }
    }
}

// Compares both the incremental and the strip search with brute force on one 640 x 480 frame.
TEST(Search, LargeHotspotsGiveTheWholeWindowResult)
{
    // Hotspots much wider than the search: the windows share most of their columns.
    struct Case {
        int w, h;
        TrackScale scale;
        int left, top;
    };
    const Case cases[] = {
        {200, 200, {20, 20, 1, 1}, 203, 118}, {100, 60, {20, 20, 1, 1}, 60, 40},  {120, 90, {21, 9, 2, 3}, 150, 150},
        {80, 150, {6, 40, 1, 7}, 7, 3},       {150, 40, {30, 30, 4, 1}, 460, 420}, {60, 60, {10, 10, 1, 1}, 575, 415},
        {90, 30, {20, 20, 9, 1}, 300, 200},   {40, 40, {8, 8, 1, 41}, 100, 100},
    };
    std::mt19937 rng(4711);
    // The frame and every reference use components 0..160, so their histograms overlap.
    const QImage frame = noiseFrame(640, 480, 5, 0, 160);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.left << ", " << c.top);
        HistBins ref;
        ASSERT_EQ(GetHistogram(noiseFrame(c.w + 1, c.h + 1, rng(), 0, 160), {0, 0, c.w, c.h}, ref), HistOk);
        const SearchInput in = input(ref, c.left, c.top, c.w, c.h, c.scale, {0, 0, 639, 479});
        const SearchResult plain = bruteForceSearch(frame, in);
        for (const SearchResult& r : {incrementalSearch(frame, in), stripSearch(frame, in)}) {
            EXPECT_EQ(r.status, plain.status);
            EXPECT_EQ(r.best, plain.best);
            EXPECT_EQ(r.distance, plain.distance);
            EXPECT_EQ(r.scored, plain.scored);
        }
    }
}

// On a single-colour frame every window has the same histogram, so the ties are decided by the
// scan order alone.
TEST(Search, TiesKeepTheWindowScoredFirst)
{
    QImage flat(60, 50, QImage::Format_RGB32);
    flat.fill(qRgb(200, 10, 10));
    HistBins ref;
    ASSERT_EQ(GetHistogram(flat, {0, 0, 9, 9}, ref), HistOk);
    const SearchResult r = incrementalSearch(flat, input(ref, 30, 20, 9, 9, {20, 20, 1, 1}, {0, 0, 59, 49}));
    ASSERT_EQ(r.status, SearchStatus::Found);
    // The first window scored is x0 = 30 - 10 - 1 = 19 in row ys = 20 - 10 = 10, and that is the
    // one kept.
    EXPECT_EQ(r.best, (HistRect{19, 10, 28, 19}));
    // 442 is 1 + 21 * 21, the whole plan, as in the default-scale scan order test.
    EXPECT_EQ(r.scored, 442);
}

TEST(Search, DistanceBeyondThirtyTwoBitsIsAnOverflow)
{
    QImage flat(40, 40, QImage::Format_RGB32);
    flat.fill(qRgb(0, 0, 0));
    // Zero-initialised, so only bins 0 and 255 differ from the black 10 x 10 window's histogram.
    HistBins ref{};
    ref[255] = Max;  // bin 0 differs by 100 as well: the sum leaves 32 bits
    const SearchInput in = input(ref, 10, 10, 9, 9, {4, 4, 1, 1}, {0, 0, 39, 39});
    EXPECT_EQ(incrementalSearch(flat, in).status, SearchStatus::Overflow);
    EXPECT_EQ(bruteForceSearch(flat, in).status, SearchStatus::Overflow);
    ref[255] = Max - 100;  // exactly 2^31 - 1: still a distance
    const SearchResult r = incrementalSearch(flat, in);
    EXPECT_EQ(r.status, SearchStatus::Found);
    EXPECT_EQ(r.distance, Max);
    ref[255] = -5;  // not counts at all: the wide distance
    // Per-bin differences add as absolute values: 5 from bin 255 plus 100 from bin 0.
    EXPECT_EQ(incrementalSearch(flat, in).distance, 105);
}
