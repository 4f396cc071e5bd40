/*
 * Computes the main window's geometry in twips from WindowMetrics and sizes the caller measures,
 * with no widget access. minWidth and minHeight give the limits that resize snaps a too-small
 * window back to, after which the control fills what is left. fitToControl works the other way and
 * sizes the window around the control. clampToScreen checks restored positions.
 */
#include "player/shell/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace zm::player {

// Example: with frameWidth 4 and tppX 15 the side frames add 120, so a 6000-twip tool bar gives a
// minimum of 6120.
int WindowLayout::minWidth(const WindowMetrics& m, int toolBarWidth) { return toolBarWidth + m.sideFrames(); }

int WindowLayout::minHeight(const WindowMetrics& m, int statusHeight, int stripHeight)
{
    // The menu bar is not part of the sum.
    return statusHeight + m.captionHeight * m.tppY + stripHeight + 900 + 2 * m.frameHeight * m.tppY;
}

ResizeResult WindowLayout::resize(const WindowMetrics& m, int width, int height, int minW, int minH, int stripHeight, int statusHeight)
{
    ResizeResult r;
    // Records whether either side was below its minimum, so the caller can set the window back to
    // the snapped size.
    r.snapped = height < minH || width < minW;
    r.height = std::max(height, minH);
    r.width = std::max(width, minW);
    r.stripWidth = r.width - m.sideFrames();
    // The control is inset 60 twips on each side of the strip, hence the 120 here and the
    // controlLeft of 60.
    r.controlWidth = r.width - m.sideFrames() - 120;
    // Example: height 6000, strip 600, status 300 and chrome (2*4+20+20)*15 = 720 leave 4380 for
    // the control.
    r.controlHeight = r.height - stripHeight - statusHeight - m.chrome();
    r.controlLeft = 60;
    return r;
}

LogoResult WindowLayout::arrangeLogo(const WindowMetrics& m, int width, int logoWidth, int logoHeight, int stripHeight, int statusHeight)
{
    LogoResult r;
    r.stripWidth = width - m.sideFrames();
    r.width = logoWidth + m.sideFrames() + 120;
    r.logoLeft = (r.width - m.sideFrames() - logoWidth) / 2;
    // The same rows as chrome(), plus the strip, the logo and the status bar.
    r.height = (m.captionHeight + m.menuHeight) * m.tppY + stripHeight + logoHeight + statusHeight + 2 * m.frameHeight * m.tppY;
    return r;
}

FitResult WindowLayout::fitToControl(const WindowMetrics& m, int controlWidth, int controlHeight, int minW, int stripHeight, int statusHeight)
{
    FitResult r;
    r.controlTop = stripHeight;
    int shownWidth = controlWidth;
    // A control at least as wide as the minimum gets the window wrapped around it with 60-twip
    // margins. A narrower one keeps the window at the minimum width and gets a panel width in
    // pixels.
    if (controlWidth >= minW) {
        r.width = controlWidth + m.sideFrames() + 120;
    } else {
        r.width = minW + m.sideFrames();
        // The panel as wide as the tool bar's items, in pixels (rounded, halves to even).
        const double panel = double(minW - 120) / m.tppX - 2.0 * m.frameWidth;
        r.controlPanelWidth = int(std::nearbyint(panel));
        shownWidth = controlWidth;
    }
    r.height = statusHeight + stripHeight + controlHeight + m.chrome();
    r.stripWidth = r.width - m.sideFrames();
    r.controlLeft = centredLeft(m, r.width, shownWidth);
    return r;
}

int WindowLayout::centredLeft(const WindowMetrics& m, int width, int controlWidth) { return (width - m.sideFrames() - controlWidth) / 2; }

int WindowLayout::clampToScreen(int pos, int screenExtent)
{
    // Example: 20000 on a 19200-twip screen gives 19100.
    if (pos == kNotSet || pos < 0) return kNotSet;
    if (pos > screenExtent) return screenExtent - 100;
    return pos;
}

}  // namespace zm::player
