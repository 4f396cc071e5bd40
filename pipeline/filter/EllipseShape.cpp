/*
 * An axis-aligned ellipse given by its centre and radii. It builds its painted rows, tests points
 * against itself and interpolates between two key outlines. It is set either from packed data or
 * from a bounding box.
 */
#include "pipeline/filter/EllipseShape.h"

#include "pipeline/filter/PackedReader.h"

#include <cmath>
#include <cstdlib>

namespace zm::pipeline {

void EllipseShape::copyTo(Shape& other) const
{
    auto& o = static_cast<EllipseShape&>(other);
    o.cx = cx, o.cy = cy, o.rx = rx, o.ry = ry;
    o.object = object;
}

void EllipseShape::buildSpans(SpanList& spans, const SpanClip& clip) const
{
    const long double ratio = ry != 0 ? static_cast<long double>(rx) / ry : 0.0L;
    buildRoundSpans(spans, cx, cy, rx, ry, clip, [&](std::int32_t i) {
        // d is row pair i's distance from the centre row. Example with rx 4 and ry 2: the raw
        // widths are 3 and 4, which buildRoundSpans smooths to 2 and 3 around a centre row of 4,
        // giving rows of half width 2, 3, 4, 3, 2.
        const long double d = static_cast<long double>(ry) - 1 - i;
        return static_cast<std::int32_t>(std::trunc(ratio * std::sqrt(static_cast<long double>(ry) * ry - d * d)));
    });
}

bool EllipseShape::contains(std::int32_t x, std::int32_t y) const
{
    // A zero radius makes the product form true for a whole line or the whole plane; the
    // degenerate ellipse is the row or column of pixels its spans paint.
    if (ry == 0) return y == cy && std::abs(static_cast<long long>(x) - cx) <= rx;
    if (rx == 0) return x == cx && std::abs(static_cast<long long>(y) - cy) <= ry;
    const long double rx2 = static_cast<long double>(rx) * rx;
    const long double ry2 = static_cast<long double>(ry) * ry;
    const long double dx = static_cast<long double>(x) - cx;
    const long double dy = static_cast<long double>(y) - cy;
    // This is (dx/rx)² + (dy/ry)² ≤ 1 multiplied out and computed in long double, so it needs no
    // division. A point on the boundary counts as inside.
    return rx2 * ry2 >= rx2 * dy * dy + ry2 * dx * dx;
}

void EllipseShape::interpolate(std::int32_t t, const Shape& a, const Shape& b)
{
    const auto& ea = static_cast<const EllipseShape&>(a);
    const auto& eb = static_cast<const EllipseShape&>(b);
    const long double f = interpolationFraction(t, a.time, b.time);
    cx = interpolateValue(f, ea.cx, eb.cx);
    cy = interpolateValue(f, ea.cy, eb.cy);
    rx = interpolateValue(f, ea.rx, eb.rx);
    ry = interpolateValue(f, ea.ry, eb.ry);
    time = t;
    object = a.object;
}

bool EllipseShape::readPackedGeometry(PackedReader& in)
{
    return in.readCoordinate(cx) && in.readCoordinate(cy) && in.readCoordinate(rx) && in.readCoordinate(ry);
}

void EllipseShape::setFromBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t)
{
    // The halves are truncated, so box (0, 0, 9, 5) gives centre (4, 2) with radii 4 and 2.
    cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = (x2 - x1) / 2, ry = (y2 - y1) / 2;
}

}  // namespace zm::pipeline
