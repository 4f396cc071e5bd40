// Rectangles and scales from callers decide which pixel memory the tracker reads. Whatever they
// are, every window read lies inside the frame: this runs under AddressSanitizer as well, on
// frames whose buffers end exactly at their last pixel.

#include "tests/track/TrackFrames.h"

#include "platform/system/ScriptedPrompts.h"
#include "track/HistogramSearch.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace zm;
using namespace zm::tracer;
using namespace zm::tracer::test;

namespace {

// Extremes for image bounds and start rectangles.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
// TrackScale fields are 16-bit, so this is the largest extent or step a scale can hold.
constexpr std::int16_t Big = std::numeric_limits<std::int16_t>::max();

// The tests need a ScriptedPrompts to be installed before they run, because static_cast does not
// check the installed object's type.
ScriptedPrompts& prompts() { return *static_cast<ScriptedPrompts*>(Prompts::installedPrompts()); }

bool inside(const HistRect& r, int w, int h) { return histRectInside(r, w, h); }

}  // namespace

// Every combination of image bounds, scale and start rectangle is tracked against an 8 x 6 hotspot
// on a 48 x 36 frame.
TEST(TrackBounds, StartRectanglesAnywhereSearchOnlyInsideTheFrame)
{
    FrameSource source(noiseFrame(48, 36, 3));
    auto tracker = newTracker();
    ASSERT_TRUE(tracker);
    // These bounds cover the frame exactly, the full 32-bit range, a box larger than the frame,
    // and a box inside it.
    const HistRect images[] = {{0, 0, 47, 35}, {Min, Min, Max, Max}, {-10, -10, 100, 100}, {10, 5, 30, 20}};
    const HistRect starts[] = {
        {0, 0, 7, 5},       {-1, -1, 6, 4},       {47, 35, 54, 40},   {Max, Max, Max, Max}, {Min, Min, Min, Min},
        {Max, Min, 0, 0},   {Min, Max, 0, 0},     {40, 30, 47, 35},   {-1000, 17, 0, 0},    {20, 100000, 0, 0},
    };
    // The scales include the largest 16-bit values, negative extents and zero extents.
    const TrackScale scales[] = {{20, 20, 1, 1}, {Big, Big, 1, 1}, {-Big, -Big, Big, Big}, {7, 3, 5, 9}, {0, 0, 1, 1}};
    for (const HistRect& image : images) {
        ASSERT_EQ(tracker->SetImageSource(source.handle(), newRect(image.left, image.top, image.right, image.bottom).get()), S_OK);
        prompts().clear();
        ASSERT_EQ(tracker->SetHotSpot(newRect(12, 10, 19, 15).get()), S_OK);
        for (const TrackScale& scale : scales) {
            ASSERT_EQ(tracker->SetTrackScale(scale.x, scale.y, scale.dx, scale.dy), S_OK);
            for (const HistRect& start : starts) {
                auto rect = newRect(start.left, start.top, start.right, start.bottom);
                bool matched = false;
                ASSERT_EQ(tracker->track(rect.get(), &matched), S_OK);
                const HistRect after = edges(rect.get());
                // The tracker either leaves the rectangle as given or moves it to a window that
                // lies wholly inside the frame.
                EXPECT_TRUE(inside(after, 48, 36) || after == start);
                if (after != start) {
                    // A moved rectangle keeps the hotspot's width: 19 - 12 is 7.
                    EXPECT_EQ(after.right - after.left, 7);
                }
            }
        }
    }
}

// Hotspots that reach past the frame or sit at the 32-bit limits. Setting one may report an
// overflow, but tracking must still succeed.
TEST(TrackBounds, HotspotRectanglesAnywhereNeverReadOutsideTheFrame)
{
    FrameSource source(noiseFrame(30, 20, 4));
    auto tracker = newTracker();
    ASSERT_EQ(tracker->SetImageSource(source.handle(), newRect(0, 0, 29, 19).get()), S_OK);
    const HistRect spots[] = {
        {-5, -5, 3, 3}, {25, 15, 34, 24}, {0, 0, 29, 19}, {0, 0, 30, 19}, {Min, Min, Min + 10, Min + 10},
        {Max - 10, Max - 10, Max, Max}, {29, 19, 29, 19}, {-32767, 0, 0, 0}, {0, 0, 32767, 32767},
    };
    for (const HistRect& s : spots) {
        prompts().clear();
        auto rect = newRect(s.left, s.top, s.right, s.bottom);
        const HRESULT set = tracker->SetHotSpot(rect.get());
        EXPECT_TRUE(set == S_OK || set == VBE_OVERFLOW) << std::hex << set;
        bool matched = false;
        EXPECT_EQ(tracker->track(rect.get(), &matched), S_OK);
        EXPECT_LE(prompts().shown().size(), 2u);  // at most once for the reference, once for the search
    }
}

// Frames with random sizes from 1 x 1 up, each built on a vector of exactly fw * fh pixels with a
// stride of fw * 4. QImage uses that buffer without copying it, so any read past the last pixel
// leaves the vector.
TEST(TrackBounds, RandomSearchesOnTightFramesStayInside)
{
    std::mt19937 rng(77);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 400; ++round) {
        const int fw = pick(1, 40);
        const int fh = pick(1, 40);
        std::vector<QRgb> pixels(std::size_t(fw) * fh);
        // The alpha byte is forced to 0xFF so each value is a proper Format_RGB32 pixel.
        for (QRgb& p : pixels) p = 0xFF000000u | std::uint32_t(rng());
        const QImage frame(reinterpret_cast<const uchar*>(pixels.data()), fw, fh, fw * 4, QImage::Format_RGB32);
        HistBins ref{};
        SearchInput in;
        // The bounds may be inverted or lie partly or wholly outside the frame.
        in.image = {pick(-50, 50), pick(-50, 50), pick(-50, 50), pick(-50, 50)};
        in.left = pick(-100, 100);
        in.top = pick(-100, 100);
        in.spotWidth = pick(0, 45);
        in.spotHeight = pick(0, 45);
        in.scale = {std::int16_t(pick(-40, 40)), std::int16_t(pick(-40, 40)), std::int16_t(pick(1, 50)), std::int16_t(pick(1, 50))};
        in.reference = &ref;
        const SearchResult r = incrementalSearch(frame, in);
        // Only a found window names a rectangle; the other statuses are not checked here.
        if (r.status == SearchStatus::Found) {
            EXPECT_TRUE(inside(r.best, fw, fh)) << "round " << round;
        }
    }
}
