/*
 * Circle geometry for the hotspot shapes: a centre and radius read from a packed block or set from
 * a box, blended between two key frames, tested against a point, and turned into row spans for
 * painting. Each method that takes another shape casts it to a circle, so callers must pass
 * circles only.
 */
#include "pipeline/filter/CircleShape.h"

#include "pipeline/filter/EllipseShape.h"
#include "pipeline/filter/PackedReader.h"

#include <cmath>

namespace zm::pipeline {

void CircleShape::copyTo(Shape& other) const
{
    auto& o = static_cast<CircleShape&>(other);
    o.cx = cx, o.cy = cy, o.r = r;
    o.object = object;
}

void CircleShape::buildSpans(SpanList& spans, const SpanClip& clip) const
{
    buildRoundSpans(spans, cx, cy, r, r, clip, [&](std::int32_t i) {
        // Row i counts down from the circle's top; d is its distance from the centre row and the
        // result its half-width, e.g. r = 3, i = 0: d = 2, 9 - 4 = 5, half-width 2.
        const std::int64_t d = static_cast<std::int64_t>(r) - 1 - i;
        const std::int64_t square = static_cast<std::int64_t>(r) * r - d * d;
        return static_cast<std::int32_t>(std::trunc(std::sqrt(static_cast<double>(square))));
    });
}

bool CircleShape::contains(std::int32_t x, std::int32_t y) const
{
    // Widened to 64 bits so the squares cannot overflow; a point exactly on the rim counts as
    // inside.
    const std::int64_t dx = static_cast<std::int64_t>(x) - cx;
    const std::int64_t dy = static_cast<std::int64_t>(y) - cy;
    return static_cast<std::int64_t>(r) * r >= dx * dx + dy * dy;
}

void CircleShape::interpolate(std::int32_t t, const Shape& a, const Shape& b)
{
    const auto& ca = static_cast<const CircleShape&>(a);
    const auto& cb = static_cast<const CircleShape&>(b);
    const long double f = interpolationFraction(t, a.time, b.time);
    cx = interpolateValue(f, ca.cx, cb.cx);
    cy = interpolateValue(f, ca.cy, cb.cy);
    r = interpolateValue(f, ca.r, cb.r);
    time = t;
    object = a.object;
}

bool CircleShape::readPackedGeometry(PackedReader& in)
{
    return in.readCoordinate(cx) && in.readCoordinate(cy) && in.readCoordinate(r);
}

void CircleShape::setFromBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t)
{
    cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, r = (x2 - x1) / 2;
}

}  // namespace zm::pipeline
