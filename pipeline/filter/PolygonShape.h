#pragma once
#include "pipeline/filter/Shape.h"

#include <vector>

namespace zm::pipeline {

// Comes only from packed blocks; a polygon read from a content key frame has no points.
class PolygonShape : public Shape {
public:
    ShapeKind kind() const override { return ShapePolygon; }
    std::unique_ptr<Shape> newSame() const override { return std::make_unique<PolygonShape>(); }
    void copyTo(Shape& other) const override;
    void buildSpans(SpanList& spans, const SpanClip& clip = {}) const override;
    bool contains(std::int32_t x, std::int32_t y) const override;
    void interpolate(std::int32_t t, const Shape& a, const Shape& b) override;

    std::vector<SpanPoint> points;

protected:
    bool readPackedGeometry(PackedReader& in) override;
    void setFromBox(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { points.clear(); }

private:
    bool passesThrough(std::size_t vertex) const;
};

}  // namespace zm::pipeline
