/*
 * Works out the pane geometry as plain numbers, without touching widgets. sizePanes sizes the
 * panes by window mode. arrangePanes stacks the shown lower panes under the video and derives the
 * outer size. fitVideoWindow places the video inside its pane. All of them read LayoutProps and
 * update one PaneState that is kept between calls.
 */
#include "control/PaneLayout.h"

#include <cmath>

namespace zm::control {

// Under the default rounding mode, std::nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives
// 4.
std::int32_t roundEven(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

namespace {
bool anyPaneShown(const LayoutProps& p) { return p.showControls || p.showDescription; }

// The height the lower panes take below the video.
double heightBelowVideo(const LayoutProps& p, const PaneState& s)
{
    // With both panes shown at their fixed heights, this is 29 + 8 + 27 + 2 = 66 pixels.
    if (p.showControls && p.showDescription) return s.panel.height + 8 + s.description.height + 2;
    if (p.showControls) return s.panel.height + 8;
    return s.description.height + 8;
}
}  // namespace

void resizeControl(const LayoutProps& p, PaneState& s)
{
    sizePanes(p, s);
    arrangePanes(p, s);
}

void sizePanes(const LayoutProps& p, PaneState& s)
{
    const double cpw = p.controlPanelWidth;
    if (cpw > 4) {
        s.panel.width = cpw;
        s.description.width = cpw - 4;
    }
    if (anyPaneShown(p) && s.outerWidth < cpw) s.outerWidth = cpw;
    const double w = s.outerWidth;
    const double h = s.outerHeight;
    switch (p.windowMode) {
    case 0:
        // Original size: a 160-wide video under a 240 panel gets a 240-wide pane, while videoWidth
        // stays 160.
        s.video.width = p.originalWidth > cpw ? p.originalWidth : cpw;
        s.video.height = p.originalHeight;
        s.videoWidth = p.originalWidth;
        s.videoHeight = p.originalHeight;
        break;
    case 1:
        if (!anyPaneShown(p)) {
            s.videoWidth = roundEven(w);
            s.videoHeight = roundEven(h);
        } else {
            const double e = heightBelowVideo(p, s);
            s.video.width = w;
            // The video pane takes what is left: an outer height of 200 with both panes (66
            // pixels) leaves 134, and a height of 66 or less leaves 0.
            s.video.height = h > e ? h - e : 0;
        }
        break;
    case 2:
        s.video.height = s.videoHeight;
        s.video.width = s.videoWidth < cpw ? cpw : s.videoWidth;
        break;
    default: break;
    }
}

void arrangePanes(const LayoutProps& p, PaneState& s)
{
    if (!anyPaneShown(p)) {
        s.video.width = s.videoWidth;
        s.video.height = s.videoHeight;
    }
    s.video.left = 0;
    s.video.top = 0;
    double w = s.video.width;
    double y = roundEven(s.video.height);
    s.panel.shown = p.showControls;
    if (p.showControls) {
        s.panel.top = y + 4;
        s.panel.left = (w - s.panel.width) / 2;
        y += s.panel.height + 8;
    }
    s.description.shown = p.showDescription;
    if (p.showDescription) {
        s.description.left = (w - s.description.width) / 2;
        if (p.showControls) {
            // y already includes the panel's 8-pixel gap, so y - 2 puts the description 2 pixels
            // below the panel's bottom, matching heightBelowVideo.
            s.description.top = y - 2;
            y += s.description.height + 2;
        } else {
            s.description.top = y + 4;
            y += s.description.height + 8;
        }
    }
    if (anyPaneShown(p) && w < p.controlPanelWidth) w = p.controlPanelWidth;
    s.outerWidth = w;
    s.outerHeight = y;
}

PanelLayout arrangeControlPanel(const LayoutProps& p, double panelWidth)
{
    using namespace Fixed;
    PanelLayout l;
    l.indicator = {IndicatorLeft, IndicatorTop, IndicatorSize, IndicatorSize, p.showIndicator};
    const double x = p.showIndicator ? IndicatorLeft + IndicatorSize + 4 : 4;
    l.effectBar = {x, BarTop, EffectBarWidth, BarHeight, p.showEffectBar};
    l.mediaBar = {p.showEffectBar ? x + EffectBarWidth + 4 : x, BarTop, MediaBarWidth, BarHeight, true};
    l.positionBar = {l.mediaBar.left + MediaBarWidth + 4, BarTop, PositionBarWidth, BarHeight, p.showPositionControls};
    const Box& before = p.showPositionControls ? l.positionBar : l.mediaBar;
    l.tracker = {before.left + before.width + 2, TrackerTop, 0, TrackerHeight, p.showTracker};
    // The tracker stretches to 2 pixels from the right edge. With the indicator and effect bar
    // shown and no position controls, its left is 108, so a 240 panel gives it 130. A panel too
    // narrow leaves its width 0.
    if (l.tracker.left + 2 < panelWidth) l.tracker.width = panelWidth - l.tracker.left - 2;
    return l;
}

std::vector<Box> toolBarButtons(int count, double barHeight)
{
    using namespace Fixed;
    std::vector<Box> buttons;
    for (int i = 0; i < count; ++i) buttons.push_back({i * ButtonWidth, (barHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight, true});
    return buttons;
}

VideoRect fitVideoWindow(const LayoutProps& p, PaneState& s)
{
    const double w = s.video.width;
    const double h = s.video.height;
    VideoRect r;
    switch (p.windowMode) {
    case 2:
        r.left = roundEven((w - s.videoWidth) / 2);
        r.top = roundEven((h - s.videoHeight) / 2);
        break;
    case 1:
        s.videoWidth = roundEven(w);
        s.videoHeight = roundEven(h);
        // Example: original width 160 and panel 240 give m = 40. A 250-wide pane gives g = 20, so
        // the video is 180 wide at left 35. A 280-wide pane gives g = 80, and the video keeps all
        // 280.
        if (anyPaneShown(p) && p.originalWidth < p.controlPanelWidth) {
            const std::int32_t m = roundEven((p.controlPanelWidth - p.originalWidth) / 2.0);
            const double g = 2 * (w - p.controlPanelWidth);
            if (g < m) {
                s.videoWidth = static_cast<std::int32_t>(p.originalWidth + g);
                r.left = roundEven((w - s.videoWidth) / 2);
            }
        }
        break;
    case 0:
        r.left = roundEven((w - p.originalWidth) / 2);
        r.top = roundEven((h - p.originalHeight) / 2);
        s.videoWidth = p.originalWidth;
        s.videoHeight = p.originalHeight;
        break;
    default: break;
    }
    r.width = s.videoWidth;
    r.height = s.videoHeight;
    return r;
}

}  // namespace zm::control
