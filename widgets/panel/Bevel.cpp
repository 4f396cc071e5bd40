/*
 * Turns a panel's size and bevel settings into filled rectangles one pixel thick. RunList turns
 * each horizontal or vertical segment into a QRect that stops one pixel short of its end point and
 * is clipped to the panel. bevelRuns adds the four outer edges and then the four inner edges: top
 * and left in the topLeft color, right and bottom in the other.
 */
#include "widgets/panel/Bevel.h"

#include <algorithm>

namespace zm::controls {

namespace {

struct Colors {
    QRgb topLeft;
    QRgb bottomRight;
};

bool colorsOf(std::int32_t bevel, Colors& out)
{
    if (bevel == 2) out = {kBevelLight, kBevelShadow};       // raised
    else if (bevel == 1) out = {kBevelShadow, kBevelLight};  // sunken
    else return false;
    return true;
}

class RunList {
public:
    RunList(int width, int height) : bounds_(0, 0, width, height) {}

    // A horizontal or vertical line from `a` towards `b`, without `b` itself.
    void line(QPoint a, QPoint b, QRgb color)
    {
        QRect r;
        // A diagonal or zero-length segment leaves r as a null QRect, which comes out empty after
        // clipping and is dropped.
        if (a.y() == b.y() && a.x() != b.x())
            r = a.x() < b.x() ? QRect(QPoint(a.x(), a.y()), QPoint(b.x() - 1, a.y())) : QRect(QPoint(b.x() + 1, a.y()), QPoint(a.x(), a.y()));
        else if (a.x() == b.x() && a.y() != b.y())
            r = a.y() < b.y() ? QRect(QPoint(a.x(), a.y()), QPoint(a.x(), b.y() - 1)) : QRect(QPoint(a.x(), b.y() + 1), QPoint(a.x(), a.y()));
        r = r.intersected(bounds_);
        if (!r.isEmpty()) runs_.push_back({r, color});
    }

    std::vector<BevelRun> take() { return std::move(runs_); }

private:
    QRect bounds_;
    std::vector<BevelRun> runs_;
};

}  // namespace

std::vector<BevelRun> bevelRuns(int w, int h, std::int32_t outer, std::int32_t inner, int b)
{
    RunList runs(w, h);
    if (w <= 0 || h <= 0) return runs.take();
    Colors c{};
    if (colorsOf(outer, c)) {
        runs.line({0, 0}, {w, 0}, c.topLeft);
        runs.line({w - 1, 0}, {w - 1, h}, c.bottomRight);
        runs.line({w - 1, h - 1}, {0, h - 1}, c.bottomRight);
        runs.line({0, 0}, {0, h - 1}, c.topLeft);
    }
    const int inset = b + 1;
    const int right = w - b - 2;
    const int bottom = h - b - 2;
    // Example: w 20, h 10, b 1 give inset 2, right 17 and bottom 7. The inner box is drawn only
    // while right and bottom both exceed inset.
    if (b >= 0 && right > inset && bottom > inset && colorsOf(inner, c)) {
        runs.line({inset, inset}, {w - b - 1, inset}, c.topLeft);
        runs.line({right, inset}, {right, bottom}, c.bottomRight);
        runs.line({right, bottom}, {inset, bottom}, c.bottomRight);
        runs.line({inset, inset}, {inset, bottom}, c.topLeft);
    }
    return runs.take();
}

}  // namespace zm::controls
