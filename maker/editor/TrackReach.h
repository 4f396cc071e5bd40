#pragma once
// How far the tracker searches when it reads the frame at the video's own size while the author
// sees it in a pane of another size: ten pixels of the pane either way, in the video's pixels, so
// an object moving as fast on the screen is followed whatever the video's size.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zm::maker {

// The search extents (X, Y of the tracker's scale: twice the reach) for a picture of the given
// size shown in a pane of the given size. At least one pixel either way; no more than the
// scale's 16-bit range holds.
struct SearchExtent {
    std::int16_t x = 20;
    std::int16_t y = 20;
};

inline constexpr double kPaneReach = 10.0;  // pane pixels either way

inline std::int16_t extentFor(double picture, double pane)
{
    if (!(picture > 0) || !(pane > 0)) return std::int16_t(2 * kPaneReach);
    const double reach = std::clamp(std::nearbyint(kPaneReach * picture / pane), 1.0, 16383.0);
    return std::int16_t(2 * reach);
}

inline SearchExtent paneSearchExtent(double pictureWidth, double pictureHeight, double paneWidth, double paneHeight)
{
    return SearchExtent{extentFor(pictureWidth, paneWidth), extentFor(pictureHeight, paneHeight)};
}

}  // namespace zm::maker
