/*
 * Computes where ComboText's parts lie, in twips, by starting from a fixed design layout and
 * stretching the list, caption and line to the control's width.
 */
#include "widgets/fieldbox/ComboTextLayout.h"

#include <algorithm>

namespace zm::controls {

ComboTextLayout comboTextDesign()
{
    ComboTextLayout d;
    d.caption = {48, 48, 492, 192};
    d.lineLeft = 0;
    d.lineRight = 1800;
    d.lineTop = 240;
    d.arrow = {1680, 240, 384, 384};
    d.list = {0, 360, 2532, 288};
    return d;
}

ComboTextLayout comboTextLayout(double width)
{
    ComboTextLayout l = comboTextDesign();
    // For example, width 3000 gives a list 3000 wide (its left is 0), a line from 0 to 3000 and an
    // arrow left of 2800. Width -5 gives 0, with the arrow at -200.
    l.list.width = std::max(0.0, width - l.list.left);
    l.list.top = 0;
    l.caption.width = l.list.width;
    l.lineRight = l.lineLeft + l.caption.width;
    l.arrow.left = l.lineRight - 200;
    return l;
}

}  // namespace zm::controls
