#pragma once
// Horizontal runs of a shape, as points taken in pairs: pair k runs from point 2k to point
// 2k + 1 on the row of point 2k. Coordinates are 16-bit, cut from the 32-bit geometry.

#include <cstdint>
#include <vector>

namespace zm::pipeline {

struct SpanPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    bool operator==(const SpanPoint&) const = default;
};

struct SpanList {
    std::vector<SpanPoint> points;

    void clear() { points.clear(); }
    std::size_t pairCount() const { return points.size() / 2; }
    void addPair(std::int32_t x1, std::int32_t x2, std::int32_t y)
    {
        points.push_back({static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y)});
        points.push_back({static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y)});
    }
};

}  // namespace zm::pipeline
