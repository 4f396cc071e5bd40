// The pure rules behind the controls: ComboText's layout, ZelPanel's bevels, MultiPanels' slide
// and scrolling caption. Every number here is a number the widgets apply.

#include "platform/ui/Twips.h"
#include "widgets/fieldbox/ComboTextLayout.h"
#include "widgets/fieldbox/SlideModel.h"
#include "widgets/panel/Bevel.h"

#include <gtest/gtest.h>

using namespace zm::controls;

// Each value is divided by the 15 twips per pixel and rounded to the nearest pixel. For example,
// 492 / 15 = 32.8 gives 33 and 288 / 15 = 19.2 gives 19. In the third rect the negative width -40
// comes out as 0, and 15 twips high gives 1 pixel. Going back, 7 pixels give 7 × 15 = 105 twips.
TEST(Twips, PixelsAtFifteenTwipsEach)
{
    EXPECT_EQ(toPixels(TwipsRect{48, 48, 492, 192}, 15), QRect(3, 3, 33, 13));
    EXPECT_EQ(toPixels(TwipsRect{0, 0, 2592, 288}, 15), QRect(0, 0, 173, 19));
    EXPECT_EQ(toPixels(TwipsRect{30, 180, -40, 15}, 15), QRect(2, 12, 0, 1));
    EXPECT_DOUBLE_EQ(toTwips(7, 15), 105);
}

// The list and the caption share one width, the control's width clamped at 0. The arrow's left is
// that clamped width minus 200, so a 150-twip control puts it at -50. A width of -30 acts like 0
// and gives -200.
TEST(ComboTextLayout, FollowsTheControlWidth)
{
    struct Case {
        double width;
        double listWidth;
        double lineRight;
        double arrowLeft;
    };
    const Case cases[] = {
        {2532, 2532, 2532, 2332},
        {2592, 2592, 2592, 2392},  // the player's folder list
        {150, 150, 150, -50},
        {0, 0, 0, -200},
        {-30, 0, 0, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const ComboTextLayout l = comboTextLayout(c.width);
        // The list runs the full width from the origin. The caption starts at 48,48 but is not
        // shortened by that offset.
        EXPECT_EQ(l.list, (TwipsRect{0, 0, c.listWidth, 288}));  // at the top, over the caption
        EXPECT_EQ(l.caption, (TwipsRect{48, 48, c.listWidth, 192}));
        EXPECT_EQ(l.lineLeft, 0);
        EXPECT_EQ(l.lineRight, c.lineRight);
        EXPECT_EQ(l.lineTop, 240);
        EXPECT_EQ(l.arrow, (TwipsRect{c.arrowLeft, 240, 384, 384}));
    }
    // The design layout keeps the 2532 width but moves the list down to top 360.
    EXPECT_EQ(comboTextDesign().list, (TwipsRect{0, 360, 2532, 288}));
}

namespace {
// Short names so the expected runs below fit on one line.
constexpr QRgb W = kBevelLight;
constexpr QRgb G = kBevelShadow;
}  // namespace

// A bevel of 1 is sunken, 2 is raised, 0 is none, and any other value paints nothing. Each bevel
// gives four runs in the order top, right, bottom, left. The top spans the full width and the
// right the full height, while the bottom and left stop one pixel short. The inner bevel is inset
// by the outer's 1 pixel plus b. With b = 1 on a 10 × 8 panel it starts at 2,2 and is 6 × 4.
TEST(Bevel, RunsInPaintOrder)
{
    struct Case {
        const char* name;
        int w, h, outer, inner, b;
        std::vector<BevelRun> runs;
    };
    // Raised has light on the top and left and shadow on the right and bottom. Sunken swaps the
    // two colours.
    const std::vector<BevelRun> raisedOuter = {{QRect(0, 0, 10, 1), W}, {QRect(9, 0, 1, 8), G}, {QRect(1, 7, 9, 1), G}, {QRect(0, 0, 1, 7), W}};
    const std::vector<BevelRun> sunkenOuter = {{QRect(0, 0, 10, 1), G}, {QRect(9, 0, 1, 8), W}, {QRect(1, 7, 9, 1), W}, {QRect(0, 0, 1, 7), G}};
    // Takes a by value so each case gets its own concatenated copy.
    auto plus = [](std::vector<BevelRun> a, const std::vector<BevelRun>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // In the one-pixel-high case the left run would be 0 high, so it is left out and only three
    // runs remain.
    const Case cases[] = {
        {"new panel: raised outer only", 10, 8, 2, 0, 1, raisedOuter},
        {"sunken frame, raised rim at 2", 10, 8, 1, 2, 1,
         plus(sunkenOuter, {{QRect(2, 2, 6, 1), W}, {QRect(7, 2, 1, 3), G}, {QRect(3, 5, 5, 1), G}, {QRect(2, 2, 1, 3), W}})},
        {"width 0: inner right inside outer", 10, 8, 2, 1, 0,
         plus(raisedOuter, {{QRect(1, 1, 8, 1), G}, {QRect(8, 1, 1, 5), W}, {QRect(2, 6, 7, 1), W}, {QRect(1, 1, 1, 5), G}})},
        {"no bevels", 10, 8, 0, 0, 1, {}},
        {"unknown bevel values paint nothing", 10, 8, 7, -1, 1, {}},
        {"inner does not fit", 4, 4, 0, 2, 1, {}},
        {"negative width", 10, 8, 0, 2, -1, {}},
        {"empty panel", 0, 5, 2, 2, 1, {}},
        {"one pixel high", 3, 1, 2, 0, 1, {{QRect(0, 0, 3, 1), W}, {QRect(2, 0, 1, 1), G}, {QRect(1, 0, 2, 1), G}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bevelRuns(c.w, c.h, c.outer, c.inner, c.b), c.runs);
    }
}

// Start counts from 1, so 1,3 gives "abc". A negative length or a start past the end gives "", and
// a length past the end is cut at "f".
TEST(SlideCaption, PartsRoundHalfToEven)
{
    struct Case {
        double start, length;
        const char* part;
    };
    const Case cases[] = {
        {1, 3, "abc"}, {4, 3, "def"}, {1.4, 1.4, "bc"},  // 1.5 and 1.5 round to 2
        {2.4, 2.4, "bc"},                                  // 2.5 and 2.5 round to 2
        {2.5, 2.5, "cde"},                                 // 2.6 and 2.6 round to 3
        {0.2, 2, "ab"}, {3, -1, ""}, {7, 2, ""}, {5, 10, "ef"},
    };
    for (const Case& c : cases) EXPECT_EQ(captionPart("abcdef", c.start, c.length), c.part) << c.start << " " << c.length;
}

namespace {

// A control of 3060 x 2025 twips (tray 3000 x 1800) with two panels of their own sizes.
SlideModel twoPanels(int steps, int direction)
{
    SlideModel m;
    // Without uniform sizing, each panel keeps the size it was added with instead of taking the
    // tray's size.
    m.widthUniform = m.heightUniform = false;
    m.steps = steps;
    m.direction = std::int16_t(direction);
    m.resize(3060, 2025);
    m.addPanel(1500, 900, "One");
    m.addPanel(2100, 1200, "Two");
    return m;
}

}  // namespace

// The tray is the frame less 30 twips on each side and 180 above and 45 below, so 3060 × 2025
// gives 3000 × 1800 at 30,180. Uniform panels are added hidden at the tray's size. A frame
// narrower than its margins clamps the tray width to 0.
TEST(SlideModel, ResizeFillsFrameTrayAndUniformPanels)
{
    SlideModel m;
    m.resize(3060, 2025);
    EXPECT_EQ(m.frame(), (Extent{3060, 2025}));
    EXPECT_EQ(m.trayRect(), (TwipsRect{30, 180, 3000, 1800}));
    m.addPanel(600, 400, "A");
    EXPECT_EQ(m.panels()[0].rect, (TwipsRect{0, 0, 3000, 1800}));
    EXPECT_FALSE(m.panels()[0].visible);
    m.resize(50, 100);
    EXPECT_EQ(m.trayRect(), (TwipsRect{30, 180, 0, 15}));
    EXPECT_EQ(m.panels()[0].rect, (TwipsRect{0, 0, 0, 15}));
}

// With 3 steps, the frame starts at the 225-twip caption height. Each step grows it by a third of
// panel One's 900 twips: 525, 825, 1125. Meanwhile the panel comes down from -900 and the caption
// fills in from its last letter. At the end the frame is the tray plus the margins: 1500 + 60 =
// 1560 wide.
TEST(SlideModel, FromNoPanelTheFrameGrowsFromItsCaption)
{
    SlideModel m = twoPanels(3, 0);
    ASSERT_TRUE(m.select(1));
    EXPECT_EQ(m.frame().height, 225);
    EXPECT_EQ(m.trayRect().height, 0);
    EXPECT_EQ(m.panels()[0].rect.top, -900);
    EXPECT_TRUE(m.panels()[0].visible);
    const char* captions[] = {"e", "ne", "One"};
    const double frameHeights[] = {525, 825, 1125};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(m.sliding());
        m.step();
        EXPECT_EQ(m.caption(), captions[i]);
        EXPECT_NEAR(m.frame().height, frameHeights[i], 0.01);
    }
    EXPECT_FALSE(m.sliding());
    EXPECT_NEAR(m.trayRect().height, 900, 0.01);
    EXPECT_NEAR(m.trayRect().width, 1500, 0.01);
    EXPECT_NEAR(m.frame().width, 1560, 0.01);
    EXPECT_NEAR(m.panels()[0].rect.top, 0, 0.01);
    EXPECT_EQ(m.selected(), 1);
}

// The new panel starts off the tray on the side opposite its motion. Direction 0 starts it above
// at -1200, so it moves down. Direction 1 starts it below at 900, so it moves up. Direction 2
// starts it at -2100, so it moves right. Direction 3 starts it at 1500, so it moves left. The old
// panel leaves by the new panel's extent.
TEST(SlideModel, BetweenTwoPanelsInEachDirection)
{
    struct Case {
        int direction;
        TwipsRect newStart;
        double oldEndLeft, oldEndTop;
        const char* midCaption;
    };
    const Case cases[] = {
        {0, {0, -1200, 2100, 1200}, 0, 1200, "oOn"},
        {1, {0, 900, 2100, 1200}, 0, -900, "eTw"},
        {2, {-2100, 0, 2100, 1200}, 2100, 0, "oOn"},
        {3, {1500, 0, 2100, 1200}, -1500, 0, "eTw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        SlideModel m = twoPanels(2, c.direction);
        m.showPanel(1);
        const double frameHeight = m.frame().height;
        ASSERT_TRUE(m.select(2));
        EXPECT_EQ(m.panels()[1].rect, c.newStart);
        EXPECT_TRUE(m.panels()[0].visible && m.panels()[1].visible);  // the old one stays during the slide
        m.step();
        EXPECT_EQ(m.caption(), c.midCaption);
        m.step();
        EXPECT_FALSE(m.sliding());
        EXPECT_EQ(m.caption(), "Two");
        EXPECT_NEAR(m.panels()[1].rect.left, 0, 0.01);
        EXPECT_NEAR(m.panels()[1].rect.top, 0, 0.01);
        EXPECT_NEAR(m.panels()[0].rect.left, c.oldEndLeft, 0.01);
        EXPECT_NEAR(m.panels()[0].rect.top, c.oldEndTop, 0.01);
        // The frame grows by 1200 - 900 = 300, the difference between the two panels' heights.
        EXPECT_NEAR(m.frame().height, frameHeight + 300, 0.01);
        EXPECT_FALSE(m.panels()[0].visible);
        EXPECT_TRUE(m.panels()[1].visible);
    }
}

// Direction 1 moves panel Two up to -1200 while its caption scrolls away. The frame ends at 120
// twips, not the 225 caption height used at the start of a slide.
TEST(SlideModel, ToNoPanelHidesAllAndLeavesTheCaptionFrame)
{
    SlideModel m = twoPanels(2, 1);
    m.showPanel(2);
    ASSERT_TRUE(m.select(0));
    m.step();
    EXPECT_EQ(m.caption(), "o");  // "Two" scrolls away
    m.step();
    EXPECT_FALSE(m.sliding());
    EXPECT_EQ(m.frame().height, 120);
    EXPECT_EQ(m.caption(), "");
    EXPECT_NEAR(m.panels()[1].rect.top, -1200, 0.01);
    EXPECT_FALSE(m.panels()[0].visible || m.panels()[1].visible);
}

// With one step, the first step lands every panel at its end. Further steps change nothing.
TEST(SlideModel, OneStepSlidesAtOnce)
{
    SlideModel m = twoPanels(1, 3);
    m.showPanel(1);
    ASSERT_TRUE(m.select(2));
    m.step();
    EXPECT_FALSE(m.sliding());
    EXPECT_EQ(m.caption(), "Two");
    m.step();  // nothing runs any more
    EXPECT_EQ(m.caption(), "Two");
}

// select refuses indexes outside 0 to the panel count and the index already selected. It returns
// false and starts no slide.
TEST(SlideModel, IndexesOutsideThePanelsOrUnchangedAreIgnored)
{
    SlideModel m = twoPanels(2, 0);
    EXPECT_FALSE(m.select(3));
    EXPECT_FALSE(m.select(-1));
    EXPECT_FALSE(m.select(0));  // already none
    EXPECT_FALSE(m.showPanel(3));
    EXPECT_FALSE(m.sliding());
    EXPECT_EQ(m.selected(), 0);
}

// With uniform sizing on, the 0 × 0 sizes are ignored. showPanel in the middle of a 5-step slide
// jumps straight to its end state.
TEST(SlideModel, ShowPanelSizesTheFrameAndEndsASlide)
{
    SlideModel m;
    m.resize(3060, 2025);
    m.addPanel(0, 0, "A");
    m.addPanel(0, 0, "B");
    m.steps = 5;
    m.select(1);
    m.step();
    ASSERT_TRUE(m.showPanel(2));
    EXPECT_FALSE(m.sliding());
    EXPECT_EQ(m.caption(), "B");
    EXPECT_EQ(m.frame(), (Extent{3060, 2025}));  // tray 3000 x 1800 plus 60 and 225
    EXPECT_FALSE(m.panels()[0].visible);
    EXPECT_TRUE(m.panels()[1].visible);
    ASSERT_TRUE(m.showPanel(0));
    EXPECT_EQ(m.frame().height, 120);
    EXPECT_EQ(m.caption(), "");
}

// Direction 0 with 4 steps moves panel Two down by 1200 / 4 = 300 per step. Reselecting panel One
// keeps Two where it is. One restarts from its own start at -900 rather than from where it had
// stopped, and four more steps finish the slide.
TEST(SlideModel, ASelectionDuringASlideStartsFromWhereThePanelsAre)
{
    SlideModel m = twoPanels(4, 0);
    m.showPanel(1);
    m.select(2);
    m.step();
    const double oldTop = m.panels()[0].rect.top;  // one step down
    ASSERT_TRUE(m.select(1));
    EXPECT_NEAR(m.panels()[1].rect.top, -1200 + 300, 0.01);  // the panel now leaving, where it was
    EXPECT_EQ(m.panels()[0].rect.top, -900);                   // the panel coming back, from above
    EXPECT_NE(oldTop, -900);
    for (int i = 0; i < 4; ++i) m.step();
    EXPECT_FALSE(m.sliding());
    EXPECT_EQ(m.caption(), "One");
}

// A step count of 0 acts as 1, so there is no division by zero.
TEST(SlideModel, AStepCountBelowOneCountsAsOne)
{
    SlideModel m = twoPanels(0, 0);
    m.showPanel(1);
    ASSERT_TRUE(m.select(2));
    m.step();
    EXPECT_FALSE(m.sliding());
    EXPECT_EQ(m.caption(), "Two");
}
