/*
 * Turns caption widths into pixel rectangles for the two play-control panes. Both panes share one
 * width: the largest of the design width, what the three buttons plus a minimum slider need, and
 * what the play-speed pane's three columns need. Every other size follows from that width, the row
 * height and the fixed margins and gaps.
 */
#include "maker/editor/PlayControlLayout.h"

#include <algorithm>

namespace zm::maker {

namespace {

constexpr int kMargin = 4;
constexpr int kGap = 4;
constexpr int kButtonPadding = 16;  // a button's frame and room around its caption
constexpr int kButtonGap = 2;
constexpr int kMinSlider = 60;

int rowHeight(const PlayControlTexts& t)
{
    // At least 24 pixels, otherwise the text line plus 8: a 13-pixel line gives 24 and a 20-pixel
    // line gives 28.
    return std::max(24, t.lineHeight + 8);
}

}  // namespace

PlayControlGeometry layPlayControls(QSize control, int speedHeight, const PlayControlTexts& t)
{
    PlayControlGeometry g;
    const int row = rowHeight(t);

    // The play control pane: three buttons of one width, the slider in the rest.
    const int button = *std::max_element(t.play.begin(), t.play.end()) + kButtonPadding;
    // Example: captions 30, 32 and 28 wide make each button 48, so the slider starts at 4 + 144 +
    // 4 + 4 = 156 and the pane is at least 156 + 60 + 4 = 220 wide.
    const int sliderLeft = kMargin + 3 * button + 2 * kButtonGap + kGap;
    // The play-speed pane: a column of captions, the sliders' column, a column of buttons.
    const int captions = std::max(t.playSpeed, t.goToFrame);
    const int buttons = std::max(t.track, t.refresh) + kButtonPadding;
    // The width covers this column, so middleWidth is never below it and the "Slow" and "Fast"
    // labels never overlap.
    const int middle = std::max(kMinSlider, t.slow + kGap + t.fast);
    const int width = std::max({control.width(), sliderLeft + kMinSlider + kMargin,
                                kMargin + captions + kGap + middle + kGap + buttons + kMargin});

    const int height = std::max(control.height(), row + 2 * kButtonGap);
    g.pnlControl = QSize(width, height);
    // Centres the row vertically: a 40-pixel pane with a 24-pixel row puts the buttons and slider
    // at 8.
    const int top = (height - row) / 2;
    for (int i = 0; i < 3; ++i) g.btnPlay[std::size_t(i)] = QRect(kMargin + i * (button + kButtonGap), top, button, row);
    g.sldVideoPosition = QRect(sliderLeft, top, width - kMargin - sliderLeft, row);

    const int middleLeft = kMargin + captions + kGap;
    const int buttonsLeft = width - kMargin - buttons;
    const int middleWidth = buttonsLeft - kGap - middleLeft;
    const int row1 = kButtonGap;
    const int row2 = row1 + row;
    const int row3 = row2 + t.lineHeight + kButtonGap;
    g.lblPlaySpeed = QRect(kMargin, row1, captions, row);
    g.sldPlaySpeed = QRect(middleLeft, row1, middleWidth, row);
    g.btnTracer = QRect(buttonsLeft, row1, buttons, row);
    g.Label3 = QRect(middleLeft, row2, t.slow, t.lineHeight);
    g.Label2 = QRect(middleLeft + middleWidth - t.fast, row2, t.fast, t.lineHeight);
    g.Label1 = QRect(kMargin, row3, captions, row);
    g.txtFrame = QRect(middleLeft, row3, middleWidth, row);
    g.RefreshCommand = QRect(buttonsLeft, row3, buttons, row);
    g.pnlPlaySpeed = QSize(width, std::max(speedHeight, row3 + row + kButtonGap));
    return g;
}

}  // namespace zm::maker
