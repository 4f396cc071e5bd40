// Pure rules of the shell, as tables: the recent menus' captions, the tool bar's geometry, tiling, the property
// sheet's conversions and layouts, the component message, captions fitted and dialogs placed.

#include "maker/shell/ComponentCheck.h"
#include "maker/shell/DialogGeometry.h"
#include "maker/shell/MdiArrange.h"
#include "maker/shell/RecentMenus.h"
#include "maker/shell/SheetFields.h"
#include "maker/shell/SplashWindow.h"
#include "maker/shell/ToolBarLayout.h"
#include "maker/shell/UntitledCounter.h"
#include "maker/shell/ToleranceDialog.h"

#include <gtest/gtest.h>

using namespace zm::maker;

namespace {

TEST(RecentMenus, CaptionsAreShortPathTexts)
{
    // The number comes first after an ampersand, which Qt menus take as the item's mnemonic, then
    // one space and the path as given.
    EXPECT_EQ(RecentMenus::caption(2, "/tmp/a.zmf"), "&2 /tmp/a.zmf");
}

TEST(ToolBar, ButtonsSplittersAndHeight)
{
    // With a first left of 10 and 23-pixel buttons, each button in a group starts 24 pixels after
    // the one before it (10, 34, 58). Every button sits 2 pixels down, and the bar is 2 + 23 + 2 =
    // 27 high.
    const ToolBarGeometry g = toolBarGeometry(10, 23, 1);
    const int lefts[6] = {10, 34, 58, 87, 111, 135};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.buttons[i], QRect(lefts[i], 2, 23, 23)) << i;
    }
    // Between Save and Rectangle: 2 pixels, the 2-pixel splitter, 2 pixels more.
    EXPECT_EQ(g.splitters[0].left(), g.buttons[2].right() + 1 + 2);
    // Worked through: Save ends at 80, so the splitter covers 83 to 84 and Rectangle starts at 87.
    EXPECT_EQ(g.buttons[3].left(), g.splitters[0].right() + 1 + 2);
    EXPECT_EQ(g.splitters[0].width(), 2);
    EXPECT_EQ(g.splitters[1].left(), g.buttons[5].right() + 3);
    EXPECT_EQ(g.barHeight, 27);
    EXPECT_EQ(g.handle1Left, 4);
    // The second group's resources start at 109, not at 103 where the first group leaves off.
    const int resources[6] = {100, 101, 102, 109, 110, 111};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(toolBarResource(i), resources[i]);
}

TEST(Arrange, TilesAndIcons)
{
    const QRect area(0, 0, 300, 200);
    // Tiling across stacks full-width bands of 200 / 3 = 66 rows, and the last band takes the 2
    // rows left over. Tiling the other way splits the width into columns.
    EXPECT_EQ(tileRects(3, area, true), (std::vector<QRect>{QRect(0, 0, 300, 66), QRect(0, 66, 300, 66), QRect(0, 132, 300, 68)}));
    EXPECT_EQ(tileRects(2, area, false), (std::vector<QRect>{QRect(0, 0, 150, 200), QRect(150, 0, 150, 200)}));
    EXPECT_TRUE(tileRects(0, area, true).empty());
    // Icons go from the bottom left. Two 160-wide icons need 320 pixels, more than the 300 across,
    // so the second moves up a row to 140. Two 100-wide icons share the bottom row at 170.
    EXPECT_EQ(iconRects({QSize(160, 30), QSize(160, 30)}, area), (std::vector<QRect>{QRect(0, 170, 160, 30), QRect(0, 140, 160, 30)}));
    EXPECT_EQ(iconRects({QSize(100, 30), QSize(100, 30)}, area), (std::vector<QRect>{QRect(0, 170, 100, 30), QRect(100, 170, 100, 30)}));
}

TEST(SheetFields, NumbersAsTheAuthorTypesThem)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12", 12}, {"12.5", 12}, {"13.5", 14}, {"-7", -7}, {"", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt},
        {"abc", std::nullopt}, {"2147483648", std::nullopt}, {"2147483647", 2147483647},
    };
    // Halves round to even (12.5 gives 12, 13.5 gives 14), and any surrounding space is refused.
    // 2147483647 is accepted, but one more is out of the 32-bit range.
    for (const Case& c : cases) EXPECT_EQ(textToLong(c.text), c.value) << c.text;
}

TEST(SheetFields, BeginAndEndInAnyCase)
{
    EXPECT_EQ(selectionText(-1, true), "Begin");
    EXPECT_EQ(selectionText(-1, false), "End");
    EXPECT_EQ(selectionText(1500, true), "1500");
    // Letter case is ignored, but the word must belong to its field: END is -1 for an end field
    // and refused for a begin field.
    EXPECT_EQ(selectionValue("bEgIn", true), -1);
    EXPECT_EQ(selectionValue("END", false), -1);
    EXPECT_EQ(selectionValue("END", true), std::nullopt);
    EXPECT_EQ(selectionValue(" Begin", true), std::nullopt);
    EXPECT_EQ(selectionValue("250", false), 250);
}

TEST(SheetFields, JumpBetweenFramesAndMilliseconds)
{
    struct Case {
        float rate;
        const char* frame;
        std::optional<std::int32_t> ms;
        const char* shownAgain;
    } cases[] = {
        {25.0f, "10", 360, "10"}, {25.0f, "1", 0, "1"}, {29.97f, "2", 33, "2"}, {0.0f, "5", std::nullopt, "1"}, {25.0f, "x", std::nullopt, ""},
        {25.0f, "2147485", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Frames count from 1, and 360 equals (10 - 1) × 1000 / 25. A zero rate and non-numbers
        // give no time, and so does 2147485, since (2147485 - 1) × 1000 is past the 32-bit
        // maximum.
        EXPECT_EQ(jumpMilliseconds(c.frame, c.rate), c.ms) << c.frame << " at " << c.rate;
        if (c.ms) {
            EXPECT_EQ(jumpFrameText(c.rate, *c.ms), c.shownAgain);
        }
    }
    // With a zero rate the frame text is 1, whatever the time.
    EXPECT_EQ(jumpFrameText(0.0f, 360), "1");
}

TEST(SheetFields, EffectOptions)
{
    // Every expected option here equals (effect + 8) mod 9, while negative effects and the largest
    // int give none.
    EXPECT_EQ(effectOption(0), 8);
    EXPECT_EQ(effectOption(1), 0);
    EXPECT_EQ(effectOption(8), 7);
    EXPECT_EQ(effectOption(12), 2);  // stored without a range check; the option formula still finds one
    EXPECT_EQ(effectOption(-20), std::nullopt);
    EXPECT_EQ(effectOption(2147483647), std::nullopt);
    EXPECT_EQ(effectOfOption(8), 0);
    EXPECT_EQ(effectOfOption(0), 1);
}

TEST(SheetFields, LayoutOfEachAction)
{
    struct Case {
        int action;
        ActionLayout layout;
    } cases[] = {
        {0, {"URL", "URL"}},
        {1, {"URL", "URL", true, true, true}},
        {2, {"URL", "URL", true, false, false, true, true}},
        {3, {"URL", "URL", true, false, false, true, true, false, true}},
        {4, {"URL", "URL", true, false, false, true, true}},
        {5, {"URL", "URL", true, false, false, true, false, true, true}},
        {6, {"Text", "Text", false, false, false, true, false, true, true}},
        {7, {"Jump to", "frame"}},
        {8, {"URL", "URL"}},
    };
    // Fields of ActionLayout are positional here, and any that are left out keep their defaults.
    // Actions 0 and 8 set only the two labels, and actions 2 and 4 give the same layout.
    for (const Case& c : cases) EXPECT_EQ(actionLayout(c.action), c.layout) << c.action;
}

TEST(ComponentMessage, FiveLinesNamingTheLibrary)
{
    ASSERT_EQ(requiredComponents().size(), 6u);
    // The message is matched byte for byte: five lines joined by CRLF, naming the first
    // component's class and its file.
    EXPECT_EQ(componentMessage(requiredComponents()[0]),
              "Can not creat cZelEdit class.\r\nPlease check if the following file exists in Windows System directory:\r\nZELEDIT.DLL\r\n"
              "Try to Reinstall Zelmarin to solve this problem.\r\nMaker Aborts Next.");
    EXPECT_EQ(requiredComponents()[5].fileName, "FAVLIST.DLL");
}

TEST(Untitled, NumbersGoOnPast16Bits)
{
    UntitledCounter fresh;
    // A fresh counter starts at 1, and a counter built with a number hands out the one after it.
    // 32768 shows that the count isn't held in a signed 16-bit value.
    EXPECT_EQ(fresh.next(), "Untitled1.zmf");
    EXPECT_EQ(fresh.next(), "Untitled2.zmf");
    UntitledCounter late(32767);
    EXPECT_EQ(late.next(), "Untitled32768.zmf");
}

TEST(Splash, ThePanelFramesThePictureByTwoPixels)
{
    EXPECT_EQ(SplashWindow::panelSize(QSize(400, 240)), QSize(404, 244));
}

TEST(Tolerance, DiagramFollowsTheTolerance)
{
    // Each unit of tolerance lowers both values by one: 2280 - 5 = 2275, and 2472 - 20 = 2452.
    EXPECT_EQ(toleranceDiagram(0).middleTop, 2280);
    EXPECT_EQ(toleranceDiagram(5).middleTop, 2275);
    EXPECT_EQ(toleranceDiagram(5).lineY, 2467);
    EXPECT_EQ(toleranceDiagram(20).lineY, 2452);
}

TEST(DialogGeometry, CaptionsWidenToTheirTextAndWhatFollowsStartsClearOfThem)
{
    struct Case {
        QRect design;
        int text;
        QRect caption;
    };
    // A caption keeps its design width when the text is narrower (100 < 140); otherwise it widens
    // to the text's 165, with its left, top and height unchanged.
    for (const Case& k : {Case{{16, 28, 140, 12}, 100, {16, 28, 140, 12}}, Case{{16, 28, 140, 12}, 165, {16, 28, 165, 12}}})
        EXPECT_EQ(fitCaption(k.design, k.text), k.caption);

    struct Follow {
        QRect follower;
        QRect caption;
        bool keepRight;
        QRect placed;
    };
    const Follow follows[] = {
        {{160, 28, 46, 12}, {16, 28, 140, 12}, false, {160, 28, 46, 12}},  // already clear
        {{160, 28, 46, 12}, {16, 28, 165, 12}, false, {185, 28, 46, 12}},  // moved whole
        {{68, 17, 152, 19}, {16, 20, 58, 12}, true, {78, 17, 142, 19}},    // narrowed, its right edge kept
    };
    // With a gap of 4, the follower must start at the caption's right() + 1 + 4, so a right() of
    // 180 gives 185. With keepRight, a caption ending at 73 moves the left to 78, and the width
    // drops by 10 to keep the right edge.
    for (const Follow& k : follows) EXPECT_EQ(clearOf(k.follower, k.caption, 4, k.keepRight), k.placed);

    // The width grows only when the needed width plus the margin is larger: 200 + 16 = 216 keeps
    // 216, and 231 + 16 = 247.
    EXPECT_EQ(grownWidth(216, 200, 16), 216);
    EXPECT_EQ(grownWidth(216, 231, 16), 247);
}

TEST(DialogGeometry, ADialogIsCentredOverItsOwnerAndKeptOnTheScreen)
{
    struct Case {
        QRect owner;
        QSize size;
        QPoint at;
    };
    const QRect screen(0, 0, 1280, 1024);
    const Case cases[] = {
        {{100, 100, 800, 600}, {507, 365}, {246, 217}},
        {{0, 0, 1280, 1024}, {507, 365}, {386, 329}},
        {{1000, 900, 400, 300}, {507, 365}, {773, 659}},   // past the right and bottom edges
        {{-300, -200, 400, 300}, {507, 365}, {0, 0}},      // past the left and top edges
        {{0, 0, 400, 300}, {1400, 1100}, {0, 0}},          // larger than the screen: its top left shows
    };
    // The centre comes from QRect::center, so owner (100, 100, 800, 600) centres at (499, 399),
    // and taking away half the size (253, 182) gives (246, 217). The clamp to the screen's right
    // and bottom comes before the clamp to its left and top, so an oversized dialog keeps its top
    // left at (0, 0).
    for (const Case& k : cases) EXPECT_EQ(centredOver(k.owner, k.size, screen), k.at) << k.owner.x() << "," << k.owner.y();
}

}  // namespace
