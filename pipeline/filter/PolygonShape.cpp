#include "pipeline/filter/PolygonShape.h"

#include "pipeline/filter/PackedReader.h"

#include <algorithm>
#include <cmath>

namespace zm::pipeline {

namespace {

// A sloped edge walked from its upper end (xs, ys) to its lower end (xs + dx, ys + dy).
struct SlopedEdge {
    std::int32_t ys, ye, xs, dx, dy;
    std::size_t index;        // the edge's place in the polygon
    bool dropFirst, dropLast;  // its end points it leaves to the neighbouring edge
};

// A horizontal edge: both ends, the smaller x first; they sort after the row's other points.
struct FlatEdge {
    std::int32_t y, x1, x2;
    std::size_t index;
};

// A sloped edge on the current row.
struct Crossing {
    std::int32_t x;
    const SlopedEdge* edge;
};

// Row order: by x; on equal x the later edge comes first.
inline bool crossingBefore(const Crossing& a, const Crossing& b)
{
    return a.x != b.x ? a.x < b.x : a.edge->index > b.edge->index;
}

struct RowPoint {
    std::int32_t x;
    bool start;
};

// `row` holds the row's plain points, sorted by x, then from `marked` on its horizontal pairs.
void emitRow(std::vector<RowPoint>& row, std::size_t marked, std::int32_t y, const SpanClip& clip, SpanList& spans)
{
    // All points by x, equal x keeping their order: the plain run is sorted already.
    auto byX = [](const RowPoint& a, const RowPoint& b) { return a.x < b.x; };
    const auto middle = row.begin() + static_cast<std::ptrdiff_t>(marked);
    std::stable_sort(middle, row.end(), byX);
    std::inplace_merge(row.begin(), middle, row.end(), byX);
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

    std::vector<SlopedEdge> sloped;
    std::vector<FlatEdge> flat;
    for (std::size_t i = 0; i < n; ++i) {
        const SpanPoint a = points[i];
        const SpanPoint b = points[(i + 1) % n];
        if (a.y == b.y) {
            flat.push_back({a.y, std::min<std::int32_t>(a.x, b.x), std::max<std::int32_t>(a.x, b.x), i});
            continue;
        }
        const bool reversed = a.y > b.y;
        const SpanPoint s = reversed ? b : a;
        const SpanPoint e = reversed ? a : b;
        // At a pass-through vertex only one of its two edges keeps the point on it.
        const bool dropOnA = i >= 1 && passesThrough(i);
        const bool dropOnB = i == n - 1 && passesThrough(0);
        sloped.push_back({s.y, e.y, s.x, e.x - s.x, e.y - s.y, i, reversed ? dropOnB : dropOnA, reversed ? dropOnA : dropOnB});
    }
    std::stable_sort(sloped.begin(), sloped.end(), [](const SlopedEdge& a, const SlopedEdge& b) { return a.ys < b.ys; });
    std::sort(flat.begin(), flat.end(), [](const FlatEdge& a, const FlatEdge& b) {
        if (a.y != b.y) return a.y < b.y;
        return a.x1 != b.x1 ? a.x1 < b.x1 : a.index > b.index;
    });

    // Only the clip's rows are walked, with the edges that cross each row; a row's crossings keep
    // the order of the row above where they can, so ordering them is mostly a pass.
    std::vector<Crossing> active;
    std::vector<RowPoint> row;
    std::size_t nextSloped = 0, nextFlat = 0;
    const std::int32_t last = std::min(bottom, clip.bottom);
    for (std::int32_t y = std::max(top, clip.top); y <= last; ++y) {
        std::erase_if(active, [y](const Crossing& c) { return c.edge->ye < y; });
        for (; nextSloped < sloped.size() && sloped[nextSloped].ys <= y; ++nextSloped)
            if (sloped[nextSloped].ye >= y) active.push_back({0, &sloped[nextSloped]});
        for (Crossing& c : active) c.x = edgeX(c.edge->xs, c.edge->dx, c.edge->dy, y - c.edge->ys);
        if (!std::is_sorted(active.begin(), active.end(), crossingBefore)) std::sort(active.begin(), active.end(), crossingBefore);
        while (nextFlat < flat.size() && flat[nextFlat].y < y) ++nextFlat;

        // Plain points alternate start and end in row order; each horizontal pair is a start and an end.
        bool plainStarts = true;
        for (const Crossing& c : active) {
            if ((y == c.edge->ys && c.edge->dropFirst) || (y == c.edge->ye && c.edge->dropLast)) continue;
            row.push_back({c.x, plainStarts});
            plainStarts = !plainStarts;
        }
        const std::size_t marked = row.size();
        for (std::size_t f = nextFlat; f < flat.size() && flat[f].y == y; ++f) {
            row.push_back({flat[f].x1, true});
            row.push_back({flat[f].x2, false});
        }
        if (!row.empty()) emitRow(row, marked, y, clip, spans);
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
