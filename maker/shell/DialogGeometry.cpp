/*
 * Rectangle arithmetic for laying out dialogs, touching no widgets: each function takes design
 * values and returns the adjusted ones.
 */
#include "maker/shell/DialogGeometry.h"

#include <algorithm>

namespace zm::maker {

QRect fitCaption(const QRect& design, int textWidth)
{
    QRect r = design;
    r.setWidth(std::max(design.width(), textWidth));
    return r;
}

QRect clearOf(const QRect& follower, const QRect& caption, int gap, bool keepRight)
{
    // The first free column after the caption. A caption at x 10 with width 60 and a gap of 4
    // gives 74.
    const int left = caption.left() + caption.width() + gap;
    if (follower.left() >= left) return follower;
    QRect r = follower;
    // setLeft keeps the right edge and so narrows the box; moveLeft shifts the box and keeps its
    // width.
    if (keepRight) r.setLeft(left);
    else r.moveLeft(left);
    return r;
}

int grownWidth(int designWidth, int contentRight, int margin)
{
    return std::max(designWidth, contentRight + margin);
}

QPoint centredOver(const QRect& owner, const QSize& size, const QRect& available)
{
    int x = owner.left() + (owner.width() - size.width()) / 2;
    int y = owner.top() + (owner.height() - size.height()) / 2;
    // Kept on the screen: the right and bottom edges first, so that the top left wins.
    x = std::max(std::min(x, available.left() + available.width() - size.width()), available.left());
    y = std::max(std::min(y, available.top() + available.height() - size.height()), available.top());
    return {x, y};
}

}  // namespace zm::maker
