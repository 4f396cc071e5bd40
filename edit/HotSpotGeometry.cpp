/*
 * Does the hotspot outline geometry for the editor. It places the eight resize handles, finds the
 * handle under the mouse, applies a drag to the coordinates, tests hits and puts a dragged or
 * drawn outline back into order. A parallelogram is stored as x1, x2, y1, y2 plus an offset: its
 * top edge runs from x1 to x2 - offset and its bottom edge from x1 + offset to x2. All sums are
 * checked into 16 bits, and a failing call leaves its output untouched.
 */
#include "edit/HotSpotGeometry.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace zm::zeledit::geometry {

namespace {

// Checked 16-bit sum/difference, as the outline's Integer arithmetic is.
struct Checked {
    // Keeps the first failure; after it, later values are not checked and come back as 0.
    HRESULT result = S_OK;
    std::int16_t operator()(std::int64_t v)
    {
        std::int16_t out = 0;
        if (succeeded(result)) result = to16(v, out);
        return out;
    }
};

// Inclusive, so a point exactly tolerance pixels away still counts as near.
bool near(double a, double b, int tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

bool knownShape(std::int16_t shape) { return shape >= shpRectangle && shape <= shpParallelogram; }

HRESULT to16(std::int64_t value, std::int16_t& out)
{
    // Same bounds as int16, written out so the check matches the 16-bit Integer range.
    if (value < -32768 || value > 32767) return VBE_OVERFLOW;
    out = static_cast<std::int16_t>(value);
    return S_OK;
}

HRESULT handleCentre(const Outline& o, int handle, HandlePoint& out)
{
    // Handles 1 to 4 are the corners (x1,y1), (x1,y2), (x2,y1) and (x2,y2); handles 5 to 8 are the
    // middles of the top, right, bottom and left edges.
    if (!knownShape(o.shape) || handle < 1 || handle > 8) return VBE_INVALID_CALL;
    Checked c;
    // Example: y1 10 and y2 25 give midY 17.5.
    const float midY = o.y1 + c(o.y2 - o.y1) / 2.0f;
    if (o.shape != shpParallelogram) {
        const float midX = o.x1 + c(o.x2 - o.x1) / 2.0f;
        const HandlePoint table[8] = {{float(o.x1), float(o.y1)}, {float(o.x1), float(o.y2)}, {float(o.x2), float(o.y1)},
                                      {float(o.x2), float(o.y2)}, {midX, float(o.y1)},        {float(o.x2), midY},
                                      {midX, float(o.y2)},        {float(o.x1), midY}};
        out = table[handle - 1];
        return c.result;
    }
    // Example: x1 0, x2 100 and offset 20 give bottomLeft 20, topRight 80, topMid 40 and bottomMid
    // 60; the side middles are at 90 and 10.
    const std::int16_t bottomLeft = c(o.x1 + o.offset);
    const std::int16_t topRight = c(o.x2 - o.offset);
    const float topMid = o.x1 + c(topRight - o.x1) / 2.0f;
    const float bottomMid = bottomLeft + c(c(o.x2 - o.x1) - o.offset) / 2.0f;
    const HandlePoint table[8] = {{float(o.x1), float(o.y1)},        {float(bottomLeft), float(o.y2)},
                                  {float(topRight), float(o.y1)},    {float(o.x2), float(o.y2)},
                                  {topMid, float(o.y1)},             {o.x2 - o.offset / 2.0f, midY},
                                  {bottomMid, float(o.y2)},          {o.x1 + o.offset / 2.0f, midY}};
    out = table[handle - 1];
    return c.result;
}

HRESULT handleAt(const Outline& o, std::int32_t mx, std::int32_t my, int tolerance, std::int16_t& handle)
{
    // 0 means no handle, which is also the answer for an unknown shape.
    handle = 0;
    if (!knownShape(o.shape)) return S_OK;
    HandlePoint mid[9];
    // Only the edge-middle handles are needed here; the array is sized 9 so that a handle number
    // indexes it directly.
    for (int h = 5; h <= 8; ++h) {
        const HRESULT r = handleCentre(o, h, mid[h]);
        if (failed(r)) return r;
    }
    // Returns the first near choice in list order, so a corner wins over an edge middle when both
    // are within tolerance.
    const auto pick = [&](std::initializer_list<std::pair<bool, int>> choices) {
        for (const auto& [isNear, h] : choices)
            if (isNear) return std::int16_t(h);
        return std::int16_t(0);
    };
    const int H = tolerance;
    // Example: x1 0, x2 100, y1 0, y2 50, tolerance 3 and mouse (2, 24) give near x1, not near y1
    // or y2, but near midY 25, so handle 8.
    if (o.shape != shpParallelogram) {
        // Columns first.
        if (near(mx, o.x1, H)) handle = pick({{near(my, o.y1, H), 1}, {near(my, o.y2, H), 2}, {near(my, mid[8].y, H), 8}});
        else if (near(mx, o.x2, H)) handle = pick({{near(my, o.y1, H), 3}, {near(my, o.y2, H), 4}, {near(my, mid[6].y, H), 6}});
        else if (near(mx, mid[5].x, H)) handle = pick({{near(my, o.y1, H), 5}, {near(my, o.y2, H), 7}});
        return S_OK;
    }
    // Rows first; the corners are those of the sheared edges.
    HandlePoint corner2, corner3;
    handleCentre(o, 2, corner2);
    handleCentre(o, 3, corner3);
    // The row is chosen first because parallelogram corners share rows but not columns.
    if (near(my, o.y1, H)) handle = pick({{near(mx, o.x1, H), 1}, {near(mx, corner3.x, H), 3}, {near(mx, mid[5].x, H), 5}});
    else if (near(my, o.y2, H)) handle = pick({{near(mx, corner2.x, H), 2}, {near(mx, o.x2, H), 4}, {near(mx, mid[7].x, H), 7}});
    else if (near(my, mid[8].y, H)) handle = pick({{near(mx, mid[8].x, H), 8}, {near(mx, mid[6].x, H), 6}});
    return S_OK;
}

HRESULT moved(const Outline& o, int handle, std::int32_t dx, std::int32_t dy, Outline& out)
{
    Checked c;
    Outline n = o;
    const bool para = o.shape == shpParallelogram;
    switch (handle) {
    // Handle 0 moves the whole outline by (dx, dy).
    case 0: n.x1 = c(o.x1 + dx); n.x2 = c(o.x2 + dx); n.y1 = c(o.y1 + dy); n.y2 = c(o.y2 + dy); break;
    case 1:
        n.x1 = c(o.x1 + dx); n.y1 = c(o.y1 + dy);
        // Changing offset by -dx keeps the bottom-left corner at x1 + offset fixed while the
        // top-left corner moves.
        if (para) n.offset = c(o.offset - dx);
        break;
    case 2:
        n.y2 = c(o.y2 + dy);
        // On a parallelogram, the bottom-left corner moves by shearing, and x1 stays put.
        if (para) n.offset = c(o.offset + dx);
        else n.x1 = c(o.x1 + dx);
        break;
    case 3:
        n.y1 = c(o.y1 + dy);
        // Moves the top-right corner at x2 - offset by dx without changing x2.
        if (para) n.offset = c(o.offset - dx);
        else n.x2 = c(o.x2 + dx);
        break;
    case 4:
        n.x2 = c(o.x2 + dx); n.y2 = c(o.y2 + dy);
        // Keeps the top-right corner at x2 - offset fixed while the bottom-right corner moves.
        if (para) n.offset = c(o.offset + dx);
        break;
    case 5: n.y1 = c(o.y1 + dy); break;
    case 6: n.x2 = c(o.x2 + dx); break;
    case 7: n.y2 = c(o.y2 + dy); break;
    case 8: n.x1 = c(o.x1 + dx); break;
    default: break;
    }
    // Any overflow drops the whole move, so the outline never ends up half moved.
    if (failed(c.result)) return c.result;
    out = n;
    return S_OK;
}

bool hit(const Outline& o, float x, float y)
{
    if (!knownShape(o.shape)) return false;
    // The test is strict, so points on the edges do not count as hits.
    if (!(o.y1 < y && y < o.y2)) return false;
    if (o.shape == shpParallelogram && o.offset <= 0)
        return float(o.x1 + o.offset) < x && x < float(o.x2 - o.offset);
    return o.x1 < x && x < o.x2;
}

HRESULT normalisedAfterDrag(const Outline& o, Outline& out)
{
    Checked c;
    Outline n = o;
    // A parallelogram dragged so that its bottom-left corner passed its bottom-right corner gets
    // its horizontal extents exchanged through the offset.
    if (n.shape == shpParallelogram && n.x2 < n.x1 + n.offset) {
        const std::int16_t x1 = c(n.x2 - n.offset);
        const std::int16_t x2 = c(n.x1 + n.offset);
        n.x1 = x1;
        n.x2 = x2;
    }
    if (n.x2 < n.x1 && n.shape != shpParallelogram) std::swap(n.x1, n.x2);
    // A vertical flip swaps the edges, so x and offset are shifted to keep the same shape.
    // Example: x1 0, x2 100 and offset 20 become x1 20, x2 80 and offset -20, and the top edge
    // still spans 20..100.
    if (n.y2 < n.y1) {
        std::swap(n.y1, n.y2);
        n.x1 = c(n.x1 + n.offset);
        n.x2 = c(n.x2 - n.offset);
        n.offset = c(-std::int32_t(n.offset));
    }
    if (failed(c.result)) return c.result;
    out = n;
    return S_OK;
}

Outline normalisedDrawing(const Outline& o)
{
    Outline n = o;
    // Swapping only reorders existing values, so this cannot overflow and needs no checks.
    if (n.x2 < n.x1) std::swap(n.x1, n.x2);
    if (n.y2 < n.y1) std::swap(n.y1, n.y2);
    return n;
}

bool strictlyInside(const Outline& inner, const Outline& outer)
{
    // Touching edges do not count as inside.
    return inner.x1 > outer.x1 && inner.x2 < outer.x2 && inner.y1 > outer.y1 && inner.y2 < outer.y2;
}

}  // namespace zm::zeledit::geometry
