/*
 * Parallelogram whose top edge runs from x1 to x2 - offset on row y1 and whose bottom edge runs
 * from x1 + offset to x2 on row y2; spans, containment, interpolation and packed reading all work
 * from these five numbers.
 */
#include "pipeline/filter/ParallelogramShape.h"

#include "pipeline/filter/PackedReader.h"

#include <algorithm>
#include <cmath>

namespace zm::pipeline {

void ParallelogramShape::copyTo(Shape& other) const
{
    // The caller must pass a ParallelogramShape; the cast is not checked.
    auto& o = static_cast<ParallelogramShape&>(other);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2, o.offset = offset;
    o.object = object;
}

void ParallelogramShape::buildSpans(SpanList& spans, const SpanClip& clip) const
{
    spans.clear();
    // A box whose rows are upside down yields no rows, and clear has already left both ends marked
    // whole.
    if (y2 < y1) return;
    const long double rows = static_cast<long double>(y2) - y1 + 1;
    // One row has no slope; the first row is unshifted whatever the step.
    const long double step = rows > 1 ? offset / (rows - 1) : 0.0L;
    // The shift is a running sum: rows above the clip still add their step (16-bit rows bound it).
    spans.markClipped(y1, y2, clip);
    // Rows below the clip are not walked, because each row's shift depends only on the rows above
    // it.
    const std::int32_t last = std::min(y2, clip.bottom);
    long double shift = 0;
    for (std::int32_t y = y1; y <= last; ++y) {
        if (y >= clip.top) {
            // Example: y1 = 0, y2 = 4, offset = 8 gives step 2, so row 2 has shift 4 and runs from
            // x1 + 4 to x2 - 4; each end is rounded by adding 0.5 and truncating toward zero.
            const auto left = static_cast<std::int32_t>(std::trunc(x1 + shift + 0.5L));
            const auto right = static_cast<std::int32_t>(std::trunc(static_cast<long double>(x2) - offset + shift + 0.5L));
            spans.addPair(left, right, y, clip);
        }
        shift += step;
    }
}

bool ParallelogramShape::contains(std::int32_t x, std::int32_t y) const
{
    // Rows outside y1..y2 are turned away before the costlier angle sum.
    if (y < y1 || y > y2) return false;
    // Corners go top-left, top-right, bottom-right, bottom-left, which is the vertex order
    // angleSumContains needs to reach +2 pi.
    const PointF corners[4] = {{double(x1), double(y1)}, {double(x2) - offset, double(y1)}, {double(x2), double(y2)}, {double(x1) + offset, double(y2)}};
    return angleSumContains(corners, 4, {double(x), double(y)});
}

void ParallelogramShape::interpolate(std::int32_t t, const Shape& a, const Shape& b)
{
    const auto& pa = static_cast<const ParallelogramShape&>(a);
    const auto& pb = static_cast<const ParallelogramShape&>(b);
    // Example: t = 15 between key times 10 and 20 gives f = 0.5, so an x1 moving from 0 to 9
    // becomes 4.
    const long double f = interpolationFraction(t, a.time, b.time);
    x1 = interpolateValue(f, pa.x1, pb.x1);
    y1 = interpolateValue(f, pa.y1, pb.y1);
    x2 = interpolateValue(f, pa.x2, pb.x2);
    y2 = interpolateValue(f, pa.y2, pb.y2);
    offset = interpolateValue(f, pa.offset, pb.offset);
    time = t;
    object = a.object;
}

bool ParallelogramShape::readPackedGeometry(PackedReader& in)
{
    // Order in the block: x1, y1, x2, y2, offset; the chain stops at the first failure, and the
    // fields read before it are already overwritten.
    return in.readCoordinate(x1) && in.readCoordinate(y1) && in.readCoordinate(x2) && in.readCoordinate(y2) && in.readCoordinate(offset);
}

void ParallelogramShape::setFromBox(std::int32_t bx1, std::int32_t by1, std::int32_t bx2, std::int32_t by2, std::int32_t off)
{
    x1 = bx1, y1 = by1, x2 = bx2, y2 = by2, offset = off;
}

}  // namespace zm::pipeline
