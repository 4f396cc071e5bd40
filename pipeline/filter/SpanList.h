#pragma once
// Horizontal runs of a shape, as points taken in pairs: pair k runs from point 2k to point
// 2k + 1 on the row of point 2k. Coordinates are 16-bit.
//
// Shapes build their runs clipped to the frame they are painted on: only the frame's rows are
// walked and x is held just outside the frame, so a shape's cost is bounded by the frame's size
// whatever its coordinates. The first and last pairs of a shape paint whole with the white
// outline; a clipped list says whether its first and last pairs are still those of the shape.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace zm::pipeline {

struct SpanPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const SpanPoint&) const = default;
};

// Rows top to bottom (inclusive) that are built, and the range x is held to.
struct SpanClip {
    std::int32_t top = std::numeric_limits<std::int32_t>::min();
    std::int32_t bottom = std::numeric_limits<std::int32_t>::max();
    std::int32_t left = std::numeric_limits<std::int32_t>::min();
    std::int32_t right = std::numeric_limits<std::int32_t>::max();

    // The rows of a frame; x one pixel beyond either side still reads as outside.
    static SpanClip frame(std::int32_t width, std::int32_t height) { return {0, height - 1, -1, width}; }
    std::int32_t clampX(std::int32_t x) const { return std::clamp(x, left, right); }
};

struct SpanList {
    std::vector<SpanPoint> points;
    bool firstWhole = true;  // the first pair is the shape's first
    bool lastWhole = true;   // the last pair is the shape's last

    void clear()
    {
        points.clear();
        firstWhole = lastWhole = true;
    }
    std::size_t pairCount() const { return points.size() / 2; }
    // Whether pair k is the first or the last pair of its shape.
    bool isWhole(std::size_t k) const { return (k == 0 && firstWhole) || (k + 1 == pairCount() && lastWhole); }
    void addPair(std::int32_t x1, std::int32_t x2, std::int32_t y, const SpanClip& clip = {})
    {
        points.push_back({static_cast<std::int16_t>(clip.clampX(x1)), static_cast<std::int16_t>(y)});
        points.push_back({static_cast<std::int16_t>(clip.clampX(x2)), static_cast<std::int16_t>(y)});
    }
    // Records which ends of a shape whose rows run from `first` to `last` the clip cut off.
    void markClipped(std::int32_t first, std::int32_t last, const SpanClip& clip)
    {
        firstWhole = first >= clip.top;
        lastWhole = last <= clip.bottom;
    }
};

}  // namespace zm::pipeline
