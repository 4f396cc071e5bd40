#pragma once
// The main window's geometry as pure arithmetic in twips: minimum size, the resize rule with its
// snap-back, the logo window before the first open, fitting the window around the control, and
// the clamps for restored positions. All in 32 bits, so large and second screens do not overflow.

#include <cstdint>

namespace zm::player {

struct WindowMetrics {
    // Pixels: the window frame and caption the window size includes besides the client area,
    // and the menu bar's height; twips per pixel on each axis.
    int frameWidth = 0, frameHeight = 0, captionHeight = 0, menuHeight = 0;
    int tppX = 15, tppY = 15;

    int sideFrames() const { return 2 * frameWidth * tppX; }
    int chrome() const { return (2 * frameHeight + captionHeight + menuHeight) * tppY; }
};

struct ResizeResult {
    int width = 0, height = 0;  // the window after snapping back to the minimum
    bool snapped = false;
    int stripWidth = 0;
    int controlLeft = 0, controlWidth = 0, controlHeight = 0;
};

struct LogoResult {
    int width = 0, height = 0, logoLeft = 0, stripWidth = 0;
};

struct FitResult {
    int width = 0, height = 0, stripWidth = 0, controlLeft = 0, controlTop = 0;
    int controlPanelWidth = -1;  // pixels; -1 when the control is wide enough and keeps its panel
};

class WindowLayout {
public:
    static int minWidth(const WindowMetrics& m, int toolBarWidth);
    static int minHeight(const WindowMetrics& m, int statusHeight, int stripHeight);
    // Form_Resize of a sizable window of W x H.
    static ResizeResult resize(const WindowMetrics& m, int width, int height, int minWidth, int minHeight, int stripHeight, int statusHeight);
    static LogoResult arrangeLogo(const WindowMetrics& m, int width, int logoWidth, int logoHeight, int stripHeight, int statusHeight);
    static FitResult fitToControl(const WindowMetrics& m, int controlWidth, int controlHeight, int minWidth, int stripHeight,
                                  int statusHeight);
    // The control's left edge, centred in a window `width` wide (the control may have widened
    // itself to its new panel width since fitToControl).
    static int centredLeft(const WindowMetrics& m, int width, int controlWidth);
    // A restored coordinate: not set (-32767) or negative gives -32767; beyond the screen's
    // extent gives the extent less 100; otherwise the value.
    static int clampToScreen(int pos, int screenExtent);
    static constexpr int kNotSet = -32767;
};

}  // namespace zm::player
