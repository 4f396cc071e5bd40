/*
 * Axis-aligned rectangle with inclusive corners (x1, y1) and (x2, y2): each row of y1..y2 inside
 * the clip gets one identical pair, and containment is a plain bounds test.
 */
#include "pipeline/filter/RectShape.h"

#include "pipeline/filter/PackedReader.h"

#include <algorithm>

namespace zm::pipeline {

void RectShape::copyTo(Shape& other) const
{
    auto& o = static_cast<RectShape&>(other);
    o.x1 = x1, o.y1 = y1, o.x2 = x2, o.y2 = y2;
    o.object = object;
}

void RectShape::buildSpans(SpanList& spans, const SpanClip& clip) const
{
    spans.clear();
    spans.markClipped(y1, y2, clip);
    const std::int32_t last = std::min(y2, clip.bottom);
    // When y1 > y2 or the rectangle lies wholly outside the clip, the loop never runs and the list
    // stays empty; x1 and x2 are emitted as given, not swapped into order.
    for (std::int32_t y = std::max(y1, clip.top); y <= last; ++y) spans.addPair(x1, x2, y, clip);
}

bool RectShape::contains(std::int32_t x, std::int32_t y) const
{
    return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

void RectShape::interpolate(std::int32_t t, const Shape& a, const Shape& b)
{
    const auto& ra = static_cast<const RectShape&>(a);
    const auto& rb = static_cast<const RectShape&>(b);
    const long double f = interpolationFraction(t, a.time, b.time);
    x1 = interpolateValue(f, ra.x1, rb.x1);
    y1 = interpolateValue(f, ra.y1, rb.y1);
    x2 = interpolateValue(f, ra.x2, rb.x2);
    y2 = interpolateValue(f, ra.y2, rb.y2);
    time = t;
    object = a.object;
}

bool RectShape::readPackedGeometry(PackedReader& in)
{
    // Four coordinates and no offset, each held to readCoordinate's 16-bit range.
    return in.readCoordinate(x1) && in.readCoordinate(y1) && in.readCoordinate(x2) && in.readCoordinate(y2);
}

void RectShape::setFromBox(std::int32_t bx1, std::int32_t by1, std::int32_t bx2, std::int32_t by2, std::int32_t)
{
    x1 = bx1, y1 = by1, x2 = bx2, y2 = by2;
}

}  // namespace zm::pipeline
