#pragma once
// Where the frame puts its document windows for Tile and Arrange Icons: pure rectangles.

#include <QRect>
#include <QSize>

#include <vector>

namespace zm::maker {

// Tile horizontally: the windows one above the other, each the full width; vertically: side by
// side, each the full height. The last window takes what rounding leaves.
std::vector<QRect> tileRects(int count, const QRect& area, bool horizontally);
// Minimised windows in rows from the bottom-left corner of the area, left to right.
std::vector<QRect> iconRects(const std::vector<QSize>& sizes, const QRect& area);

}  // namespace zm::maker
