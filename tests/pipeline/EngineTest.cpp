// The hotspot engine: key-frame lookup, segments, painting, hit tests and the frame hand-over.

#include "pipeline/filter/HotspotEngine.h"
#include "pipeline/filter/RectShape.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>

using namespace zm::pipeline;

namespace {

// Builds one rectangle key frame. Its object field carries the object's number, which track makes
// negative for a key that ends a segment.
std::unique_ptr<Shape> rect(std::int32_t time, std::int32_t object, int x1, int y1, int x2, int y2)
{
    auto r = std::make_unique<RectShape>();
    r->time = time, r->object = object;
    r->x1 = x1, r->y1 = y1, r->x2 = x2, r->y2 = y2;
    return r;
}

// Each key's rectangle runs from x = time to time + 10, so a found shape shows which time it came
// from. The pair's bool picks the negative number that marks an end.
EngineObject track(std::int32_t number, std::initializer_list<std::pair<std::int32_t, bool>> keys)
{
    EngineObject o;
    for (auto [time, ends] : keys) o.keys.push_back(rect(time, ends ? -number : number, time, 0, time + 10, 10));
    return o;
}

// A frame of solid colour with helpers to read pixels.
struct Frame {
    // The buffer holds rowBytes(w) bytes per row, not 3 * w, so a row may end in padding that set
    // never touches. Every pixel starts at the given colour, grey 100 by default.
    Frame(int w, int h, std::uint8_t b = 100, std::uint8_t g = 100, std::uint8_t r = 100) : width(w), height(h), bytes(std::size_t(EffectPainter::rowBytes(w)) * std::size_t(h))
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, b, g, r);
    }
    // Pixels are three bytes in blue, green, red order, as set writes them. Rows step by the
    // padded stride.
    std::uint8_t* at(int x, int y) { return bytes.data() + std::size_t(y) * std::size_t(EffectPainter::rowBytes(width)) + 3 * std::size_t(x); }
    void set(int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r)
    {
        auto* p = at(x, y);
        p[0] = b, p[1] = g, p[2] = r;
    }
    // Widened to int so tests can compare against plain brace lists.
    std::array<int, 3> px(int x, int y) { return {at(x, y)[0], at(x, y)[1], at(x, y)[2]}; }
    // Hands over the raw bytes, their total size, the padded stride and the size in pixels. The
    // bytes stay owned by this Frame, which must outlive any use of the result.
    FrameBuffer buffer() { return {bytes.data(), bytes.size(), EffectPainter::rowBytes(width), width, height}; }
    int width, height;
    std::vector<std::uint8_t> bytes;
};

// The callback fills the engine's content and returns true to accept it. Objects are moved in, and
// the nth effect byte becomes the nth default, which EffectSwitchesKeepHitTests relies on.
void loadObjects(HotspotEngine& engine, std::vector<EngineObject> objects, std::vector<std::uint8_t> effects)
{
    ASSERT_TRUE(engine.load([&](EngineContent& c) {
        c.objects = std::move(objects);
        for (auto e : effects) c.defaults.push_back({e});
        return true;
    }));
}

// Probes every whole time from from to to inclusive and keeps those at which lookupShape finds a
// shape.
std::vector<int> visibleTimes(EngineObject& object, int from, int to)
{
    std::vector<int> out;
    for (int t = from; t <= to; ++t)
        if (HotspotEngine::lookupShape(object, t)) out.push_back(t);
    return out;
}

}  // namespace

TEST(EngineTest, SingleKeyFrameShowsOnlyAtItsTime)
{
    // An end flag makes no difference to a lone key: either way the object shows at time 5 and
    // nowhere else in 0..10.
    for (bool ends : {false, true}) {
        EngineObject o = track(1, {{5, ends}});
        EXPECT_EQ(visibleTimes(o, 0, 10), std::vector<int>{5}) << ends;
    }
    EngineObject empty;
    EXPECT_FALSE(HotspotEngine::lookupShape(empty, 0));
}

TEST(EngineTest, SegmentRule)
{
    // Traced: the key at 10 ends a segment at once, so it shows alone at 10. Nothing shows from 11
    // to 19. The segment starting at 20 runs through the ending key at 30 inclusive, and nothing
    // follows it.
    EngineObject o = track(1, {{10, true}, {20, false}, {30, true}});
    std::vector<int> expected{10};
    for (int t = 20; t <= 30; ++t) expected.push_back(t);
    EXPECT_EQ(visibleTimes(o, 0, 40), expected);
}

TEST(EngineTest, LookupAfterBackwardAndForwardSeeks)
{
    EngineObject o;
    // Keys every 10 time units, each rectangle 20 wide and starting at its own time, so any time t
    // between keys interpolates x1 to exactly t.
    for (int t = 0; t <= 300; t += 10) o.keys.push_back(rect(t, 1, t, 0, t + 20, 10));
    // A first forward walk moves the lookup cursor to the far end; the probes that follow jump
    // back and forth from there.
    for (int t = 0; t <= 300; ++t) HotspotEngine::lookupShape(o, t);
    for (int t : {15, 297, 3, 150, 151, 160, 161, 299, 0}) {
        auto s = HotspotEngine::lookupShape(o, t);
        ASSERT_TRUE(s) << t;
        EXPECT_EQ(static_cast<RectShape&>(*s).x1, t) << t;  // halfway between its pair
    }
    // x2 interpolates the same way: 30 and 40 at the keys, 35 at time 15. The cursor then stands
    // at index 2, the key at time 20 in the list 0, 10, 20.
    auto s = HotspotEngine::lookupShape(o, 15);
    EXPECT_EQ(static_cast<RectShape&>(*s).x2, 35);
    EXPECT_EQ(o.cursor, 2);
}

TEST(EngineTest, EffectBytes)
{
    struct Case {
        std::uint8_t effect;
        std::array<std::uint8_t, 3> in, out;
    };
    // Traced: highlight gives 250 → 255 and 100 → 125, as ×1.25 clipped at 255. Negative gives 255
    // − v. Red, green and blue keep only bytes 2, 1 and 0 in turn. None and the unnamed value 9
    // leave the pixel alone. Grey's 75 fits weights 0.114, 0.587, 0.299 on blue, green, red: 1.14
    // + 58.7 + 14.95 ≈ 75.
    const std::vector<Case> cases{
        {EffectHighlight, {250, 100, 0}, {255, 125, 0}},
        {EffectDark, {100, 3, 255}, {75, 3, 192}},
        {EffectGrey, {10, 100, 50}, {75, 75, 75}},
        {EffectNegative, {0, 100, 255}, {255, 155, 0}},
        {EffectRed, {1, 2, 3}, {0, 0, 3}},
        {EffectGreen, {1, 2, 3}, {0, 2, 0}},
        {EffectBlue, {1, 2, 3}, {1, 0, 0}},
        {EffectNone, {1, 2, 3}, {1, 2, 3}},
        {9, {1, 2, 3}, {1, 2, 3}},
        {EffectWhiteOutline, {1, 2, 3}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        auto px = c.in;
        // Left out, the trailing arguments mean no save buffer and three bytes per pixel.
        EffectPainter::apply(px.data(), 1, c.effect, true);
        EXPECT_EQ(px, c.out) << int(c.effect);
        // A 32-bit pixel (BGRx) changes alike; its pad byte stays.
        for (std::uint8_t pad : {0x00, 0x5A, 0xFF}) {
            std::array<std::uint8_t, 4> px4{c.in[0], c.in[1], c.in[2], pad};
            // The last argument is the pixel size in bytes; nullptr saves nothing.
            EffectPainter::apply(px4.data(), 1, c.effect, true, nullptr, 4);
            EXPECT_EQ(px4, (std::array<std::uint8_t, 4>{c.out[0], c.out[1], c.out[2], pad})) << int(c.effect) << " pad " << int(pad);
        }
    }
    // 161 pixels need 483 bytes, but a row takes 484. 320 pixels fill exactly 960, so nothing is
    // added there.
    EXPECT_EQ(EffectPainter::rowBytes(161), 484);
    EXPECT_EQ(EffectPainter::rowBytes(320), 960);
}

TEST(EngineTest, SpansAreClippedAndOutlineMarksEnds)
{
    // Spans are given as start x, end x and row, and are clipped to the frame before painting.
    Frame f(320, 4);
    SpanList spans;
    spans.addPair(100, 100, 0);
    spans.addPair(-5, 3, 1);
    spans.addPair(315, 400, 2);
    spans.addPair(-9, -1, 3);  // wholly outside
    spans.addPair(0, 5, 4);    // below the frame
    spans.addPair(0, 5, -1);   // above it
    // The outline paints only the two end pixels of each span after clipping. The span −5..3
    // becomes 0..3, so 0 and 3 turn white while 1 and 2 stay grey. The span 315..400 becomes
    // 315..319.
    EffectPainter::paintSpans(spans, EffectWhiteOutline, f.buffer());
    const std::array<int, 3> white{255, 255, 255}, grey{100, 100, 100};
    EXPECT_EQ(f.px(0, 1), white);
    EXPECT_EQ(f.px(1, 1), grey);
    EXPECT_EQ(f.px(3, 1), white);
    EXPECT_EQ(f.px(4, 1), grey);
    EXPECT_EQ(f.px(315, 2), white);
    EXPECT_EQ(f.px(319, 2), white);
    EXPECT_EQ(f.px(0, 3), grey);

    // Only two rows here, so spans on rows 2 and up fall outside. Negative turns the whole 0..3
    // span on row 1, ends and inside alike, to 255 − 100 = 155 and stops before x = 4.
    Frame n(320, 2);
    EffectPainter::paintSpans(spans, EffectNegative, n.buffer());
    for (int x = 0; x <= 3; ++x) EXPECT_EQ(n.px(x, 1), (std::array<int, 3>{155, 155, 155})) << x;
    EXPECT_EQ(n.px(4, 1), grey);
}

TEST(EngineTest, HitTestsFollowTheLastPaintedFrame)
{
    HotspotEngine engine;
    // Before any load or paint the answer is -1.
    EXPECT_EQ(engine.hitTest(5, 5), -1);
    std::vector<EngineObject> objects(5);
    // Only objects 1 and 4 of the five have keys, numbered 2 and 5. Both keep still from time 0 to
    // 100, and their rectangles overlap on 20..30.
    objects[1].keys.push_back(rect(0, 2, 10, 10, 30, 30));
    objects[1].keys.push_back(rect(100, 2, 10, 10, 30, 30));
    objects[4].keys.push_back(rect(0, 5, 20, 20, 40, 40));
    objects[4].keys.push_back(rect(100, 5, 20, 20, 40, 40));
    loadObjects(engine, std::move(objects), {1, 2, 3, 4, 5});
    EXPECT_EQ(engine.hitTest(5, 5), -1);  // nothing painted yet
    Frame f(64, 64);
    ASSERT_EQ(engine.paintFrame(f.buffer(), 50), 0);
    // A miss among painted shapes answers 0. At (25, 25) both rectangles hold the point, and
    // object 2, first in list and by number, answers.
    EXPECT_EQ(engine.hitTest(0, 0), 0);
    EXPECT_EQ(engine.hitTest(25, 25), 2);
    EXPECT_EQ(engine.hitTest(35, 35), 5);
    // The answer is -1 again rather than 0, since the frame at 500 painted no shape.
    ASSERT_EQ(engine.paintFrame(f.buffer(), 500), 0);  // past every track
    EXPECT_EQ(engine.hitTest(25, 25), -1);
}

TEST(EngineTest, EffectSwitchesKeepHitTests)
{
    HotspotEngine engine;
    // Index -1 with effect 0 fails while nothing is loaded.
    EXPECT_EQ(engine.setEffect(-1, 0), -1);  // nothing loaded
    std::vector<EngineObject> objects;
    // Both objects cover x and y 0..10 from time 0 to 100, so both hold (5, 5). Their defaults are
    // negative for object 1 and red for object 2.
    objects.push_back(track(1, {{0, false}, {100, true}}));
    objects.push_back(track(2, {{0, false}, {100, true}}));
    loadObjects(engine, std::move(objects), {EffectNegative, EffectRed});

    // Index -1 reaches both objects: with effect 0 the pixel stays grey, yet the hit test still
    // finds object 1.
    EXPECT_EQ(engine.setEffect(-1, 0), 0);
    Frame f(64, 16);
    ASSERT_EQ(engine.paintFrame(f.buffer(), 0), 0);
    EXPECT_EQ(f.px(5, 5), (std::array<int, 3>{100, 100, 100}));
    EXPECT_EQ(engine.hitTest(5, 5), 1);

    // Restoring with 0 brings back every object's default; with an object number, only that
    // object's.
    engine.restoreDefaultEffectType(0);
    EXPECT_EQ(engine.workingEffect(1), EffectNegative);
    EXPECT_EQ(engine.workingEffect(2), EffectRed);
    EXPECT_EQ(engine.setEffect(2, EffectBlue), 0);
    // 7 names no object, so nothing changes, yet the call still returns 0.
    EXPECT_EQ(engine.setEffect(7, EffectBlue), 0);  // out of range: no change
    EXPECT_EQ(engine.workingEffect(2), EffectBlue);
    engine.restoreDefaultEffectType(2);
    EXPECT_EQ(engine.workingEffect(2), EffectRed);

    // Disabling stops the painting but not the hit tests.
    engine.setEnableAll(false);
    Frame g(64, 16);
    ASSERT_EQ(engine.paintFrame(g.buffer(), 0), 0);
    EXPECT_EQ(g.px(5, 5), (std::array<int, 3>{100, 100, 100}));
    EXPECT_EQ(engine.hitTest(5, 5), 1);
    engine.setEnableAll(true);
    ASSERT_EQ(engine.paintFrame(g.buffer(), 0), 0);
    // Traced: negative turns 100 into 155 in every byte, then red clears blue and green.
    EXPECT_EQ(g.px(5, 5), (std::array<int, 3>{0, 0, 155}));  // negative, then red over it in object order
}

TEST(EngineTest, FailedLoadRefusesPaintingUntilNextLoad)
{
    HotspotEngine engine;
    std::vector<EngineObject> objects;
    objects.push_back(track(1, {{0, false}, {100, true}}));
    loadObjects(engine, std::move(objects), {EffectNegative});
    // A refused load leaves the engine loading. Painting returns -1 and leaves the frame
    // untouched, and setEffect fails too.
    EXPECT_FALSE(engine.load([](EngineContent&) { return false; }));
    EXPECT_TRUE(engine.loading());
    Frame f(32, 16);
    EXPECT_EQ(engine.paintFrame(f.buffer(), 0), -1);
    EXPECT_EQ(f.px(5, 5), (std::array<int, 3>{100, 100, 100}));
    EXPECT_EQ(engine.setEffect(-1, 1), -1);
    // Any accepted load ends that state, even one with no objects and no defaults.
    loadObjects(engine, {}, {});
    EXPECT_EQ(engine.paintFrame(f.buffer(), 0), 0);
    EXPECT_EQ(engine.setEffect(-1, 1), 0);
}

namespace {

// A shape that lets a test hold a hit test or a paint at a known point.
class GateShape : public RectShape {
public:
    // A one-shot meeting point between the thread that enters and the test thread. Every wait
    // gives up after 10 s, so a broken run fails instead of hanging.
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool entered = false, released = false;
        // Marks the entry, wakes a waiting test, then blocks inside whatever call reached it until
        // release or the timeout.
        void enterAndWait()
        {
            std::unique_lock l(m);
            entered = true;
            cv.notify_all();
            cv.wait_for(l, std::chrono::seconds(10), [&] { return released; });
        }
        // Returns false when nothing entered within 10 s.
        bool waitEntered()
        {
            std::unique_lock l(m);
            return cv.wait_for(l, std::chrono::seconds(10), [&] { return entered; });
        }
        void release()
        {
            std::lock_guard l(m);
            released = true;
            cv.notify_all();
        }
    };
    explicit GateShape(std::shared_ptr<Gate> onContains, std::shared_ptr<Gate> onSpans) : contains_(std::move(onContains)), spans_(std::move(onSpans)) {}
    // A copy shares both gates, so a shape made through newSame stops at the same points.
    std::unique_ptr<Shape> newSame() const override { return std::make_unique<GateShape>(contains_, spans_); }
    // With a gate set, a hit test stalls here until released, then answers as a plain rectangle.
    bool contains(std::int32_t x, std::int32_t y) const override
    {
        if (contains_) contains_->enterAndWait();
        return RectShape::contains(x, y);
    }
    // Holds a paint the same way while it builds spans.
    void buildSpans(SpanList& s, const SpanClip& clip) const override
    {
        if (spans_) spans_->enterAndWait();
        RectShape::buildSpans(s, clip);
    }

private:
    std::shared_ptr<Gate> contains_, spans_;
};

// Two keys. At 0 the object starts on x1..x1 + 5; at 1000 it ends, shifted right by 1000 / 100 =
// 10. So x1 = 0 gives 0..5, then 10..15, both 5 high.
EngineObject gated(std::shared_ptr<GateShape::Gate> onContains, std::shared_ptr<GateShape::Gate> onSpans, int x1)
{
    EngineObject o;
    for (int t : {0, 1000}) {
        auto s = std::make_unique<GateShape>(onContains, onSpans);
        s->time = t, s->object = t ? -1 : 1;
        s->x1 = x1 + t / 100, s->x2 = x1 + 5 + t / 100, s->y1 = 0, s->y2 = 5;
        o.keys.push_back(std::move(s));
    }
    return o;
}

}  // namespace

TEST(EngineTest, FramePaintedDuringHitTestIsHandedOverOnceWhenItEnds)
{
    HotspotEngine engine;
    auto gate = std::make_shared<GateShape::Gate>();
    std::vector<EngineObject> objects;
    objects.push_back(gated(gate, nullptr, 0));
    loadObjects(engine, std::move(objects), {EffectNone});
    Frame f(64, 8);
    ASSERT_EQ(engine.paintFrame(f.buffer(), 0), 0);  // outline 0..5

    // This hit test stops inside contains while still bound to the frame painted at time 0.
    auto hit = std::async(std::launch::async, [&] { return engine.hitTest(3, 3); });
    ASSERT_TRUE(gate->waitEntered());
    // The paint completes while the hit test is held, so painting does not wait for hit tests.
    ASSERT_EQ(engine.paintFrame(f.buffer(), 1000), 0);  // outline 10..15, swap owed
    gate->release();
    EXPECT_EQ(hit.get(), 1);  // answered from the frame it started on
    // Once the held test ends, the new frame takes over: (3, 3) now misses with 0.
    EXPECT_EQ(engine.hitTest(3, 3), 0);
    EXPECT_EQ(engine.hitTest(12, 3), 1);
    EXPECT_EQ(engine.hitTest(12, 3), 1);  // handed over once, not swapped back
}

TEST(EngineTest, LoadWaitsForTheFrameBeingPainted)
{
    HotspotEngine engine;
    auto gate = std::make_shared<GateShape::Gate>();
    std::vector<EngineObject> objects;
    // Here the gate sits in buildSpans, so the paint itself is held.
    objects.push_back(gated(nullptr, gate, 0));
    loadObjects(engine, std::move(objects), {EffectNegative});
    Frame f(64, 8);
    auto paint = std::async(std::launch::async, [&] { return engine.paintFrame(f.buffer(), 0); });
    ASSERT_TRUE(gate->waitEntered());
    // The load accepts empty content, and it must not complete while the paint is held.
    auto load = std::async(std::launch::async, [&] { return engine.load([](EngineContent&) { return true; }); });
    EXPECT_EQ(load.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    gate->release();
    EXPECT_EQ(paint.get(), 0);
    EXPECT_TRUE(load.get());
    // The load ran after the paint and replaced the objects with none.
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(EngineTest, LongRunsFollowThePerPixelRule)
{
    // 101 pixels: the vector blocks and the tail both run, over every byte value, for 24-bit and
    // 32-bit pixels, plain and saving what they overwrite.
    constexpr int count = 101;
    // Each effect runs over 101 pixels of 3 or 4 bytes in one call, and must match 101
    // single-pixel calls.
    for (const int pixelBytes : {3, 4}) {
        for (std::uint8_t effect : {EffectWhiteOutline, EffectHighlight, EffectDark, EffectNegative, EffectRed, EffectGreen, EffectBlue, EffectGrey}) {
            std::vector<std::uint8_t> run(std::size_t(pixelBytes) * count);
            // 37 is odd, so i * 37 + 11 mod 256 passes through all 256 byte values in every 256
            // bytes, and the runs are 303 or 404 bytes long.
            for (std::size_t i = 0; i < run.size(); ++i) run[i] = static_cast<std::uint8_t>(i * 37 + 11);
            const std::vector<std::uint8_t> before = run;
            std::vector<std::uint8_t> expected = run;
            for (int px = 0; px < count; ++px) EffectPainter::apply(expected.data() + pixelBytes * px, 1, effect, true, nullptr, pixelBytes);
            std::vector<std::uint8_t> saved(run.size());
            // The whole run in one call, copying each overwritten byte into saved, which must then
            // equal the input.
            EffectPainter::apply(run.data(), count, effect, true, saved.data(), pixelBytes);
            EXPECT_EQ(run, expected) << int(effect) << " at " << pixelBytes;
            EXPECT_EQ(saved, before) << int(effect) << " at " << pixelBytes;
        }
    }
}
