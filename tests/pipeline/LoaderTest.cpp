// Content loading: the video checks and their ErrorReturnType, the time unit, packed blocks,
// and the time index of a frame.

#include "pipeline/filter/ContentLoader.h"
#include "pipeline/filter/FrameClock.h"
#include "pipeline/filter/RectShape.h"
#include "tests/pipeline/FakeContent.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::pipeline;
using namespace zmtest;

namespace {

// Graph facts the unchanged content passes: 25 frames a second, 160 by 120 pixels, 4 seconds, with
// a graph, basic video and a position present. Each case below departs from these in one or two
// fields.
GraphFacts matchingFacts()
{
    GraphFacts f;
    f.inGraph = true;
    f.hasBasicVideo = true;
    f.avgTimePerFrame = 1.0 / 25;
    f.width = 160;
    f.height = 120;
    f.hasPosition = true;
    f.duration = 4.0;
    return f;
}

// Two key frames on rows 10..20: frame 1 at 0 ms spans x 10..20 and frame 26 at 1000 ms spans x
// 30..40. The box therefore slides right by 20 pixels over one second.
FakeObject box(int effect = 5)
{
    FakeObject o;
    o.effect = effect;
    o.keys = {{1, 0, false, 10, 10, 20, 20, 0}, {26, 1000, false, 30, 10, 40, 20, 0}};
    return o;
}

FakeDoc doc(int objects = 1)
{
    FakeDoc d;
    for (int i = 0; i < objects; ++i) d.objects.push_back(box());
    return d;
}

// Appends v as four bytes, lowest byte first. This is the little-endian order the packed blocks
// below are built in.
void put32(std::vector<std::uint8_t>& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

}  // namespace

TEST(LoaderTest, ChecksGiveTheirCodes)
{
    // change edits the content and graph facts from their matching state. loads says whether the
    // engine should end up holding objects and have left its loading state.
    struct Case {
        const char* what;
        std::function<void(FakeDoc&, GraphFacts&)> change;
        ErrorReturnType expected;
        bool loads;
    };
    // Read together, the cases give the order of the checks. A graph rate above the content's 15
    // reports Init_ErrorFrameRate while 14.9 passes; a size mismatch outranks the rate; a duration
    // more than a millisecond off outranks both (4.01 fails, 4.0009 passes). These check results
    // still load the content, while failures reading the content or querying the graph load
    // nothing. A 1.x format returns Init_OldZmfFileVersion and loads even with empty graph facts.
    // An unknown graph duration skips only the duration check.
    const std::vector<Case> cases{
        {"match", [](FakeDoc&, GraphFacts&) {}, Init_Succeeded, true},
        {"graph faster", [](FakeDoc& d, GraphFacts& f) { d.frameRate = 15.0f, f.avgTimePerFrame = 1 / 15.02; }, Init_ErrorFrameRate, true},
        {"graph slower", [](FakeDoc& d, GraphFacts& f) { d.frameRate = 15.0f, f.avgTimePerFrame = 1 / 14.9; }, Init_Succeeded, true},
        {"size and rate", [](FakeDoc& d, GraphFacts&) { d.width = 320, d.frameRate = 20; }, Init_ErrorSourceSize, true},
        {"height only", [](FakeDoc& d, GraphFacts&) { d.height = 121; }, Init_ErrorSourceSize, true},
        {"duration over size", [](FakeDoc& d, GraphFacts&) { d.width = 320, d.frameRate = 20, d.duration = 4.01f; }, Init_ErrorSourceDuration, true},
        {"duration within a millisecond", [](FakeDoc& d, GraphFacts&) { d.duration = 4.0009f; }, Init_Succeeded, true},
        {"old format skips the checks", [](FakeDoc& d, GraphFacts& f) { d.verMajor = 1, d.width = 1, f = {}; }, Init_OldZmfFileVersion, true},
        {"unknown time format", [](FakeDoc& d, GraphFacts&) { d.timeFormat = 3; }, Init_TimeFormatError, false},
        {"object without key frames", [](FakeDoc& d, GraphFacts&) { d.objects.push_back(FakeObject{}); }, Init_SetDataError, false},
        {"no objects", [](FakeDoc& d, GraphFacts&) { d.objects.clear(); }, Init_SetDataError, false},
        {"unknown shape kind", [](FakeDoc& d, GraphFacts&) { d.objects[0].shape = 6; }, Init_SetDataError, false},
        {"not in a graph", [](FakeDoc&, GraphFacts& f) { f.inGraph = false; }, Init_NoGraphBuilder, false},
        {"no basic video", [](FakeDoc&, GraphFacts& f) { f.hasBasicVideo = false; }, Init_ErrorGetBasicVideo, false},
        {"no height", [](FakeDoc&, GraphFacts& f) { f.height.reset(); }, Init_ErrorGetSourceSize, false},
        {"no position", [](FakeDoc&, GraphFacts& f) { f.hasPosition = false; }, Init_ErrorGetMediaPosition, false},
        {"unknown duration skips only its check", [](FakeDoc& d, GraphFacts& f) { f.duration.reset(), d.duration = 99; }, Init_Succeeded, true},
        {"unknown duration keeps the other results", [](FakeDoc& d, GraphFacts& f) { f.duration.reset(), d.height = 121; }, Init_ErrorSourceSize, true},
    };
    for (const Case& c : cases) {
        FakeDoc d = doc();
        GraphFacts f = matchingFacts();
        c.change(d, f);
        // A fresh engine for each case, so loads reflects only this case's attempt.
        HotspotEngine engine;
        float unit = 0.5f;
        EXPECT_EQ(ContentLoader::checkAndLoad(makeFakeContent(d).get(), f, engine, unit), c.expected) << c.what;
        // Content counts as loaded only when the engine holds objects and is no longer loading.
        EXPECT_EQ(engine.objectCount() > 0 && !engine.loading(), c.loads) << c.what;
    }
}

TEST(LoaderTest, TimeUnitAndKeyFrameTimes)
{
    HotspotEngine engine;
    float unit = 0;
    FakeDoc frames = doc();
    // Time format 1 counts in frames, so the unit is one frame of the content's 20 a second, 0.05
    // s. The graph's 25 a second is faster, hence Init_ErrorFrameRate, yet the unit is still set.
    frames.timeFormat = 1;
    frames.frameRate = 20;
    ASSERT_EQ(ContentLoader::checkAndLoad(makeFakeContent(frames).get(), matchingFacts(), engine, unit), Init_ErrorFrameRate);
    EXPECT_FLOAT_EQ(unit, 0.05f);

    // A failed time-format check leaves both the unit and the engine's earlier single object in
    // place, even though this content has three objects.
    FakeDoc bad = doc(3);
    bad.timeFormat = 3;
    EXPECT_EQ(ContentLoader::checkAndLoad(makeFakeContent(bad).get(), matchingFacts(), engine, unit), Init_TimeFormatError);
    EXPECT_FLOAT_EQ(unit, 0.05f);          // unchanged
    EXPECT_EQ(engine.objectCount(), 1u);  // the previous content stays

    // The default time format counts in milliseconds, giving a unit of 0.001 s.
    ASSERT_EQ(ContentLoader::checkAndLoad(makeFakeContent(doc()).get(), matchingFacts(), engine, unit), Init_Succeeded);
    EXPECT_FLOAT_EQ(unit, 0.001f);
    // Key frames at 0 ms and 1000 ms: painted halfway at 500.
    std::vector<std::uint8_t> frame(std::size_t(EffectPainter::rowBytes(160)) * 120, 0);
    FrameBuffer buffer{frame.data(), frame.size(), EffectPainter::rowBytes(160), 160, 120};
    // At 500 ms, halfway between the key frames, the left edge has moved from 10 to 20 and the
    // right from 20 to 30. hitTest returns object 1 on both edge columns and 0 one column outside,
    // so the edges are inclusive.
    ASSERT_EQ(engine.paintFrame(buffer, 500), 0);
    EXPECT_EQ(engine.hitTest(19, 15), 0);
    EXPECT_EQ(engine.hitTest(20, 15), 1);
    EXPECT_EQ(engine.hitTest(30, 15), 1);
    EXPECT_EQ(engine.hitTest(31, 15), 0);

    // Format 1.0 stores no frame rate: its frame numbers count in the video's.
    FakeDoc old = doc();
    old.verMajor = 1, old.timeFormat = 1, old.frameRate = 0;
    // The unit becomes the graph's own frame time, 1/25 = 0.04 s.
    ASSERT_EQ(ContentLoader::checkAndLoad(makeFakeContent(old).get(), matchingFacts(), engine, unit), Init_OldZmfFileVersion);
    EXPECT_FLOAT_EQ(unit, 0.04f);
}

TEST(LoaderTest, SetEffectAndRestoreAfterLoad)
{
    HotspotEngine engine;
    float unit = 0;
    // Objects are numbered from 1, so object 3 is the one whose content effect is 2.
    FakeDoc d = doc(3);
    d.objects[2].effect = 2;
    ASSERT_EQ(ContentLoader::checkAndLoad(makeFakeContent(d).get(), matchingFacts(), engine, unit), Init_Succeeded);
    // setEffect changes only the working effect. restoreDefaultEffectType returns it to the value
    // the content gave.
    engine.setEffect(3, 5);
    EXPECT_EQ(engine.workingEffect(3), 5);
    engine.restoreDefaultEffectType(3);
    EXPECT_EQ(engine.workingEffect(3), 2);
}

TEST(LoaderTest, PackedBlocks)
{
    HotspotEngine engine;
    std::vector<std::uint8_t> block;
    // Layout, as built here: an object count, then for each object its key-frame count, eight
    // bytes whose first becomes the working effect, and a 32-bit kind. After that come six 32-bit
    // values per key frame: a time, a second value and four coordinates for kind 1. The whole
    // block is 84 bytes.
    put32(block, 2);
    put32(block, 2);  // object 1: two rectangle key frames
    for (int b = 0; b < 8; ++b) block.push_back(std::uint8_t(b == 0 ? 6 : 0xA0 + b));
    put32(block, 1);
    for (int v : {0, 1, 0, 0, 9, 9, 10, -7, 0, 0, 9, 9}) put32(block, v);
    put32(block, 0);  // object 2: no key frames, never shown
    for (int b = 0; b < 8; ++b) block.push_back(3);
    // Object 2's kind, 4. With a key-frame count of 0 nothing follows, so the block ends here.
    put32(block, 4);
    ASSERT_TRUE(ContentLoader::loadPacked(block.data(), block.size(), engine));
    EXPECT_EQ(engine.objectCount(), 2u);
    EXPECT_EQ(engine.workingEffect(1), 6);
    EXPECT_EQ(engine.workingEffect(2), 3);

    // A block holding only a zero count is accepted and empties the engine of the two objects
    // loaded before.
    std::vector<std::uint8_t> empty;
    put32(empty, 0);
    EXPECT_TRUE(ContentLoader::loadPacked(empty.data(), empty.size(), engine));
    EXPECT_EQ(engine.objectCount(), 0u);

    // The block is cut three ways: one byte short, in the middle of object 1's key frames (which
    // start at byte 20), or inside the object count itself. Each is refused, and the fresh engine
    // is left in its loading state.
    for (std::size_t cut : {block.size() - 1, std::size_t(30), std::size_t(2)}) {
        HotspotEngine e;
        EXPECT_FALSE(ContentLoader::loadPacked(block.data(), cut, e)) << cut;
        EXPECT_TRUE(e.loading());
    }
    std::vector<std::uint8_t> badKind = block;
    // The offset is 4 for the object count, 4 for the key-frame count and 8 for the effect bytes.
    // An unknown kind 9 makes the whole block fail.
    badKind[16] = 9;  // object 1's kind
    EXPECT_FALSE(ContentLoader::loadPacked(badKind.data(), badKind.size(), engine));
}

TEST(FrameClockTest, IndexRounding)
{
    // indexOf divides the time in nanoseconds by the unit in seconds and rounds. For example, 20
    // ms / 40 ms = 0.5 becomes 1, and 19 ms gives 0.475, which becomes 0.
    EXPECT_EQ(FrameClock::indexOf(1'500'000'000, 0.001f), 1500);
    EXPECT_EQ(FrameClock::indexOf(20'000'000, 0.04f), 1);
    EXPECT_EQ(FrameClock::indexOf(19'000'000, 0.04f), 0);
    // A unit of 0, and one as small as 0.0001 s, both give index 0 rather than a quotient.
    EXPECT_EQ(FrameClock::indexOf(5'000'000'000, 0.0f), 0);
    EXPECT_EQ(FrameClock::indexOf(5'000'000'000, 0.0001f), 0);
}

TEST(FrameClockTest, WaysFallBackAndOneFailureKeepsPainting)
{
    using Way = FrameClock::Way;
    auto works = [](std::int64_t ns) { return [ns]() -> std::optional<std::int64_t> { return ns; }; };
    auto fails = []() -> std::optional<std::int64_t> { return std::nullopt; };
    // The remembered way persists between calls until reset, so each timeOf result here depends on
    // the calls before it.
    FrameClock::reset();
    // timeOf tries the remembered way first. Starting from Seeking, the first function wins.
    EXPECT_EQ(FrameClock::timeOf({works(40'000'000), works(80'000'000)}), 40'000'000);  // stream time first
    EXPECT_EQ(FrameClock::way(), Way::Seeking);
    // When the remembered way fails, the other is tried, and on success it becomes the remembered
    // way.
    EXPECT_EQ(FrameClock::timeOf({fails, works(80'000'000)}), 80'000'000);
    EXPECT_EQ(FrameClock::way(), Way::Position);
    EXPECT_EQ(FrameClock::timeOf({works(40'000'000), works(120'000'000)}), 120'000'000);  // position now first
    // Both failing gives no time.
    EXPECT_EQ(FrameClock::timeOf({fails, fails}), std::nullopt);
    EXPECT_EQ(FrameClock::way(), Way::Position);  // one bad frame does not switch painting off
    // From Position, a failing position falls back to the stream time and switches the way back to
    // Seeking.
    EXPECT_EQ(FrameClock::timeOf({works(40'000'000), fails}), 40'000'000);
    EXPECT_EQ(FrameClock::way(), Way::Seeking);
    // This leaves the way on Position, so the following reset is shown to restore Seeking.
    FrameClock::timeOf({fails, works(0)});
    FrameClock::reset();
    EXPECT_EQ(FrameClock::way(), Way::Seeking);
}
