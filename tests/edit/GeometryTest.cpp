// Tables of the outline geometry: handle centres and search, moves by every handle of every
// shape, hit tests, and the normal form after a drag.

#include "edit/HotSpotGeometry.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::zeledit;

namespace {

// All three share the box (100, 50)–(200, 150). Para's offset of 20 puts its top edge at x
// 100..180 and its bottom edge at x 120..200, and the expected numbers below follow from that.
const Outline Rect{100, 50, 200, 150, 0, shpRectangle};
const Outline Ellipse{100, 50, 200, 150, 0, shpellipse};
const Outline Para{100, 50, 200, 150, 20, shpParallelogram};

}  // namespace

// The Rect rows fix the handle numbers. Handles 1 to 4 are the corners top-left, bottom-left,
// top-right and bottom-right. Handles 5 to 8 are the middles of the top, right, bottom and left
// edges. For Para the corners come from the offset: handle 6 lies midway between (180, 50) and
// (200, 150), at (190, 100).
TEST(HotSpotGeometry, HandleCentres)
{
    struct Case {
        Outline o;
        int handle;
        float x, y;
    };
    // The small outlines check that half-pixel centres are kept as floats. The 5 by 3 ellipse has
    // its top middle at x 2.5. The parallelogram with offset 3 has its right middle halfway
    // between (7, 0) and (10, 4), at (8.5, 2).
    const Case cases[] = {
        {Rect, 1, 100, 50}, {Rect, 2, 100, 150}, {Rect, 3, 200, 50}, {Rect, 4, 200, 150},
        {Rect, 5, 150, 50}, {Rect, 6, 200, 100}, {Rect, 7, 150, 150}, {Rect, 8, 100, 100},
        {Para, 1, 100, 50}, {Para, 2, 120, 150}, {Para, 3, 180, 50}, {Para, 4, 200, 150},
        {Para, 5, 140, 50}, {Para, 6, 190, 100}, {Para, 7, 160, 150}, {Para, 8, 110, 100},
        {Outline{0, 0, 5, 3, 0, shpellipse}, 5, 2.5f, 0}, {Outline{0, 0, 5, 3, 0, shpellipse}, 8, 0, 1.5f},
        {Outline{0, 0, 10, 4, 3, shpParallelogram}, 6, 8.5f, 2},
    };
    for (const Case& c : cases) {
        HandlePoint p;
        ASSERT_EQ(geometry::handleCentre(c.o, c.handle, p), S_OK);
        EXPECT_FLOAT_EQ(p.x, c.x) << "shape " << c.o.shape << " handle " << c.handle;
        EXPECT_FLOAT_EQ(p.y, c.y) << "shape " << c.o.shape << " handle " << c.handle;
    }
    HandlePoint p;
    // The midpoint of -30000 and 30000 is 0, yet VBE_OVERFLOW is expected. So the check covers
    // more than the final centre, and this box spans 60000.
    EXPECT_EQ(geometry::handleCentre(Outline{-30000, 0, 30000, 10, 0, shpRectangle}, 5, p), VBE_OVERFLOW);
}

// handleAt is given a tolerance of 2, and the rows show a square window that is inclusive on each
// axis. (102, 52) is 2 off on both axes and finds handle 1. (103, 50) is 3 off and finds none. A 0
// means no handle, as at the box centre.
TEST(HotSpotGeometry, HandleUnderThePointer)
{
    struct Case {
        Outline o;
        int mx, my;
        int handle;
    };
    // On Para the box corners (100, 150) and (200, 50) are not handles, because the slanted
    // corners sit at 120 and 180. Shapes 0 and 9 have no handles at all, even on a corner.
    const Case cases[] = {
        {Rect, 102, 52, 1},  {Rect, 103, 50, 0},  {Rect, 100, 153, 0}, {Rect, 98, 148, 2},
        {Rect, 200, 50, 3},  {Rect, 201, 151, 4}, {Rect, 150, 48, 5},  {Rect, 202, 100, 6},
        {Rect, 150, 152, 7}, {Rect, 100, 99, 8},  {Rect, 150, 100, 0}, {Ellipse, 198, 148, 4},
        // On a tiny outline the search order decides: handle 1 before 2, columns before rows.
        {Outline{0, 0, 3, 3, 0, shpRectangle}, 1, 1, 1},
        {Outline{0, 0, 3, 3, 0, shpRectangle}, 2, 2, 1},
        {Para, 100, 50, 1},  {Para, 180, 51, 3},  {Para, 140, 50, 5},  {Para, 120, 150, 2},
        {Para, 200, 149, 4}, {Para, 160, 150, 7}, {Para, 110, 100, 8}, {Para, 190, 100, 6},
        {Para, 100, 150, 0}, {Para, 200, 50, 0},  {Para, 103, 100, 0},
        {Outline{100, 50, 200, 150, 0, 0}, 100, 50, 0}, {Outline{100, 50, 200, 150, 0, 9}, 100, 50, 0},
    };
    for (const Case& c : cases) {
        std::int16_t h = -1;
        ASSERT_EQ(geometry::handleAt(c.o, c.mx, c.my, 2, h), S_OK);
        EXPECT_EQ(h, c.handle) << "shape " << c.o.shape << " at " << c.mx << "," << c.my;
    }
}

// moved shifts only the coordinates the handle owns, here by (5, 7). Handle 0 moves the whole box,
// a corner handle moves its two coordinates, and a middle handle moves one edge, so handle 6
// changes only x2.
TEST(HotSpotGeometry, MoveByEveryHandleOfEveryShape)
{
    struct Case {
        Outline o;
        int handle;
        Outline expected;
    };
    const int dx = 5, dy = 7;
    const auto rect = [](std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t shape) {
        return Outline{x1, y1, x2, y2, 0, shape};
    };
    const auto para = [](std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t off) {
        return Outline{x1, y1, x2, y2, off, shpParallelogram};
    };
    std::vector<Case> cases;
    for (const Outline& box : {Rect, Ellipse}) {
        const std::int16_t s = box.shape;
        cases.push_back({box, 0, rect(105, 57, 205, 157, s)});
        cases.push_back({box, 1, rect(105, 57, 200, 150, s)});
        cases.push_back({box, 2, rect(105, 50, 200, 157, s)});
        cases.push_back({box, 3, rect(100, 57, 205, 150, s)});
        cases.push_back({box, 4, rect(100, 50, 205, 157, s)});
        cases.push_back({box, 5, rect(100, 57, 200, 150, s)});
        cases.push_back({box, 6, rect(100, 50, 205, 150, s)});
        cases.push_back({box, 7, rect(100, 50, 200, 157, s)});
        cases.push_back({box, 8, rect(105, 50, 200, 150, s)});
    }
    // On Para a slanted-corner handle trades x1 or x2 against the offset. Handle 1 adds 5 to x1
    // and takes 5 from the offset, so the bottom-left corner stays at 100 + 20 = 105 + 15 = 120.
    cases.push_back({Para, 0, para(105, 57, 205, 157, 20)});
    cases.push_back({Para, 1, para(105, 57, 200, 150, 15)});
    cases.push_back({Para, 2, para(100, 50, 200, 157, 25)});
    cases.push_back({Para, 3, para(100, 57, 200, 150, 15)});
    cases.push_back({Para, 4, para(100, 50, 205, 157, 25)});
    cases.push_back({Para, 5, para(100, 57, 200, 150, 20)});
    cases.push_back({Para, 6, para(100, 50, 205, 150, 20)});
    cases.push_back({Para, 7, para(100, 50, 200, 157, 20)});
    cases.push_back({Para, 8, para(105, 50, 200, 150, 20)});
    for (const Case& c : cases) {
        Outline out;
        ASSERT_EQ(geometry::moved(c.o, c.handle, dx, dy, out), S_OK);
        EXPECT_EQ(out, c.expected) << "shape " << c.o.shape << " handle " << c.handle;
    }
    // Handle 4 of a parallelogram keeps the top-right corner; handle 2 moves the bottom-left
    // corner right and the top-right corner left by the same amount.
    Outline out;
    geometry::moved(Para, 4, 5, 0, out);
    EXPECT_EQ(out.x2 - out.offset, Para.x2 - Para.offset);
    geometry::moved(Para, 2, 5, 0, out);
    EXPECT_EQ(out.x1 + out.offset, Para.x1 + Para.offset + 5);
    EXPECT_EQ(out.x2 - out.offset, Para.x2 - Para.offset - 5);
    // Leaving the 16-bit range is an overflow, and nothing is given back.
    out = Outline{};
    EXPECT_EQ(geometry::moved(Outline{100, 0, 32767, 10, 0, shpRectangle}, 0, 1, 0, out), VBE_OVERFLOW);
    EXPECT_EQ(out, Outline{});
}

// hit tests the bounding box with strict comparisons: points on an edge miss, while (100.5, 50.5)
// is inside. It does not sort the coordinates, so a reversed box never hits. A parallelogram's box
// runs from its leftmost to its rightmost corner; with offset -20 that is 80 to 220, so 85 and 215
// hit and 80 misses.
TEST(HotSpotGeometry, HitIsStrictlyInsideTheBox)
{
    struct Case {
        Outline o;
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {Rect, 150, 100, true},    {Rect, 101, 51, true},      {Rect, 100, 100, false}, {Rect, 200, 100, false},
        {Rect, 150, 50, false},    {Rect, 150, 150, false},    {Rect, 100.5f, 50.5f, true},
        {Outline{200, 150, 100, 50, 0, shpRectangle}, 150, 100, false},  // not in normal form
        {Outline{100, 50, 100, 150, 0, shpellipse}, 100, 100, false},    // x1 = x2
        {Ellipse, 101, 51, true},  // the ellipse is hit by its box
        {Para, 101, 100, true},    {Para, 199, 100, true},     {Para, 100, 100, false},
        {Outline{100, 50, 200, 150, -20, shpParallelogram}, 85, 100, true},
        {Outline{100, 50, 200, 150, -20, shpParallelogram}, 215, 100, true},
        {Outline{100, 50, 200, 150, -20, shpParallelogram}, 80, 100, false},
        {Outline{100, 50, 200, 150, 0, 0}, 150, 100, false},
        {Outline{100, 50, 200, 150, 0, 4}, 150, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry::hit(c.o, c.x, c.y), c.hit) << "shape " << c.o.shape << " at " << c.x << "," << c.y;
}

// normalisedAfterDrag orders the coordinates but keeps all four corners in place. In the first row
// the top edge runs from 100 to 50 - 20 = 30 and the bottom edge from 120 to 50. Stored as x1 30,
// x2 120 and offset 20, the top is again 30..100 and the bottom 50..120. When y is flipped, as in
// the fourth row, the offset turns negative.
TEST(HotSpotGeometry, NormalFormKeepsTheCorners)
{
    struct Case {
        Outline in;
        Outline out;
    };
    const Case cases[] = {
        {Outline{100, 50, 50, 150, 20, shpParallelogram}, Outline{30, 50, 120, 150, 20, shpParallelogram}},
        {Outline{200, 50, 100, 150, 0, shpRectangle}, Outline{100, 50, 200, 150, 0, shpRectangle}},
        {Outline{100, 150, 200, 50, 0, shpellipse}, Outline{100, 50, 200, 150, 0, shpellipse}},
        {Outline{100, 150, 200, 50, 20, shpParallelogram}, Outline{120, 50, 180, 150, -20, shpParallelogram}},
        {Rect, Rect},
        {Para, Para},
    };
    for (const Case& c : cases) {
        Outline out;
        ASSERT_EQ(geometry::normalisedAfterDrag(c.in, out), S_OK);
        EXPECT_EQ(out, c.out) << c.in.x1 << "," << c.in.y1 << "," << c.in.x2 << "," << c.in.y2;
    }
    // normalisedDrawing returns the outline rather than a status, and here it only swaps each
    // coordinate pair into ascending order.
    EXPECT_EQ(geometry::normalisedDrawing(Outline{100, 100, 50, 40, 0, 1}), (Outline{50, 40, 100, 100, 0, 1}));
}
