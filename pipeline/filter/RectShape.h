/*
 * Declares the rectangle shape: key frames set its four coordinates through setFromBox, which
 * drops the offset, and packed blocks set them through readPackedGeometry.
 */
#pragma once
#include "pipeline/filter/Shape.h"

namespace zm::pipeline {

class RectShape : public Shape {
public:
    ShapeKind kind() const override { return ShapeRect; }
    std::unique_ptr<Shape> newSame() const override { return std::make_unique<RectShape>(); }
    void copyTo(Shape& other) const override;
    void buildSpans(SpanList& spans, const SpanClip& clip = {}) const override;
    bool contains(std::int32_t x, std::int32_t y) const override;
    void interpolate(std::int32_t t, const Shape& a, const Shape& b) override;

    // Left, top, right, bottom, with every edge counted as inside.
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

protected:
    bool readPackedGeometry(PackedReader& in) override;
    void setFromBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t offset) override;
};

}  // namespace zm::pipeline
