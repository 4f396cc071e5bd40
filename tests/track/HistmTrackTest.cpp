/*
 * Tests a histogram-matching tracker created through the class registry. Setting a hotspot
 * rectangle over a frame from a FrameSource fills a 256-bin reference histogram. Each track call
 * then scores windows around the given rectangle, writes the best one back into it and reports
 * whether that window matched. Calls are made both directly and by name with Variant arguments,
 * and by name the histograms travel as little-endian bytes. Invalid arguments come back as error
 * codes, while failed searches show one message through ScriptedPrompts, which is cleared before
 * and after each test.
 */
#include "tests/track/TrackFrames.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/system/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <vector>

using namespace zm;
using namespace zm::tracer;
using namespace zm::tracer::test;

namespace {

// The single message shown when a search fails. Tests compare the prompts against it exactly.
const QString HistogramError = QStringLiteral("Error in Get Histogram, out of range");

// The installed prompts are taken to be ScriptedPrompts, which record each message shown.
ScriptedPrompts& prompts() { return *static_cast<ScriptedPrompts*>(Prompts::installedPrompts()); }

QByteArray histogramBytes(const std::vector<std::int32_t>& values)
{
    // Four bytes per value, each written little-endian. For example, 256 values give 1024 bytes,
    // the form GetRefHistogram returns by name.
    QByteArray bytes(qsizetype(values.size() * 4), '\0');
    for (std::size_t i = 0; i < values.size(); ++i) qToLittleEndian<std::int32_t>(values[i], bytes.data() + 4 * i);
    return bytes;
}

// A tracker on a 160 x 120 frame with a bright patch at (60, 50), 24 x 18 pixels.
class HistmTrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prompts().clear();
        ASSERT_TRUE(tracker);
        // The bounds cover the whole 160 x 120 frame, with inclusive right and bottom edges of 159
        // and 119.
        ASSERT_EQ(tracker->SetImageSource(source.handle(), newRect(0, 0, 159, 119).get()), S_OK);
    }
    void TearDown() override { prompts().clear(); }

    bool track(const ComPtr<I_clsLPRECT>& rect)
    {
        // Starts true so that the no-match cases show the tracker writing false.
        bool matched = true;
        EXPECT_EQ(tracker->track(rect.get(), &matched), S_OK);
        return matched;
    }

    FrameSource source{patchFrame(160, 120, {60, 50}, {24, 18}, 11)};
    ComPtr<I_HistmTrack> tracker = newTracker();
    // The edges are inclusive: 83 - 60 + 1 = 24 wide and 67 - 50 + 1 = 18 high, exactly the patch.
    ComPtr<I_clsLPRECT> spot = newRect(60, 50, 83, 67);
};

}  // namespace

TEST(TracerClasses, AreCreatableByProgIdAndClassIdWithFixedMembers)
{
    // Both classes are created from their class-id strings.
    auto byId = ClassRegistry::create<I_HistmTrack>(CLSID_HistmTrack.toString());
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetTypeName(), "HistmTrack");
    auto rect = ClassRegistry::create<I_clsLPRECT>(CLSID_clsLPRECT.toString());
    ASSERT_TRUE(rect);
    EXPECT_EQ(edges(rect.get()), (HistRect{0, 0, 0, 0}));

    // Dispatch ids run from 1 to 7 in this order. TRACK and drawhotspot, like Left and bottom
    // below, show that name lookup ignores letter case.
    const std::pair<const char*, DispId> trackMembers[] = {
        {"SetImageSource", 1}, {"SetHotSpot", 2}, {"SetRefHistogram", 3}, {"SetTrackScale", 4},
        {"TRACK", 5},          {"GetRefHistogram", 6}, {"drawhotspot", 7},
    };
    for (const auto& [name, id] : trackMembers) {
        DispId got = -1;
        EXPECT_EQ(byId->GetIDsOfNames(name, &got), S_OK) << name;
        EXPECT_EQ(got, id) << name;
    }
    put(rect.get(), "Left", Variant(-3));
    // A short is accepted for Bottom, just as an int is for Left.
    put(rect.get(), "bottom", Variant(short(9)));
    EXPECT_EQ(get(rect.get(), "Left"), Variant(-3));
    EXPECT_EQ(rect->Bottom(), 9);
}

TEST_F(HistmTrackTest, UnchangedFrameMatchesWithTheRectangleUnchanged)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    // With the frame unchanged, the best window is the hotspot itself and no message is shown.
    EXPECT_TRUE(track(spot));
    EXPECT_EQ(edges(spot.get()), (HistRect{60, 50, 83, 67}));
    EXPECT_TRUE(prompts().shown().empty());
}

TEST_F(HistmTrackTest, FollowsThePatchFrameByFrame)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    QPoint at(60, 50);
    for (QPoint step : {QPoint(10, -10), QPoint(-10, 10), QPoint(7, 3), QPoint(-2, -9), QPoint(10, 10)}) {
        at += step;
        // Each frame redraws the patch at its moved position, and the rectangle must follow it
        // exactly (+23 and +17 for the inclusive edges).
        source.show(patchFrame(160, 120, at, {24, 18}, 11));
        EXPECT_TRUE(track(spot));
        EXPECT_EQ(edges(spot.get()), (HistRect{at.x(), at.y(), at.x() + 23, at.y() + 17}));
    }
    // Late-bound, as a script would: the rectangle comes back through the by-reference argument.
    at += QPoint(-6, 4);
    source.show(patchFrame(160, 120, at, {24, 18}, 11));
    // By name, matched comes back as the call's result, the Variant true.
    EXPECT_EQ(call(tracker.get(), "track", {Variant(spot)}), Variant(true));
    EXPECT_EQ(edges(spot.get()), (HistRect{at.x(), at.y(), at.x() + 23, at.y() + 17}));
}

TEST_F(HistmTrackTest, ALostObjectIsReportedAsNoMatchButTheBestWindowIsReturned)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    source.show(noiseFrame(160, 120, 99, 0, 63));  // the patch is gone
    EXPECT_FALSE(track(spot));
    const HistRect r = edges(spot.get());
    // The returned window keeps the hotspot's size: 23 and 17 between inclusive edges, that is, 24
    // x 18.
    EXPECT_EQ(r.right - r.left, 23);
    EXPECT_EQ(r.bottom - r.top, 17);
    EXPECT_TRUE(prompts().shown().empty());
}

TEST_F(HistmTrackTest, MatchThresholdIsInclusiveAndTiesKeepTheFirstWindow)
{
    QImage flat(160, 120, QImage::Format_RGB32);
    flat.fill(qRgb(0, 0, 0));
    source.show(flat);
    auto rect = newRect(50, 40, 69, 59);  // 400 pixels, all of bin 0
    ASSERT_EQ(tracker->SetHotSpot(rect.get()), S_OK);
    // For 130 the distance is exactly 260 and still matches; 131 gives 262 and does not. The
    // threshold therefore includes equality.
    for (int moved : {130, 131}) {
        std::vector<std::int32_t> ref(256, 0);
        ref[0] = 400 - moved;
        ref[1] = moved;  // distance 2 x moved; 260 is 0.65 of 400
        ASSERT_EQ(tracker->SetRefHistogram(ref), S_OK);
        // A fresh rectangle each round, because track moved the previous one to the first window.
        rect = newRect(50, 40, 69, 59);
        EXPECT_EQ(track(rect), moved == 130);
        EXPECT_EQ(edges(rect.get()), (HistRect{39, 30, 58, 49}));  // every window ties: the first scored
    }
}

TEST_F(HistmTrackTest, LargeHotspotTracksNormally)
{
    // A 201 x 201 hotspot on a 400 x 300 frame. The image bounds are widened to 399 x 299 before
    // the hotspot is set.
    const QImage frame = patchFrame(400, 300, {100, 60}, {201, 201}, 5);
    source.show(frame);
    ASSERT_EQ(tracker->SetImageSource(source.handle(), newRect(0, 0, 399, 299).get()), S_OK);
    auto rect = newRect(100, 60, 300, 260);
    ASSERT_EQ(tracker->SetHotSpot(rect.get()), S_OK);
    // The patch moves by (-7, +8), and the rectangle must follow it exactly.
    source.show(patchFrame(400, 300, {93, 68}, {201, 201}, 5));
    EXPECT_TRUE(track(rect));
    EXPECT_EQ(edges(rect.get()), (HistRect{93, 68, 293, 268}));
}

TEST_F(HistmTrackTest, EmptyOrInvertedHotspotIsAnError)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    // Right before left, or bottom before top, by any amount, including all -1 at the origin. Each
    // is refused, and its error info names Tracer.HistmTrack.
    const HistRect bad[] = {{60, 50, 59, 67}, {60, 50, 83, 49}, {60, 50, 10, 67}, {0, 0, -1, -1}};
    for (const HistRect& r : bad) {
        EXPECT_EQ(tracker->SetHotSpot(newRect(r.left, r.top, r.right, r.bottom).get()), VBE_INVALID_CALL);
        EXPECT_EQ(takeErrorInfo(VBE_INVALID_CALL).source, "Tracer.HistmTrack");
    }
    // The hotspot taken before stays in force.
    EXPECT_TRUE(track(spot));
    EXPECT_EQ(edges(spot.get()), (HistRect{60, 50, 83, 67}));
    EXPECT_TRUE(prompts().shown().empty());

    // 32768 is one past the largest short, so it gives an overflow rather than an invalid call.
    EXPECT_EQ(tracker->SetHotSpot(newRect(0, 0, 32768, 10).get()), VBE_OVERFLOW);
    // A missing rectangle object gives its own error.
    EXPECT_EQ(tracker->SetHotSpot(nullptr), VBE_OBJECT_NOT_SET);
}

TEST_F(HistmTrackTest, StepsBelowOneAreErrors)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    // A step of zero or below in either of the last two arguments is refused.
    EXPECT_EQ(tracker->SetTrackScale(20, 20, 0, 1), VBE_INVALID_CALL);
    EXPECT_EQ(tracker->SetTrackScale(20, 20, 1, -3), VBE_INVALID_CALL);
    // Called by name with shorts, the same rule applies.
    Args args{Variant(short(20)), Variant(short(20)), Variant(short(2)), Variant(short(0))};
    EXPECT_EQ(invokeByName(tracker.get(), "SetTrackScale", InvokeKind::Method, args, nullptr), VBE_INVALID_CALL);
    EXPECT_TRUE(track(spot));  // the default scale is still in force

    // A tracker that never got a hotspot has no steps yet.
    auto fresh = newTracker();
    bool matched = true;
    // The call fails, matched is written false and the rectangle stays as it was.
    EXPECT_EQ(fresh->track(spot.get(), &matched), VBE_INVALID_CALL);
    EXPECT_FALSE(matched);
    EXPECT_EQ(edges(spot.get()), (HistRect{60, 50, 83, 67}));
}

TEST_F(HistmTrackTest, ReferenceHistogramNeedsAll256Values)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    std::vector<std::int32_t> before(256);
    // A copy taken before the bad calls. It is compared at the end to show that none of them
    // changed the histogram.
    ASSERT_EQ(tracker->GetRefHistogram(before), S_OK);

    // 255 values, or none at all, give a subscript error.
    EXPECT_EQ(tracker->SetRefHistogram(std::vector<std::int32_t>(255, 1)), VBE_SUBSCRIPT);
    EXPECT_EQ(tracker->SetRefHistogram({}), VBE_SUBSCRIPT);
    // 255 values plus 3 bytes make 1023 bytes, one byte short of 256 whole values, so this is
    // still a subscript error.
    Args shortArray{Variant(histogramBytes(std::vector<std::int32_t>(255, 1)) + QByteArray(3, '\1'))};
    EXPECT_EQ(invokeByName(tracker.get(), "SetRefHistogram", InvokeKind::Method, shortArray, nullptr), VBE_SUBSCRIPT);
    Args notArray{Variant(5)};
    // A number where bytes are expected gives a type mismatch.
    EXPECT_EQ(invokeByName(tracker.get(), "SetRefHistogram", InvokeKind::Method, notArray, nullptr), VBE_TYPE_MISMATCH);
    std::vector<std::int32_t> tooSmall(10);
    // The vector that receives the histogram must hold 256 values as well.
    EXPECT_EQ(tracker->GetRefHistogram(tooSmall), VBE_SUBSCRIPT);

    std::vector<std::int32_t> after(256);
    ASSERT_EQ(tracker->GetRefHistogram(after), S_OK);
    EXPECT_EQ(after, before);
}

TEST_F(HistmTrackTest, ReferenceHistogramTravelsLateBoundAsBytes)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    std::vector<std::int32_t> ref(256);
    ASSERT_EQ(tracker->GetRefHistogram(ref), S_OK);
    std::int64_t pixels = 0;
    for (std::int32_t v : ref) pixels += v;
    // The bins count every pixel of the 24 x 18 hotspot once, 432 in total.
    EXPECT_EQ(pixels, 24 * 18);

    Args out{Variant()};
    // The result starts as 7, so the check shows it comes back empty. The histogram itself returns
    // through the by-reference argument.
    Variant result(7);
    ASSERT_EQ(invokeByName(tracker.get(), "GetRefHistogram", InvokeKind::Method, out, &result), S_OK);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(out[0].asByteArray(), histogramBytes(ref));

    std::vector<std::int32_t> other(256, 0);
    other[3] = 77;
    // 77 and -1 show that values are stored as given, negatives included.
    other[255] = -1;
    Args in{Variant(histogramBytes(other) + QByteArray(8, '\0'))};  // extra values are ignored
    ASSERT_EQ(invokeByName(tracker.get(), "SetRefHistogram", InvokeKind::Method, in, nullptr), S_OK);
    ASSERT_EQ(tracker->GetRefHistogram(ref), S_OK);
    EXPECT_EQ(ref, other);
}

TEST_F(HistmTrackTest, FailedSearchIsReportedOnceAndLeavesTheRectangle)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    // The image bounds shrink below the hotspot's size: no window fits.
    ASSERT_EQ(tracker->SetImageSource(source.handle(), newRect(0, 0, 20, 119).get()), S_OK);
    EXPECT_FALSE(track(spot));
    EXPECT_EQ(edges(spot.get()), (HistRect{60, 50, 83, 67}));
    // Exactly one message for the failed search, with OK only and the title Tracer.
    ASSERT_EQ(prompts().shown().size(), 1u);
    EXPECT_EQ(prompts().shown()[0].text, HistogramError);
    EXPECT_EQ(prompts().shown()[0].style, vbOKOnly);
    EXPECT_EQ(prompts().shown()[0].title, "Tracer");
    prompts().clear();

    // The image source is gone.
    ASSERT_EQ(tracker->SetImageSource(123456789, newRect(0, 0, 159, 119).get()), S_OK);
    EXPECT_FALSE(track(spot));
    EXPECT_EQ(edges(spot.get()), (HistRect{60, 50, 83, 67}));
    EXPECT_EQ(prompts().texts(), QStringList{HistogramError});
}

TEST_F(HistmTrackTest, HotspotOutsideTheImageShowsTheMessageAndGoesOn)
{
    // 150..173 by 110..127 runs past the image edges of 159 and 119.
    auto outside = newRect(150, 110, 173, 127);
    // Setting the hotspot still succeeds; the failure shows only as the message.
    EXPECT_EQ(tracker->SetHotSpot(outside.get()), S_OK);
    EXPECT_EQ(prompts().texts(), QStringList{HistogramError});
    std::vector<std::int32_t> ref(256);
    ASSERT_EQ(tracker->GetRefHistogram(ref), S_OK);
    EXPECT_EQ(ref, std::vector<std::int32_t>(256, 0));  // the library left the bins as they were
    prompts().clear();
    // The default scale was still set; the first window lies beyond the edges and the search fails.
    EXPECT_FALSE(track(outside));
    EXPECT_EQ(edges(outside.get()), (HistRect{150, 110, 173, 127}));
    EXPECT_EQ(prompts().texts(), QStringList{HistogramError});
}

TEST_F(HistmTrackTest, StartBeyondTheRightOrBottomEdgeFailsWithTheRectangleUnchanged)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    struct Case {
        const char* what;
        HistRect start;
        bool fails;
    };
    // The 24 x 18 window starts 11 pixels left of and 10 above the start (scale 20, 20, 1, 1).
    const Case cases[] = {
        {"first window at the right edge", {147, 50, 170, 67}, false},
        {"one pixel beyond the right edge", {148, 50, 171, 67}, true},
        {"first window at the bottom edge", {60, 112, 83, 129}, false},
        {"one pixel beyond the bottom edge", {60, 113, 83, 130}, true},
        {"far beyond both", {5000, 4000, 5023, 4017}, true},
    };
    // The first window starts 11 left of and 10 above the start. A start of 147 gives columns
    // 136..159, inside the image, while 148 gives 137..160, one past column 159. In the same way,
    // top 112 gives rows 102..119 and 113 gives rows 103..120.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts().clear();
        auto rect = newRect(c.start.left, c.start.top, c.start.right, c.start.bottom);
        const bool matched = track(rect);
        if (c.fails) {
            EXPECT_FALSE(matched);
            EXPECT_EQ(edges(rect.get()), c.start);
            EXPECT_EQ(prompts().texts(), QStringList{HistogramError});
        } else {
            EXPECT_TRUE(prompts().shown().empty());
            const HistRect r = edges(rect.get());
            // On success only the bounds are checked: the window found lies inside the image.
            EXPECT_LE(r.right, 159);
            EXPECT_LE(r.bottom, 119);
        }
    }
}

TEST_F(HistmTrackTest, DistanceOverflowIsAnErrorAndLeavesTheRectangle)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    std::vector<std::int32_t> ref(256, 0);
    // One reference bin at the largest 32-bit signed value. track must return an overflow, leave
    // matched false and keep the rectangle.
    ref[0] = 0x7FFFFFFF;
    ASSERT_EQ(tracker->SetRefHistogram(ref), S_OK);
    bool matched = true;
    auto rect = newRect(60, 50, 83, 67);
    EXPECT_EQ(tracker->track(rect.get(), &matched), VBE_OVERFLOW);
    EXPECT_FALSE(matched);
    EXPECT_EQ(edges(rect.get()), (HistRect{60, 50, 83, 67}));
}

TEST_F(HistmTrackTest, DrawHotspotOutlinesTheBestWindowWithTheCanvasPen)
{
    ASSERT_EQ(tracker->SetHotSpot(spot.get()), S_OK);
    // The patch moves to (64, 47), so the best window is 64..87 by 47..64.
    source.show(patchFrame(160, 120, {64, 47}, {24, 18}, 11));
    ASSERT_TRUE(track(spot));
    // Not-merge with a black pen gives NOT(0 OR pixel), which inverts each outline pixel. Drawing
    // a second time therefore restores the frame.
    source.canvas.setDrawMode(Canvas::DrawNotMergePen);
    source.canvas.setForeColor(Qt::black);
    ASSERT_EQ(tracker->DrawHotspot(), S_OK);

    const QImage shown = source.canvas.image();
    const QImage frame = source.canvas.shownFrame();
    int changed = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            // The outline is columns 64 and 87 over rows 47..64, plus rows 47 and 64 over columns
            // 64..87.
            const bool onOutline = (x == 64 || x == 87) && y >= 47 && y <= 64 ? true
                                 : (y == 47 || y == 64) && x >= 64 && x <= 87;
            const bool differs = shown.pixel(x, y) != frame.pixel(x, y);
            changed += differs;
            if (onOutline) {
                EXPECT_TRUE(differs) << x << ',' << y;
            }
        }
    }
    // The two rows give 24 pixels each. The two columns add 16 each, because their corners already
    // lie in the rows. That makes 48 + 32 = 80, so no pixel off the outline changes.
    EXPECT_EQ(changed, 2 * 24 + 2 * 16);
    // Drawing again in the inverting mode takes it away.
    ASSERT_EQ(tracker->DrawHotspot(), S_OK);
    EXPECT_EQ(source.canvas.image(), frame);
}
