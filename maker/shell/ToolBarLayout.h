#pragma once
// The frame tool bar's geometry in pixels: six shown buttons in two groups one pixel apart, a
// two-pixel group splitter between them, a two-panel grip.

#include <QRect>

#include <array>

namespace zm::maker {

struct ToolBarGeometry {
    static constexpr int kButtons = 12;
    static constexpr int kShown = 6;
    static constexpr int kSplitters = 4;
    std::array<QRect, kButtons> buttons;      // 6 to 11 keep their place but are hidden
    std::array<QRect, kSplitters> splitters;  // only splitter 0 is shown
    int handle1Left = 0;
    int barHeight = 0;
};

// `left` and `width`: the design-time left edge and width of button 0; `handle0Left` that of the
// grip's first panel.
ToolBarGeometry toolBarGeometry(int left, int width, int handle0Left);

// The picture and tool-tip resource of a shown button: 100 + i below 3, 100 + i + 6 from 3 on.
int toolBarResource(int index);

}  // namespace zm::maker
