#include "pipeline/filter/PolygonShape.h"

#include "pipeline/filter/PackedReader.h"

#include <algorithm>
#include <cmath>

namespace zm::pipeline {

namespace {

// One entry of the merged edge list: a single edge point, or both ends of a horizontal edge,
// which stay adjacent and sort after the other points of their row.
struct EdgeItem {
    std::int32_t y = 0;
    std::int32_t x = 0;
    bool horizontal = false;
    std::size_t edge = 0;
    std::int32_t x2 = 0;  // second end of a horizontal edge
};

bool itemBefore(const EdgeItem& a, const EdgeItem& b)
{
    if (a.y != b.y) return a.y < b.y;
    if (a.horizontal != b.horizontal) return !a.horizontal;
    if (a.x != b.x) return a.x < b.x;
    return a.edge > b.edge;  // on equal keys the later edge comes first
}

struct RowPoint {
    std::int32_t x;
    bool start;
};

void emitRow(std::vector<RowPoint>& row, std::int32_t y, const SpanClip& clip, SpanList& spans)
{
    std::stable_sort(row.begin(), row.end(), [](const RowPoint& a, const RowPoint& b) { return a.x < b.x; });
    int open = 0;
    auto emit = [&](std::int32_t x) { spans.points.push_back({static_cast<std::int16_t>(clip.clampX(x)), static_cast<std::int16_t>(y)}); };
    for (const RowPoint& p : row) {
        if (p.start) {
            if (open++ == 0) emit(p.x);
        } else if (open > 0) {
            if (--open == 0) emit(p.x);
        }
    }
    row.clear();
}

// trunc(x + 0.5) for the point of an edge from (xs, ys) to (xe, ye) on row ys + k, where x grows
// by (xe - xs) / (ye - ys) per row: exact, so any row is found without walking the rows above.
std::int32_t edgeX(std::int32_t xs, std::int32_t dx, std::int32_t dy, std::int64_t k)
{
    const std::int64_t numerator = 2 * std::int64_t(xs) * dy + 2 * k * dx + dy;
    return static_cast<std::int32_t>(numerator / (2 * std::int64_t(dy)));
}

}  // namespace

void PolygonShape::copyTo(Shape& other) const
{
    auto& o = static_cast<PolygonShape&>(other);
    o.points = points;
    o.object = object;
}

bool PolygonShape::passesThrough(std::size_t i) const
{
    const std::size_t n = points.size();
    const std::int32_t prev = points[(i + n - 1) % n].y;
    const std::int32_t self = points[i].y;
    const std::int32_t next = points[(i + 1) % n].y;
    return (prev > self && self > next) || (prev < self && self < next);
}

void PolygonShape::buildSpans(SpanList& spans, const SpanClip& clip) const
{
    spans.clear();
    const std::size_t n = points.size();
    if (n < 3) return;

    std::int32_t top = points[0].y, bottom = points[0].y;
    for (const SpanPoint& p : points) top = std::min<std::int32_t>(top, p.y), bottom = std::max<std::int32_t>(bottom, p.y);
    spans.markClipped(top, bottom, clip);

    // Only the clip's rows of each edge are walked.
    std::vector<EdgeItem> items;
    for (std::size_t i = 0; i < n; ++i) {
        const SpanPoint a = points[i];
        const SpanPoint b = points[(i + 1) % n];
        if (a.y == b.y) {
            if (a.y >= clip.top && a.y <= clip.bottom)
                items.push_back({a.y, std::min<std::int32_t>(a.x, b.x), true, i, std::max<std::int32_t>(a.x, b.x)});
            continue;
        }
        const bool reversed = a.y > b.y;
        const SpanPoint s = reversed ? b : a;
        const SpanPoint e = reversed ? a : b;
        // At a pass-through vertex only one of its two edges keeps the point on it.
        const bool dropOnA = i >= 1 && passesThrough(i);
        const bool dropOnB = i == n - 1 && passesThrough(0);
        const bool dropFirst = reversed ? dropOnB : dropOnA;
        const bool dropLast = reversed ? dropOnA : dropOnB;
        const std::int32_t dx = e.x - s.x, dy = e.y - s.y;
        const std::int32_t from = std::max<std::int32_t>(s.y, clip.top), to = std::min<std::int32_t>(e.y, clip.bottom);
        for (std::int32_t y = from; y <= to; ++y) {
            if ((y == s.y && dropFirst) || (y == e.y && dropLast)) continue;
            items.push_back({y, edgeX(s.x, dx, dy, y - s.y), false, i, 0});
        }
    }
    std::stable_sort(items.begin(), items.end(), itemBefore);

    std::vector<RowPoint> row;
    bool nextPlainStarts = true, nextMarkedStarts = true;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const EdgeItem& it = items[k];
        if (it.horizontal) {
            row.push_back({it.x, nextMarkedStarts});
            row.push_back({it.x2, !nextMarkedStarts});
        } else {
            row.push_back({it.x, nextPlainStarts});
            nextPlainStarts = !nextPlainStarts;
        }
        if (k + 1 == items.size() || items[k + 1].y != it.y) {
            emitRow(row, it.y, clip, spans);
            nextPlainStarts = nextMarkedStarts = true;
        }
    }
}

bool PolygonShape::contains(std::int32_t x, std::int32_t y) const
{
    if (points.size() < 3) return false;
    std::vector<PointF> vertices;
    vertices.reserve(points.size());
    for (const SpanPoint& p : points) vertices.push_back({double(p.x), double(p.y)});
    return angleSumContains(vertices.data(), static_cast<int>(vertices.size()), {double(x), double(y)});
}

void PolygonShape::interpolate(std::int32_t t, const Shape& a, const Shape& b)
{
    const auto& pa = static_cast<const PolygonShape&>(a);
    const auto& pb = static_cast<const PolygonShape&>(b);
    const long double f = interpolationFraction(t, a.time, b.time);
    points.resize(pa.points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Key frames with different point counts are not foreseen: missing points stay put.
        const SpanPoint& to = i < pb.points.size() ? pb.points[i] : pa.points[i];
        points[i] = {static_cast<std::int16_t>(interpolateValue(f, pa.points[i].x, to.x)),
                     static_cast<std::int16_t>(interpolateValue(f, pa.points[i].y, to.y))};
    }
    time = t;
    object = a.object;
}

bool PolygonShape::readPackedGeometry(PackedReader& in)
{
    std::int32_t n = 0;
    if (!in.readInt32(n) || n < 0 || static_cast<std::size_t>(n) > in.remaining() / 4) return false;
    points.resize(static_cast<std::size_t>(n));
    for (SpanPoint& p : points)
        if (!in.readInt16(p.x) || !in.readInt16(p.y)) return false;
    return true;
}

}  // namespace zm::pipeline
