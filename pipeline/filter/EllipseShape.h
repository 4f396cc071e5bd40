#pragma once
#include "pipeline/filter/Shape.h"

namespace zm::pipeline {

class EllipseShape : public Shape {
public:
    ShapeKind kind() const override { return ShapeEllipse; }
    std::unique_ptr<Shape> newSame() const override { return std::make_unique<EllipseShape>(); }
    void copyTo(Shape& other) const override;
    void buildSpans(SpanList& spans) const override;
    bool contains(std::int32_t x, std::int32_t y) const override;
    void interpolate(std::int32_t t, const Shape& a, const Shape& b) override;

    std::int32_t cx = 0, cy = 0, rx = 0, ry = 0;

protected:
    bool readPackedGeometry(PackedReader& in) override;
    void setFromBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t offset) override;
};

// Rows of a round shape: 2 ry + 1 rows from cy - ry, built in pairs from the outside in.
// rawHalfWidth(i) gives the raw half width of row pair i; each half width is the mean,
// rounded up, of that value and the half width of the row pair above.
template <class RawHalfWidth>
void buildRoundSpans(SpanList& spans, std::int32_t cx, std::int32_t cy, std::int32_t rx, std::int32_t ry, RawHalfWidth rawHalfWidth)
{
    spans.clear();
    if (ry < 0) return;
    spans.points.resize(2 * (2 * static_cast<std::size_t>(ry) + 1));
    auto setRow = [&](std::int32_t row, std::int32_t half) {
        const std::size_t k = static_cast<std::size_t>(row) * 2;
        const auto y = static_cast<std::int16_t>(cy - ry + row);
        spans.points[k] = {static_cast<std::int16_t>(cx - half), y};
        spans.points[k + 1] = {static_cast<std::int16_t>(cx + half), y};
    };
    std::int32_t previous = 0;
    for (std::int32_t i = 0; i < ry; ++i) {
        const std::int32_t half = (rawHalfWidth(i) + previous + 1) / 2;
        setRow(i, half);
        setRow(2 * ry - i, half);
        previous = half;
    }
    setRow(ry, rx);
}

}  // namespace zm::pipeline
