#pragma once
// Outline of one hotspot at one time: a key frame of an object, or the outline interpolated
// for a video frame. Coordinates are pixels of the video's own size, y downward.

#include "pipeline/filter/SpanList.h"

#include <cstdint>
#include <memory>

namespace zm::pipeline {

class PackedReader;

enum ShapeKind : std::int32_t { ShapeRect = 1, ShapeEllipse = 2, ShapeParallelogram = 3, ShapeCircle = 4, ShapePolygon = 5 };

// A cKeyFrame's values as the loader read them.
struct KeyFrameRecord {
    std::int32_t frame = 0;
    std::int32_t position = 0;
    bool isEndFrame = false;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, offset = 0;
};

constexpr std::int32_t zmtfFrames = 1;
constexpr std::int32_t zmtfTime = 2;

class Shape {
public:
    virtual ~Shape() = default;

    // An empty shape of the kind code, or null for a code other than 1 to 5.
    static std::unique_ptr<Shape> create(std::int32_t kind);

    virtual ShapeKind kind() const = 0;
    virtual std::unique_ptr<Shape> newSame() const = 0;
    // Copies geometry and object number (not the time) into a shape of the same kind.
    virtual void copyTo(Shape& other) const = 0;
    // Replaces the list's content with the shape's rows within the clip, top to bottom.
    virtual void buildSpans(SpanList& spans, const SpanClip& clip = {}) const = 0;
    virtual bool contains(std::int32_t x, std::int32_t y) const = 0;
    // Makes this shape the outline at t between a and b (both of this kind); takes a's object number.
    virtual void interpolate(std::int32_t t, const Shape& a, const Shape& b) = 0;
    // Reads one packed key-frame record; false when the block ends early or is malformed.
    bool readPacked(PackedReader& in);
    // Time from Frame or Position by the time format; sign from the end flag or `last`.
    void readKeyFrame(const KeyFrameRecord& key, bool last, std::int32_t timeFormat);

    std::int32_t time = 0;
    // Magnitude: the object's number; negative when this key frame ends a segment.
    std::int32_t object = 0;

protected:
    virtual bool readPackedGeometry(PackedReader& in) = 0;
    virtual void setFromBox(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::int32_t offset) = 0;
};

// Fraction of the way from ta to tb at t, in extended precision; 0 when ta equals tb.
long double interpolationFraction(std::int32_t t, std::int32_t ta, std::int32_t tb);
// va + f (vb - va), truncated toward zero.
std::int32_t interpolateValue(long double f, std::int32_t va, std::int32_t vb);

struct PointF {
    double x = 0;
    double y = 0;
};
// The angle-sum test: inside when the signed angles from p to consecutive vertices add up to
// +2 pi (vertices clockwise on a y-down screen); vertices and edges count as inside.
bool angleSumContains(const PointF* vertices, int count, PointF p);

}  // namespace zm::pipeline
