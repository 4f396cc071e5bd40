#pragma once
// The control's column of panes (video, control panel, description) and the control panel's
// children, as pure functions from the layout properties and the current sizes to rectangles.
// Everything is in pixels; lefts of centred panes may be halves.

#include <cstdint>
#include <optional>
#include <vector>

namespace zm::control {

// The fixed geometry of the panel's children and of the two lower panes, in pixels.
namespace Fixed {
constexpr double PanelHeight = 29;
constexpr double DescriptionHeight = 27;
constexpr double IndicatorLeft = 2, IndicatorTop = 4, IndicatorSize = 24;
constexpr double BarTop = 2, BarHeight = 26;
constexpr double EffectBarWidth = 25, MediaBarWidth = 47, PositionBarWidth = 93;
constexpr double TrackerTop = 8, TrackerHeight = 17;
// A tool-bar button: a 16 x 16 picture with its bevel, so that each bar holds all its buttons.
constexpr double ButtonWidth = 23, ButtonHeight = 22;
}  // namespace Fixed

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool shown = true;
    bool operator==(const Box&) const = default;
};

// What the layout reads of the control.
struct LayoutProps {
    bool showControls = true;
    bool showDescription = true;
    bool showIndicator = true;
    bool showEffectBar = true;
    bool showPositionControls = false;
    bool showTracker = true;
    std::int32_t controlPanelWidth = 240;
    std::int32_t windowMode = 1;  // ZmOcx_WndMode
    std::int32_t originalWidth = 240;
    std::int32_t originalHeight = 180;
};

// The panes and the control's outer size, kept between layouts: a layout changes only what its
// rules name. videoWidth/videoHeight are the VideoWindowWidth and VideoWindowHeight fields.
struct PaneState {
    Box video{0, 0, 0, 0, true};
    Box panel{0, 0, 0, Fixed::PanelHeight, true};
    Box description{0, 0, 0, Fixed::DescriptionHeight, true};
    double outerWidth = 0;
    double outerHeight = 0;
    std::int32_t videoWidth = 240;
    std::int32_t videoHeight = 180;
    bool operator==(const PaneState&) const = default;
};

struct PanelLayout {
    Box indicator;
    Box effectBar;
    Box mediaBar;
    Box positionBar;
    Box tracker;
};

// The rectangle handed to the manager's AdjustGraphSize.
struct VideoRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const VideoRect&) const = default;
};

// Whole number nearest to v, halves to even.
std::int32_t roundEven(double v);

// The first half of the resize notification: the panes' sizes by the window mode (the outer
// width raised to the panel's width when a lower pane is shown).
void sizePanes(const LayoutProps& p, PaneState& s);
// The container's resize notification: sizePanes, then arrangePanes.
void resizeControl(const LayoutProps& p, PaneState& s);
// Stacks the shown panes under the video pane and sizes the control around them.
void arrangePanes(const LayoutProps& p, PaneState& s);
// The panel's children from left to right, in a panel `panelWidth` wide.
PanelLayout arrangeControlPanel(const LayoutProps& p, double panelWidth);
// The `count` buttons of a panel tool bar, left to right in the bar's own coordinates, each
// the fixed button size, centred on the bar's height.
std::vector<Box> toolBarButtons(int count, double barHeight = Fixed::BarHeight);
// The video rectangle inside the video pane; writes the video-window fields of `s`.
VideoRect fitVideoWindow(const LayoutProps& p, PaneState& s);

}  // namespace zm::control
