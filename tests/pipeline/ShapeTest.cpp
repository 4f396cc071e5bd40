// Shape geometry: reading key frames, interpolation, spans and point tests.

#include "pipeline/filter/CircleShape.h"
#include "pipeline/filter/EffectPainter.h"
#include "pipeline/filter/EllipseShape.h"
#include "pipeline/filter/PackedReader.h"
#include "pipeline/filter/ParallelogramShape.h"
#include "pipeline/filter/PolygonShape.h"
#include "pipeline/filter/RectShape.h"

#include <gtest/gtest.h>

#include <utility>

using namespace zm::pipeline;

namespace {

// One run of a span list: its row, and its first and last x, both inclusive.
struct Row {
    int y, left, right;
    bool operator==(const Row&) const = default;
};

// Pair k of a span list is points[2k] (start) and points[2k+1] (end) on one row. The row is taken
// from the start point.
std::vector<Row> rows(const Shape& shape)
{
    SpanList spans;
    shape.buildSpans(spans);
    std::vector<Row> out;
    for (std::size_t k = 0; k < spans.pairCount(); ++k)
        out.push_back({spans.points[2 * k].y, spans.points[2 * k].x, spans.points[2 * k + 1].x});
    return out;
}

PolygonShape polygon(std::initializer_list<std::pair<int, int>> pts)
{
    PolygonShape p;
    // Coordinates are narrowed to 16 bits, as SpanPoint holds them.
    for (auto [x, y] : pts) p.points.push_back({std::int16_t(x), std::int16_t(y)});
    return p;
}

void put32(std::vector<std::uint8_t>& b, std::int32_t v)
{
    // Writes v little-endian through its unsigned bit pattern, so -1 becomes four 0xFF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

}  // namespace

TEST(ShapeTest, FactoryKnowsFiveKinds)
{
    // Kinds 1 to 5 each build a shape of that kind, and so does newSame on it. Kinds 0 and 6 give
    // nothing.
    for (int kind = 1; kind <= 5; ++kind) {
        auto s = Shape::create(kind);
        ASSERT_TRUE(s) << kind;
        EXPECT_EQ(s->kind(), kind);
        EXPECT_EQ(s->newSame()->kind(), kind);
    }
    EXPECT_FALSE(Shape::create(0));
    EXPECT_FALSE(Shape::create(6));
}

TEST(ShapeTest, ReadsKeyFrameByTimeFormatAndKind)
{
    KeyFrameRecord key{7, 400, false, 11, 2, 20, 12, 3};
    EllipseShape e;
    // The ellipse takes the box centre and half-sizes, truncated: cx = (11+20)/2 = 15, rx =
    // (20-11)/2 = 4.5 → 4, cy = (2+12)/2 = 7, ry = 5.
    e.readKeyFrame(key, false, zmtfTime);
    EXPECT_EQ(e.time, 400);
    EXPECT_EQ(e.object, 1);
    EXPECT_EQ(std::make_pair(e.cx, e.rx), std::make_pair(15, 4));
    EXPECT_EQ(std::make_pair(e.cy, e.ry), std::make_pair(7, 5));
    CircleShape c;
    // In frame format the time index is the frame number minus one. A true second argument marks
    // the key as the segment's last, giving object -1.
    c.readKeyFrame(key, true, zmtfFrames);
    EXPECT_EQ(c.time, 6);  // frame 7 is the picture at time index 6
    EXPECT_EQ(c.object, -1);  // the last key frame ends its segment
    EXPECT_EQ(c.r, 4);
    ParallelogramShape p;
    // isEndFrame on the record has the same effect on the object as the argument does.
    key.isEndFrame = true;
    p.readKeyFrame(key, false, zmtfTime);
    EXPECT_EQ(p.object, -1);
    EXPECT_EQ(p.offset, 3);
    PolygonShape poly = polygon({{0, 0}, {5, 5}, {0, 5}});
    // A polygon reading a key frame loses its points, so it has no spans and contains nothing.
    poly.readKeyFrame(key, false, zmtfTime);
    EXPECT_TRUE(poly.points.empty());
    EXPECT_TRUE(rows(poly).empty());
    EXPECT_FALSE(poly.contains(11, 2));
}

TEST(ShapeTest, SpansOfEachKind)
{
    RectShape r;
    r.x1 = 3, r.y1 = 1, r.x2 = 6, r.y2 = 2;
    // Rows run from y1 to y2 inclusive, each from x1 to x2. With y2 below y1 there are no rows.
    EXPECT_EQ(rows(r), (std::vector<Row>{{1, 3, 6}, {2, 3, 6}}));
    r.y2 = 0;
    EXPECT_TRUE(rows(r).empty());

    EllipseShape flat;
    flat.cx = 10, flat.cy = 5, flat.rx = 4, flat.ry = 0;
    // With ry of 0 there is a single row from cx - rx to cx + rx. With ry of -1 there are no rows
    // at all.
    EXPECT_EQ(rows(flat), (std::vector<Row>{{5, 6, 14}}));
    EllipseShape none;
    none.ry = -1;
    EXPECT_TRUE(rows(none).empty());

    CircleShape dot;
    dot.cx = 7, dot.cy = 8, dot.r = 0;
    EXPECT_EQ(rows(dot), (std::vector<Row>{{8, 7, 7}}));
    CircleShape c;
    c.cx = 10, c.cy = 10, c.r = 2;
    // For r = 2 the outer rows, 8 and 12, reach one pixel each way from the centre, and rows 9 to
    // 11 reach two.
    EXPECT_EQ(rows(c), (std::vector<Row>{{8, 9, 11}, {9, 8, 12}, {10, 8, 12}, {11, 8, 12}, {12, 9, 11}}));
    EllipseShape e;  // same numbers as the circle when the radii agree
    e.cx = 10, e.cy = 10, e.rx = 2, e.ry = 2;
    EXPECT_EQ(rows(e), rows(c));

    ParallelogramShape p;
    p.x1 = 10, p.y1 = 0, p.x2 = 20, p.y2 = 10, p.offset = 5;
    const auto pr = rows(p);
    ASSERT_EQ(pr.size(), 11u);
    // Rows slide right as y grows: row 0 starts at x1 and spans offset pixels (10..15); row 10
    // ends at x2 (15..20).
    EXPECT_EQ(pr.front(), (Row{0, 10, 15}));
    EXPECT_EQ(pr.back(), (Row{10, 15, 20}));
    p.y2 = 0;  // one row: no slope to divide by
    EXPECT_EQ(rows(p), (std::vector<Row>{{0, 10, 15}}));
}

TEST(ShapeTest, PolygonSpans)
{
    const auto square = rows(polygon({{10, 10}, {50, 10}, {50, 40}, {10, 40}}));
    // From y 10 to 40 inclusive there are 31 rows, each 10..50.
    ASSERT_EQ(square.size(), 31u);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(square[std::size_t(i)], (Row{10 + i, 10, 50}));

    const auto triangle = rows(polygon({{10, 0}, {20, 10}, {0, 10}}));
    ASSERT_EQ(triangle.size(), 11u);
    // The apex row is a single pixel, and the width grows by one each way per row down to the base
    // 0..20.
    EXPECT_EQ(triangle[0], (Row{0, 10, 10}));
    EXPECT_EQ(triangle[5], (Row{5, 5, 15}));
    EXPECT_EQ(triangle[10], (Row{10, 0, 20}));

    // A notch gives two runs on one row.
    const auto notch = rows(polygon({{0, 0}, {10, 10}, {20, 0}, {20, 20}, {0, 20}}));
    std::vector<Row> row5;
    for (const Row& r : notch)
        if (r.y == 5) row5.push_back(r);
    // Row 5 crosses the notch's two sloping sides, giving 0..5 and 15..20.
    EXPECT_EQ(row5, (std::vector<Row>{{5, 0, 5}, {5, 15, 20}}));

    // A vertex in the middle of a straight side is counted once.
    const auto side = rows(polygon({{0, 0}, {10, 0}, {10, 10}, {10, 20}, {0, 20}}));
    ASSERT_EQ(side.size(), 21u);
    for (int y = 0; y <= 20; ++y) EXPECT_EQ(side[std::size_t(y)], (Row{y, 0, 10}));

    // Two points enclose no area and give no spans.
    EXPECT_TRUE(rows(polygon({{0, 0}, {5, 5}})).empty());
}

TEST(ShapeTest, Containment)
{
    struct Case {
        const char* what;
        std::function<bool()> test;
        bool expected;
    };
    const PolygonShape cw = polygon({{10, 10}, {50, 10}, {50, 40}, {10, 40}});
    const PolygonShape ccw = polygon({{10, 40}, {50, 40}, {50, 10}, {10, 10}});
    RectShape r;
    r.x1 = 0, r.y1 = 0, r.x2 = 9, r.y2 = 9;
    RectShape upside;
    upside.x1 = 0, upside.y1 = 9, upside.x2 = 9, upside.y2 = 0;
    EllipseShape point;
    point.cx = 20, point.cy = 20;
    EllipseShape flat;
    flat.cx = 20, flat.cy = 20, flat.rx = 4;
    EllipseShape tall;
    tall.cx = 20, tall.cy = 20, tall.ry = 3;
    EllipseShape e;
    e.cx = 20, e.cy = 20, e.rx = 10, e.ry = 5;
    CircleShape c;
    c.cx = 0, c.cy = 0, c.r = 5;
    ParallelogramShape p;
    p.x1 = 10, p.y1 = 0, p.x2 = 20, p.y2 = 10, p.offset = 5;
    const std::vector<Case> cases{
        {"polygon inside", [&] { return cw.contains(30, 25); }, true},
        {"polygon corner", [&] { return cw.contains(50, 40); }, true},
        {"polygon edge", [&] { return cw.contains(30, 10); }, true},
        {"polygon outside", [&] { return cw.contains(60, 25); }, false},
        {"reversed polygon corner", [&] { return ccw.contains(50, 40); }, true},
        {"reversed polygon inside", [&] { return ccw.contains(30, 25); }, false},
        {"rect corner", [&] { return r.contains(9, 9); }, true},
        {"rect outside", [&] { return r.contains(10, 5); }, false},
        {"upside-down rect", [&] { return upside.contains(5, 5); }, false},
        {"zero ellipse centre", [&] { return point.contains(20, 20); }, true},
        {"zero ellipse elsewhere", [&] { return point.contains(300, -7); }, false},
        {"flat ellipse on its row", [&] { return flat.contains(24, 20); }, true},
        {"flat ellipse past its end", [&] { return flat.contains(25, 20); }, false},
        {"flat ellipse off its row", [&] { return flat.contains(20, 21); }, false},
        {"tall ellipse column", [&] { return tall.contains(20, 23); }, true},
        {"tall ellipse beside", [&] { return tall.contains(21, 20); }, false},
        {"ellipse rim", [&] { return e.contains(30, 20); }, true},
        {"ellipse corner of box", [&] { return e.contains(29, 24); }, false},
        {"circle rim", [&] { return c.contains(3, 4); }, true},
        {"circle beyond", [&] { return c.contains(4, 4); }, false},
        {"parallelogram inside", [&] { return p.contains(15, 5); }, true},
        {"parallelogram cut corner", [&] { return p.contains(11, 9); }, false},
        {"parallelogram below", [&] { return p.contains(15, 11); }, false},
    };
    for (const Case& k : cases) EXPECT_EQ(k.test(), k.expected) << k.what;
}

TEST(ShapeTest, InterpolationTruncatesAndTakesFirstObject)
{
    RectShape a, b, out;
    a.time = 0, a.object = -3, a.x1 = 10, a.x2 = -10;
    b.time = 2, b.object = 3, b.x1 = 13, b.x2 = -13;
    // Halfway between times 0 and 2: x1 = 10 + 3 × 1/2 = 11.5 → 11 and x2 = -11.5 → -11. The
    // object comes from the first key.
    out.interpolate(1, a, b);
    EXPECT_EQ(out.x1, 11);   // 11.5 truncated
    EXPECT_EQ(out.x2, -11);  // toward zero
    EXPECT_EQ(out.object, -3);
    EXPECT_EQ(out.time, 1);
    out.interpolate(2, a, b);
    EXPECT_EQ(out.x1, 13);
    b.time = 0;  // equal times: the first key frame
    out.interpolate(0, a, b);
    EXPECT_EQ(out.x1, 10);

    PolygonShape pa = polygon({{0, 0}, {10, 0}, {10, 10}});
    PolygonShape pb = polygon({{10, 10}, {20, 10}, {20, 20}, {0, 20}});
    pa.time = 0, pb.time = 10;
    PolygonShape pout;
    // With 3 and 4 points the result keeps the first key's count. Point 0 is halfway between (0,0)
    // and (10,10).
    pout.interpolate(5, pa, pb);
    ASSERT_EQ(pout.points.size(), 3u);
    EXPECT_EQ(pout.points[0], (SpanPoint{5, 5}));
}

TEST(ShapeTest, ReadsPackedRecords)
{
    std::vector<std::uint8_t> block;
    // A rectangle is six 32-bit values: time, object, then the four coordinates. Reading them
    // consumes the whole block.
    for (int v : {100, -1, 1, 2, 3, 4}) put32(block, v);
    PackedReader in(block.data(), block.size());
    RectShape r;
    ASSERT_TRUE(r.readPacked(in));
    EXPECT_EQ(r.time, 100);
    EXPECT_EQ(r.object, -1);
    EXPECT_EQ(r.y2, 4);
    EXPECT_EQ(in.remaining(), 0u);

    // One byte short of the record, reading fails.
    PackedReader shortIn(block.data(), block.size() - 1);
    EXPECT_FALSE(RectShape().readPacked(shortIn));

    std::vector<std::uint8_t> poly;
    for (int v : {5, 1, 2}) put32(poly, v);
    // After time, object and a count of 2, each point is packed into 32 bits with x in the low
    // half. 0x00020001 gives (1,2).
    for (int v : {0x00020001, 0x00040003}) put32(poly, v);
    PackedReader pin(poly.data(), poly.size());
    PolygonShape p;
    ASSERT_TRUE(p.readPacked(pin));
    EXPECT_EQ(p.points, (std::vector<SpanPoint>{{1, 2}, {3, 4}}));

    std::vector<std::uint8_t> huge;
    // A count far beyond the remaining bytes fails rather than reading past the block.
    for (int v : {5, 1, 0x7FFFFFFF}) put32(huge, v);
    PackedReader hin(huge.data(), huge.size());
    EXPECT_FALSE(PolygonShape().readPacked(hin));
}

namespace {

// Paints a span list with the white outline (whose whole first and last pairs show where a list
// begins and ends) over a grey frame.
std::vector<std::uint8_t> painted(const SpanList& spans, int width, int height)
{
    // Rows use EffectPainter's own stride. The grey value 100 lets any painted byte stand out.
    const int stride = EffectPainter::rowBytes(width);
    std::vector<std::uint8_t> bytes(std::size_t(stride) * std::size_t(height), 100);
    EffectPainter::paintSpans(spans, EffectWhiteOutline, {bytes.data(), bytes.size(), stride, width, height});
    return bytes;
}

}  // namespace

TEST(ShapeTest, SpansAreBuiltOnlyForTheFramesRows)
{
    // Shapes reaching far beyond a 64 x 48 frame: their clipped lists hold only the frame's rows,
    // with x held just outside it, and paint exactly what their whole lists paint.
    constexpr int w = 64, h = 48;
    RectShape tall;
    tall.x1 = -30000, tall.y1 = -32000, tall.x2 = 30, tall.y2 = 32000;
    RectShape inside;
    inside.x1 = 5, inside.y1 = 6, inside.x2 = 20, inside.y2 = 30;
    EllipseShape wide;
    wide.cx = 30, wide.cy = 20000, wide.rx = 32000, wide.ry = 19990;
    EllipseShape around;
    around.cx = 32, around.cy = 24, around.rx = 30000, around.ry = 30000;
    CircleShape circle;
    circle.cx = -100, circle.cy = 30, circle.r = 20000;
    ParallelogramShape slant;
    slant.x1 = -20000, slant.y1 = -30000, slant.x2 = 20000, slant.y2 = 30000, slant.offset = 300;
    const PolygonShape star = polygon({{0, -32000}, {32000, 20}, {40, 10}, {50, 32000}, {-32000, 30}, {20, 25}});
    const PolygonShape box = polygon({{10, 10}, {50, 10}, {50, 40}, {10, 40}});
    const std::vector<std::pair<const char*, const Shape*>> shapes{
        {"tall rectangle", &tall}, {"rectangle inside", &inside}, {"wide ellipse", &wide}, {"ellipse around the frame", &around},
        {"circle", &circle},       {"parallelogram", &slant},     {"star polygon", &star}, {"polygon inside", &box},
    };
    const SpanClip clip = SpanClip::frame(w, h);
    for (const auto& [what, shape] : shapes) {
        SpanList whole, clipped;
        shape->buildSpans(whole);
        shape->buildSpans(clipped, clip);
        for (const SpanPoint& p : clipped.points) {
            // Clipped points stay on the frame's rows, and x is held to -1..64.
            EXPECT_TRUE(p.y >= 0 && p.y < h) << what;
            EXPECT_TRUE(p.x >= -1 && p.x <= w) << what;
        }
        // At most four runs per row, which bounds the list regardless of the shape's size.
        EXPECT_LE(clipped.pairCount(), std::size_t(4 * h)) << what;
        // Clipping must change what is built but not what is painted.
        EXPECT_EQ(painted(clipped, w, h), painted(whole, w, h)) << what;
    }
}

TEST(ShapeTest, ShapesBeyondSixteenBitsPaintWhereTheyLie)
{
    // Centre plus radius passes 32767: cut to 16 bits the row's right end would wrap to a
    // negative x and the row would paint nothing; clipped to the frame first, the row covers it.
    EllipseShape wide;
    wide.cx = 30000, wide.cy = 10, wide.rx = 30000, wide.ry = 0;
    SpanList spans;
    // Here cx + rx = 60000, beyond 32767.
    wide.buildSpans(spans, SpanClip::frame(64, 48));
    ASSERT_EQ(spans.pairCount(), 1u);
    // The single row 10 runs from column 0 to 64, one past the last column.
    EXPECT_EQ(spans.points[0], (SpanPoint{0, 10}));
    EXPECT_EQ(spans.points[1], (SpanPoint{64, 10}));
}
