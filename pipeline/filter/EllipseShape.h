#pragma once
#include "pipeline/filter/Shape.h"

#include <algorithm>

namespace zm::pipeline {

class EllipseShape : public Shape {
public:
    ShapeKind kind() const override { return ShapeEllipse; }
    std::unique_ptr<Shape> newSame() const override { return std::make_unique<EllipseShape>(); }
    void copyTo(Shape& other) const override;
    void buildSpans(SpanList& spans, const SpanClip& clip = {}) const override;
    bool contains(std::int32_t x, std::int32_t y) const override;
    void interpolate(std::int32_t t, const Shape& a, const Shape& b) override;

    std::int32_t cx = 0, cy = 0, rx = 0, ry = 0;

protected:
    bool readPackedGeometry(PackedReader& in) override;
    void setFromBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t offset) override;
};

// Rows of a round shape: 2 ry + 1 rows from cy - ry, built in pairs from the outside in.
// rawHalfWidth(i) gives the raw half width of row pair i; each half width is the mean,
// rounded up, of that value and the half width of the row pair above. Only the clip's rows are
// stored, and the running mean stops at the deepest row pair the clip shows.
template <class RawHalfWidth>
void buildRoundSpans(SpanList& spans, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, const SpanClip& clip,
                     RawHalfWidth rawHalfWidth)
{
    spans.clear();
    if (ry < 0) return;
    const std::int64_t top = std::int64_t(cy) - ry;
    spans.firstWhole = top >= clip.top;
    spans.lastWhole = std::int64_t(cy) + ry <= clip.bottom;
    const std::int64_t first = std::max<std::int64_t>(0, std::int64_t(clip.top) - top);
    const std::int64_t last = std::min<std::int64_t>(2 * std::int64_t(ry), std::int64_t(clip.bottom) - top);
    if (last < first) return;
    spans.points.resize(2 * static_cast<std::size_t>(last - first + 1));
    auto setRow = [&](std::int64_t row, std::int32_t half) {
        if (row < first || row > last) return;
        const std::size_t k = static_cast<std::size_t>(row - first) * 2;
        const auto y = static_cast<std::int16_t>(top + row);
        spans.points[k] = {static_cast<std::int16_t>(clip.clampX(cx - half)), y};
        spans.points[k + 1] = {static_cast<std::int16_t>(clip.clampX(cx + half)), y};
    };
    std::int64_t deepest = -1;
    if (first <= ry - 1) deepest = std::min<std::int64_t>(last, ry - 1);
    if (std::max<std::int64_t>(first, ry + 1) <= last) deepest = std::max(deepest, 2 * std::int64_t(ry) - std::max<std::int64_t>(first, ry + 1));
    std::int32_t previous = 0;
    for (std::int32_t i = 0; i <= deepest; ++i) {
        const std::int32_t half = (rawHalfWidth(i) + previous + 1) / 2;
        setRow(i, half);
        setRow(2 * std::int64_t(ry) - i, half);
        previous = half;
    }
    setRow(ry, rx);
}

}  // namespace zm::pipeline
