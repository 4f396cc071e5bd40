/*
 * Builds shapes from a kind code, fills their shared time and object fields from packed blocks or
 * key-frame records before handing the geometry to the subclass, and provides the interpolation
 * and angle-sum helpers the subclasses share.
 */
#include "pipeline/filter/Shape.h"

#include "pipeline/filter/CircleShape.h"
#include "pipeline/filter/EllipseShape.h"
#include "pipeline/filter/PackedReader.h"
#include "pipeline/filter/ParallelogramShape.h"
#include "pipeline/filter/PolygonShape.h"
#include "pipeline/filter/RectShape.h"

#include <cmath>

namespace zm::pipeline {

std::unique_ptr<Shape> Shape::create(std::int32_t kind)
{
    switch (kind) {
    case ShapeRect: return std::make_unique<RectShape>();
    case ShapeEllipse: return std::make_unique<EllipseShape>();
    case ShapeParallelogram: return std::make_unique<ParallelogramShape>();
    case ShapeCircle: return std::make_unique<CircleShape>();
    case ShapePolygon: return std::make_unique<PolygonShape>();
    default: return nullptr;
    }
}

bool Shape::readPacked(PackedReader& in)
{
    // Each record holds the time, then the object, then the kind's own geometry, all
    // little-endian.
    return in.readInt32(time) && in.readInt32(object) && readPackedGeometry(in);
}

void Shape::readKeyFrame(const KeyFrameRecord& key, bool last, std::int32_t timeFormat)
{
    // Frame numbers count from 1, time indexes from 0: frame n's own picture has index n - 1.
    if (timeFormat == zmtfFrames) time = key.frame - 1;
    else if (timeFormat == zmtfTime) time = key.position;
    // An end frame, or the last key frame, gives -1 and any other gives 1, so the object number is
    // not taken from the record.
    object = (key.isEndFrame || last) ? -1 : 1;
    setFromBox(key.x1, key.y1, key.x2, key.y2, key.offset);
}

long double interpolationFraction(std::int32_t t, std::int32_t ta, std::int32_t tb)
{
    // Equal key times would divide by zero; returning 0 gives a's values unchanged.
    if (ta == tb) return 0.0L;
    return (static_cast<long double>(t) - ta) / (static_cast<long double>(tb) - ta);
}

std::int32_t interpolateValue(long double f, std::int32_t va, std::int32_t vb)
{
    // Example: va = 0, vb = -9, f = 0.5 gives -4.5, which truncates to -4.
    return static_cast<std::int32_t>(std::trunc(va + f * (static_cast<long double>(vb) - va)));
}

bool angleSumContains(const PointF* v, int count, PointF p)
{
    constexpr double tiny = 1e-6;
    constexpr double pi = 3.14159265358979323846;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const PointF& from = v[i];
        const PointF& to = v[(i + 1) % count];
        const double ax = from.x - p.x, ay = from.y - p.y;
        const double bx = to.x - p.x, by = to.y - p.y;
        if ((std::fabs(ax) < tiny && std::fabs(ay) < tiny) || (std::fabs(bx) < tiny && std::fabs(by) < tiny)) return true;
        const double len = ax * ax + ay * ay;
        // m and l are the dot and cross products of a and b divided by |a|², so atan(l / m) is the
        // turn from a to b, shifted by pi when m is negative to cover the back half-plane.
        const double m = static_cast<float>((ax * bx + ay * by) / len);
        const double l = (ax * by - ay * bx) / len;
        double angle;
        if (std::fabs(m) < tiny) {
            angle = l > 0 ? pi / 2 : -pi / 2;
        } else {
            angle = std::atan(l / m);
            if (m < 0) angle = angle > 0 ? angle - pi : angle + pi;
        }
        sum += static_cast<float>(angle);
    }
    // A point outside sums to about 0, and a counter-clockwise vertex list sums to -2 pi, so both
    // read as outside.
    return std::fabs(sum - 6.2831854f) < 0.0001f;
}

}  // namespace zm::pipeline
