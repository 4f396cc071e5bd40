// The pane and panel layout as tables over the pure layout functions.

#include "control/PaneLayout.h"

#include <gtest/gtest.h>

using namespace zm::control;

namespace {

// Pairs the layout properties with the pane state. Only the outer size is set here; every other
// field keeps its default, which is custom size with both panes shown.
struct Control {
    LayoutProps p;
    PaneState s;
    Control(double w, double h)
    {
        s.outerWidth = w;
        s.outerHeight = h;
    }
    // The resize notification, then the video rectangle as the loaded control would compute it.
    VideoRect layout()
    {
        // resizeControl sets the pane boxes from the outer size, and fitVideoWindow then places
        // the video inside the video pane.
        resizeControl(p, s);
        return fitVideoWindow(p, s);
    }
};

Box box(double l, double t, double w, double h, bool shown = true) { return Box{l, t, w, h, shown}; }

TEST(PaneLayout, CustomSizeWithBothPanes)
{
    Control c(320, 300);
    c.p.originalWidth = 320;
    c.p.originalHeight = 240;
    // Here 66 pixels are taken below the video: panel at 234 + 4 = 238 and 29 high, description at
    // 238 + 29 + 2 = 269 and 27 high, ending at 296. The 240-wide panel is centred, (320 − 240) /
    // 2 = 40, and the description is inset by 2 on each side.
    EXPECT_EQ(c.layout(), (VideoRect{0, 0, 320, 234}));
    EXPECT_EQ(c.s.video, box(0, 0, 320, 234));
    EXPECT_EQ(c.s.panel, box(40, 238, 240, 29));
    EXPECT_EQ(c.s.description, box(42, 269, 236, 27));
    EXPECT_EQ(c.s.outerWidth, 320);
    EXPECT_EQ(c.s.outerHeight, 300);
}

TEST(PaneLayout, HeightTakenBelowTheVideo)
{
    struct Case {
        bool controls, description;
        double below;
    };
    // With only the panel, the cost is 4 + 29 + 4 = 37; with only the description, 35. The outer
    // height never changes in any of these cases.
    for (const Case& k : {Case{true, true, 66}, Case{true, false, 37}, Case{false, true, 35}}) {
        Control c(320, 300);
        c.p.showControls = k.controls;
        c.p.showDescription = k.description;
        c.layout();
        EXPECT_EQ(c.s.video.height, 300 - k.below) << k.controls << k.description;
        EXPECT_EQ(c.s.outerHeight, 300);
    }
}

TEST(PaneLayout, NarrowedControlIsWidenedToThePanel)
{
    Control c(200, 300);
    c.layout();
    // The panel is 240 wide, so a control narrower than that is widened to 240, and the video pane
    // widens with it.
    EXPECT_EQ(c.s.outerWidth, 240);
    EXPECT_EQ(c.s.video.width, 240);
}

TEST(PaneLayout, CustomSizeWithoutPanesFillsTheControl)
{
    Control c(300, 200);
    c.p.showControls = c.p.showDescription = false;
    EXPECT_EQ(c.layout(), (VideoRect{0, 0, 300, 200}));
    EXPECT_EQ(c.s.outerWidth, 300);
    EXPECT_EQ(c.s.outerHeight, 200);
}

TEST(PaneLayout, OriginalSize)
{
    struct Case {
        bool panes;
        std::int32_t panelWidth;
        VideoRect rect;
        double outerWidth, outerHeight;
    };
    // In original size the video keeps 160 x 120 and is centred over the 240-wide panel, (240 −
    // 160) / 2 = 40. The control shrinks to 240 x (120 + 66) = 186, or to the bare video without
    // panes.
    const Case cases[] = {
        {true, 240, {40, 0, 160, 120}, 240, 186},
        {false, 240, {0, 0, 160, 120}, 160, 120},
        {true, 241, {40, 0, 160, 120}, 241, 186},  // 40.5 rounds to even
        {true, 243, {42, 0, 160, 120}, 243, 186},  // 41.5 rounds to even
    };
    for (const Case& k : cases) {
        Control c(500, 500);
        c.p.windowMode = 0;
        c.p.originalWidth = 160;
        c.p.originalHeight = 120;
        c.p.showControls = c.p.showDescription = k.panes;
        c.p.controlPanelWidth = k.panelWidth;
        EXPECT_EQ(c.layout(), k.rect) << k.panelWidth;
        EXPECT_EQ(c.s.outerWidth, k.outerWidth);
        EXPECT_EQ(c.s.outerHeight, k.outerHeight);
    }
}

TEST(PaneLayout, CustomSizeNarrowVideoWidensWithTheControl)
{
    struct Case {
        double controlWidth;
        std::int32_t original;
        VideoRect rect;
    };
    // The left edge centres the video in the control: (250 − 180) / 2 = 35.
    const Case cases[] = {
        {250, 160, {35, 0, 180, 234}},  // m = 40, g = 20
        {270, 160, {0, 0, 270, 234}},   // g = 60: fills the pane
        {240, 160, {40, 0, 160, 234}},  // exactly the panel's width: the video's own width
        {240, 239, {0, 0, 240, 234}},   // m = 0 (0.5 rounds to even)
    };
    for (const Case& k : cases) {
        Control c(k.controlWidth, 300);
        c.p.originalWidth = k.original;
        EXPECT_EQ(c.layout(), k.rect) << k.controlWidth << " " << k.original;
    }
}

TEST(PaneLayout, SpecialSize)
{
    Control c(500, 500);
    // Special size uses the state's videoWidth and videoHeight, not the original size. The
    // 100-wide video is centred in a pane widened to the panel, (240 − 100) / 2 = 70, and the pane
    // takes the video's height of 80.
    c.p.windowMode = 2;
    c.s.videoWidth = 100;
    c.s.videoHeight = 80;
    EXPECT_EQ(c.layout(), (VideoRect{70, 0, 100, 80}));
    EXPECT_EQ(c.s.video, box(0, 0, 240, 80));
}

TEST(PaneLayout, HidingTheDescriptionShrinksTheControl)
{
    Control c(320, 300);
    c.layout();
    c.p.showDescription = false;
    arrangePanes(c.p, c.s);
    // Hiding the description gives back its 27 pixels and the 2-pixel gap above it: 300 − 29 =
    // 271.
    EXPECT_EQ(c.s.outerHeight, 271);
    EXPECT_EQ(c.s.outerWidth, 320);
    resizeControl(c.p, c.s);  // the resize notification that follows
    EXPECT_EQ(c.s.video.height, 234);
    // The resize keeps the video at 271 − 37 = 234, the same as before the description was hidden.
    EXPECT_EQ(c.s.outerHeight, 271);
}

TEST(PaneLayout, SmallPanelWidthFromABagLeavesPaneWidths)
{
    Control c(320, 300);
    c.s.panel.width = 200;
    c.s.description.width = 196;
    // Widths that came with the bag stay as they are when a panel width of 4 is loaded.
    c.p.controlPanelWidth = 4;
    resizeControl(c.p, c.s);
    EXPECT_EQ(c.s.panel.width, 200);
    EXPECT_EQ(c.s.description.width, 196);
}

TEST(PaneLayout, TooLowControlGetsAnEmptyVideoPane)
{
    Control c(320, 50);
    c.layout();
    // 50 is less than the 66 pixels the panes need, so the video height stops at 0 rather than
    // going negative.
    EXPECT_EQ(c.s.video.height, 0);
}

TEST(PanelLayout, LeftEdgesByShownParts)
{
    struct Case {
        bool indicator, effect, position;
        double effectLeft, mediaLeft, positionLeft, trackerLeft, trackerWidth;
    };
    // Each shown part pushes the next one right: the indicator (2 + 24 + 4) moves the effect bar
    // from 4 to 30, and the 29-wide effect bar moves the media bar by 29. The tracker fills up to
    // 238 (240 − 2) in every row, for example 108 + 130.
    const Case cases[] = {
        {true, true, false, 30, 59, -1, 108, 130},
        {true, true, true, 30, 59, 110, 205, 33},
        {true, false, false, 30, 30, -1, 79, 159},
        {false, true, false, 4, 33, -1, 82, 156},
        {false, false, false, 4, 4, -1, 53, 185},
    };
    for (const Case& k : cases) {
        LayoutProps p;
        p.showIndicator = k.indicator;
        p.showEffectBar = k.effect;
        p.showPositionControls = k.position;
        const PanelLayout l = arrangeControlPanel(p, 240);
        SCOPED_TRACE(testing::Message() << k.indicator << k.effect << k.position);
        EXPECT_EQ(l.indicator.shown, k.indicator);
        EXPECT_EQ(l.effectBar.left, k.effectLeft);
        EXPECT_EQ(l.effectBar.shown, k.effect);
        EXPECT_EQ(l.mediaBar.left, k.mediaLeft);
        EXPECT_EQ(l.positionBar.shown, k.position);
        if (k.position) {
            EXPECT_EQ(l.positionBar.left, k.positionLeft);
        }
        EXPECT_EQ(l.tracker.left, k.trackerLeft);
        EXPECT_EQ(l.tracker.width, k.trackerWidth);
    }
}

TEST(PanelLayout, TrackerWidthFollowsThePanel)
{
    LayoutProps p;
    p.showPositionControls = true;
    EXPECT_EQ(arrangeControlPanel(p, 300).tracker.width, 93);
    // At 206 the tracker would start at 205 and end at 204, so its width is clamped to 0.
    EXPECT_EQ(arrangeControlPanel(p, 206).tracker.width, 0);  // no room: width 0
    EXPECT_EQ(arrangeControlPanel(p, 240).indicator, (Box{2, 4, 24, 24, true}));
}

TEST(PanelLayout, EveryBarHoldsAllItsButtons)
{
    struct Case {
        const char* bar;
        int count;
        double width;
        std::vector<Box> buttons;
    };
    // Buttons are 23 x 22, laid left to right with no gap, 2 pixels below the bar's top.
    const Case cases[] = {
        {"effect", 1, Fixed::EffectBarWidth, {box(0, 2, 23, 22)}},
        {"media", 2, Fixed::MediaBarWidth, {box(0, 2, 23, 22), box(23, 2, 23, 22)}},
        {"position", 4, Fixed::PositionBarWidth, {box(0, 2, 23, 22), box(23, 2, 23, 22), box(46, 2, 23, 22), box(69, 2, 23, 22)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bar);
        const std::vector<Box> buttons = toolBarButtons(k.count);
        EXPECT_EQ(buttons, k.buttons);
        for (const Box& b : buttons) {
            EXPECT_GE(b.left, 0);
            EXPECT_GE(b.top, 0);
            EXPECT_LE(b.left + b.width, k.width);
            EXPECT_LE(b.top + b.height, Fixed::BarHeight);
        }
    }
}

}  // namespace
