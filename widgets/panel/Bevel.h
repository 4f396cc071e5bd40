#pragma once
// The bevels of a panel as the pixel runs to paint, in paint order (a later run paints over an
// earlier one). Each edge is a line drawn without its end point; the outer bevel runs along the
// panel's edge, the inner one b + 1 pixels inside it, where b is the bevel width.

#include <QRect>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace zm::controls {

struct BevelRun {
    QRect pixels;  // one pixel thick, every pixel inside the panel
    QRgb color;
    bool operator==(const BevelRun&) const = default;
};

constexpr QRgb kBevelLight = 0xFFFFFFFF;
constexpr QRgb kBevelShadow = 0xFF808080;

// `outer` and `inner` are BevelType values (0 none, 1 sunken, 2 raised); any other value paints
// nothing. An inner bevel that does not fit inside the panel, or a negative bevel width, paints
// nothing.
std::vector<BevelRun> bevelRuns(int width, int height, std::int32_t outer, std::int32_t inner, int bevelWidth);

}  // namespace zm::controls
