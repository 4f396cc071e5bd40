/*
 * Lays out the frame tool bar. The shown buttons run left to right, width + 1 apart, with a
 * 5-pixel gap after buttons 2 and 5 that holds a splitter. Hidden buttons and unused splitters
 * keep a default place.
 */
#include "maker/shell/ToolBarLayout.h"

namespace zm::maker {

namespace {
constexpr int kTop = 2;
constexpr int kButtonHeight = 23;
constexpr int kSplitterWidth = 2;
}  // namespace

ToolBarGeometry toolBarGeometry(int left, int width, int handle0Left)
{
    ToolBarGeometry g;
    for (QRect& s : g.splitters) s = QRect(0, kTop, kSplitterWidth, kButtonHeight);
    for (int i = ToolBarGeometry::kShown; i < ToolBarGeometry::kButtons; ++i) g.buttons[i] = QRect(left, kTop, width, kButtonHeight);
    int x = left;
    for (int i = 0; i < ToolBarGeometry::kShown; ++i) {
        g.buttons[i] = QRect(x, kTop, width, kButtonHeight);
        x += width + 1;
        // Example with left 0 and width 23: after button 2, x is 72, splitter 0 goes to 73 and
        // button 3 starts at 77.
        if (i == 2 || i == 5) {
            g.splitters[i == 2 ? 0 : 1].moveLeft(x + 1);
            x += 5;
        }
    }
    g.handle1Left = handle0Left + 3;
    g.barHeight = g.buttons[0].height() + 4;
    return g;
}

int toolBarResource(int index)
{
    // Indexes 0 to 2 map to 100 to 102; index 3 maps to 109 and index 5 to 111.
    return 100 + (index < 3 ? index : index + 6);
}

}  // namespace zm::maker
