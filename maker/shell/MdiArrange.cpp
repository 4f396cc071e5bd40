/*
 * Pure geometry for the frame's Tile and Arrange Icons: rectangles from a count or sizes and an
 * area, touching no window.
 */
#include "maker/shell/MdiArrange.h"

namespace zm::maker {

std::vector<QRect> tileRects(int count, const QRect& area, bool horizontally)
{
    std::vector<QRect> rects;
    if (count <= 0) return rects;
    const int total = horizontally ? area.height() : area.width();
    // Example: 3 windows over a height of 100 give a step of 33, so extents 33, 33 and 34 at 0, 33
    // and 66.
    const int step = total / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * step;
        const int extent = i == count - 1 ? total - start : step;
        rects.push_back(horizontally ? QRect(area.left(), area.top() + start, area.width(), extent)
                                     : QRect(area.left() + start, area.top(), extent, area.height()));
    }
    return rects;
}

std::vector<QRect> iconRects(const std::vector<QSize>& sizes, const QRect& area)
{
    std::vector<QRect> rects;
    int x = area.left();
    // QRect's bottom is inclusive, so one past it is the first row's base line.
    int bottom = area.bottom() + 1;
    int rowHeight = 0;
    for (const QSize& s : sizes) {
        // A row wraps only once it holds an icon, so an icon wider than the area sits alone; each
        // new row rests on the tallest icon of the row below.
        if (x > area.left() && x + s.width() > area.right() + 1) {
            x = area.left();
            bottom -= rowHeight;
            rowHeight = 0;
        }
        rects.emplace_back(x, bottom - s.height(), s.width(), s.height());
        x += s.width();
        rowHeight = std::max(rowHeight, s.height());
    }
    return rects;
}

}  // namespace zm::maker
