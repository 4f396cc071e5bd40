// The editing window's pure parts: frame arithmetic, texts, layout, refinement, the undo list.

#include "maker/editor/EditorLayout.h"
#include "maker/editor/FrameArithmetic.h"
#include "maker/editor/KeyFrameRefiner.h"
#include "maker/editor/UndoList.h"
#include "tests/maker/MakerTestSupport.h"

#include <limits>

using namespace zm::maker;

TEST(FrameArithmetic, FramesOfPositionsRoundHalvesToEven)
{
    struct Case {
        double position, perFrame;
        std::int32_t frame;
    };
    for (const Case c : {Case{0, 0.04, 1}, Case{0.04, 0.04, 2}, Case{2.5 * 0.04, 0.04, 3}, Case{3.5 * 0.04, 0.04, 5}, Case{1.0, 0, 0},
                         Case{std::numeric_limits<double>::quiet_NaN(), 0.04, 0}, Case{1e12, 0.04, 0}, Case{10.0, 0.04, 251}})
        EXPECT_EQ(FrameArithmetic::frameAt(c.position, c.perFrame), c.frame) << c.position << " / " << c.perFrame;
    // Frame 0 starts at 0 rather than at a negative time, while frame 11 starts (11 − 1) × 0.04 =
    // 0.4 s in.
    EXPECT_FLOAT_EQ(FrameArithmetic::startOf(0, 0.04), 0.0f);
    EXPECT_FLOAT_EQ(FrameArithmetic::startOf(11, 0.04), 0.4f);
    // The count matches the frame of the video's end, 10 / 0.04 + 1.
    EXPECT_EQ(FrameArithmetic::frameCount(10.0, 0.04), 251);
}

// Only the leading number counts, rounded half to even, so "2.5" gives 2 and "3.5" gives 4.
// Leading spaces are skipped and trailing text is ignored. Text with no number reads as frame 1.
// Values below 1, past the frame count, or too large for 32 bits are pulled to 1 or to the count.
// With a count of 0, "7" stays 7, so no upper bound applies.
TEST(FrameArithmetic, TypedFramesReadTheLeadingNumberAndStayWithinTheVideo)
{
    struct Case {
        const char* text;
        std::int32_t frames, frame;
    };
    for (const Case c : {Case{"2.5", 100, 2}, Case{"3.5", 100, 4}, Case{"abc", 100, 1}, Case{"   12", 100, 12}, Case{"12abc", 100, 12},
                         Case{"150", 100, 100}, Case{"-5", 100, 1}, Case{"99999999999999", 100, 100}, Case{"", 100, 1},
                         Case{"7", 0, 7}})
        EXPECT_EQ(FrameArithmetic::typedFrame(QString::fromLatin1(c.text), c.frames), c.frame) << c.text;
    // clamp keeps a frame within 1 and the given count.
    EXPECT_EQ(FrameArithmetic::clamp(0, 50), 1);
    EXPECT_EQ(FrameArithmetic::clamp(51, 50), 50);
}

TEST(FrameArithmetic, Texts)
{
    // Alignment 1 trims the text first and then right-aligns it in the width; alignment 0 pads on
    // the right. When the text is too long, 0 keeps the left part, 1 keeps the right part, and 2
    // gives nothing.
    EXPECT_EQ(FrameArithmetic::StrAlign(" ab ", 4, 1), "  ab");
    EXPECT_EQ(FrameArithmetic::StrAlign("abcdef", 4, 0), "abcd");
    EXPECT_EQ(FrameArithmetic::StrAlign("abcdef", 4, 1), "cdef");
    EXPECT_EQ(FrameArithmetic::StrAlign("abcdef", 4, 2), "");
    EXPECT_EQ(FrameArithmetic::StrAlign("ab", 4, 0), "ab  ");
    struct Time {
        std::int32_t ms;
        const char* text;
    };
    // The output is days:hours:minutes:seconds:milliseconds with no padding. For example, 90061001
    // = 86400000 + 3600000 + 60000 + 1000 + 1. A negative time puts the sign on every field it
    // reaches, so −1500 becomes −1 s and −500 ms.
    for (const Time t : {Time{0, "0:0:0:0:0"}, Time{3723004, "0:1:2:3:4"}, Time{90061001, "1:1:1:1:1"}, Time{59999, "0:0:0:59:999"},
                         Time{60000, "0:0:1:0:0"}, Time{-1500, "0:0:0:-1:-500"}})
        EXPECT_EQ(FrameArithmetic::TimeString(t.ms), t.text);
    // Each coordinate is zero-padded to four digits, and the sign comes before the padding, so −5
    // becomes "-0005".
    EXPECT_EQ(FrameArithmetic::PositionString(10, 20, 100, 200), "(0010,0020) - (0100,0200)");
    EXPECT_EQ(FrameArithmetic::PositionString(-5, 0, 0, 0), "(-0005,0000) - (0000,0000)");
    // Frame keys are padded to five digits so that they sort as text; a six-digit frame stays
    // whole and is not cut.
    EXPECT_EQ(FrameArithmetic::frameKey(7), "00007");
    EXPECT_EQ(FrameArithmetic::frameKey(100000), "100000");
}

// The layout is built with scale factor 15 in both directions. A window far below the minimums
// still gets an object pane of 200 × 100 and a video pane 50 high, each times that factor.
TEST(EditorLayout, PanesKeepTheirMinimumsAndThePictureItsAspect)
{
    const EditorLayout layout(15, 15);
    EditorGeometry g;
    layout.resize(g, QSize(150, 150), QSize());
    EXPECT_EQ(g.pnlObject.width(), 200 * 15);
    EXPECT_EQ(g.pnlObject.height(), 100 * 15);
    EXPECT_EQ(g.pnlVideo.height(), 50 * 15);

    EditorGeometry wide;
    // With no video size known (an empty QSize), the picture keeps a 4:3 shape.
    layout.resize(wide, QSize(12000, 7000), QSize());
    EXPECT_EQ(wide.picVideoBack.height(), wide.picVideoBack.width() * 3 / 4);
    // Once the video size is known, the picture takes that video's aspect, here 120 / 320.
    layout.CalcVideoDisplaySize(wide, QSize(320, 120));
    EXPECT_EQ(wide.picVideoBack.height(), wide.picVideoBack.width() * 120 / 320);
    // The control panel sits 60 below the picture. The play-speed panel sits 30 below the control
    // panel; bottom() + 1 is the first row past a QRect.
    EXPECT_EQ(wide.pnlControl.top(), wide.picVideoBack.top() + wide.picVideoBack.height() + 60);
    EXPECT_EQ(wide.pnlPlaySpeed.top(), wide.pnlControl.bottom() + 1 + 30);
    // The control panel is centred across the video pane.
    EXPECT_EQ(wide.pnlControl.left(), (wide.pnlVideo.width() - wide.pnlControl.width()) / 2);

    // The main splitter cannot cut into the play controls; the list splitter stops 310 twips in.
    EXPECT_EQ(layout.MainSizeControls(wide, 100, 12000, QSize()), 60 + 3735 + 240);
    // The splitter returned at 4035 can go no further left. The object pane starts 72 past it and
    // ends 60 short of the right edge, so its width is 12000 − 4107 − 60.
    EXPECT_EQ(wide.pnlObject.left(), 60 + 3735 + 240 + 72);
    EXPECT_EQ(wide.pnlObject.width(), 12000 - wide.pnlObject.left() - 60);
    // The list splitter stays 310 in from either edge of a 5000-wide pane, so 4900 becomes 5000 −
    // 310.
    EXPECT_EQ(EditorLayout::listSplitterBar(0, 5000), 310);
    EXPECT_EQ(EditorLayout::listSplitterBar(4900, 5000), 4690);
    // The main splitter is held 120 in from either edge of the window width.
    EXPECT_EQ(layout.mainSplitterBar(0, 9000), 120);
    EXPECT_EQ(layout.mainSplitterBar(9000, 9000), 8880);

    // With the list splitter at 2000, the object list ends 60 before it and the key-frame list
    // starts 72 after it, at the same height.
    layout.SizeControls(wide, 2000);
    EXPECT_EQ(wide.lvwObject.width(), 2000 - 60);
    EXPECT_EQ(wide.lvwKeyFrame.left(), 2000 + 72);
    EXPECT_EQ(wide.lvwKeyFrame.height(), wide.lvwObject.height());
}

namespace {

// Builds a 20 × 20 box at (x, y) for the given frame. `end` and `offset` fill the end-frame flag
// and the offset field that some refiner cases test.
KeyBox key(std::int32_t frame, int x, int y, bool end = false, int offset = 0)
{
    KeyBox k;
    k.frame = frame;
    k.x1 = std::int16_t(x);
    k.y1 = std::int16_t(y);
    k.x2 = std::int16_t(x + 20);
    k.y2 = std::int16_t(y + 20);
    k.offset = std::int16_t(offset);
    k.isEndFrame = end;
    return k;
}

}  // namespace

// redundant returns the indexes of the key frames that the straight line between the kept
// neighbours reproduces. In "at the tolerance", the middle key at x = 12 lies 2 from the 10 that
// frames 1..3 interpolate, so it goes; at x = 13 it lies 3 away and stays. In the bend case, index
// 2 at (20, 0) is the corner of two runs and is kept. In the end-frame-start case, the run is
// indexes 1–3 at frames 5, 9 and 13, so only index 2 goes.
TEST(KeyFrameRefiner, RemovesWhatTheLineBetweenTheKeptKeyFramesGivesAnyway)
{
    struct Case {
        const char* name;
        std::vector<KeyBox> keys;
        int tolerance;
        bool checkOffset;
        std::vector<int> removed;
    };
    const std::vector<Case> cases = {
        {"fewer than three", {key(1, 0, 0), key(2, 5, 5)}, 0, false, {}},
        {"collinear run", {key(1, 0, 0), key(2, 2, 1), key(3, 4, 2), key(4, 6, 3), key(5, 8, 4)}, 0, false, {1, 2, 3}},
        {"at the tolerance", {key(1, 0, 0), key(2, 12, 0), key(3, 20, 0)}, 2, false, {1}},
        {"beyond the tolerance", {key(1, 0, 0), key(2, 13, 0), key(3, 20, 0)}, 2, false, {}},
        {"a bend keeps its corner", {key(1, 0, 0), key(2, 10, 0), key(3, 20, 0), key(4, 20, 10), key(5, 20, 20)}, 0, false, {1, 3}},
        {"offset ignored", {key(1, 0, 0, false, 0), key(2, 10, 0, false, 9), key(3, 20, 0, false, 0)}, 0, false, {1}},
        {"offset of a parallelogram", {key(1, 0, 0, false, 0), key(2, 10, 0, false, 9), key(3, 20, 0, false, 0)}, 0, true, {}},
        {"an end frame inside a run stays", {key(1, 0, 0), key(2, 10, 0, true), key(3, 20, 0)}, 0, false, {}},
        // The key frame after an end frame is where the object reappears: no run starts at the end frame.
        {"no run starts at an end frame", {key(1, 0, 0, true), key(5, 10, 0), key(9, 20, 0), key(13, 30, 0)}, 0, false, {2}},
        {"equal ends give that coordinate", {key(1, 7, 7), key(2, 7, 7), key(50, 7, 7)}, 0, false, {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyFrameRefiner::redundant(c.keys, c.tolerance, c.checkOffset), c.removed) << c.name;
    // With only two key frames, the span ending at 3 is not collinear, while the one ending at 2
    // is.
    EXPECT_FALSE(KeyFrameRefiner::KeyFramesCollinear({key(1, 0, 0), key(2, 1, 1)}, 1, 3, 0, false));
    EXPECT_TRUE(KeyFrameRefiner::KeyFramesCollinear({key(1, 0, 0), key(2, 1, 1)}, 1, 2, 0, false));
}

TEST(UndoList, KeepsNothing)
{
    UndoList undo;
    // Every operation gets 0 and nothing is recorded, so after Clear there is neither undo nor
    // redo.
    EXPECT_EQ(undo.NewOptr(UndoList::Rename, 0), 0);
    EXPECT_EQ(undo.NewOptr(UndoList::Steps, 0), 0);
    undo.Clear();
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    // Operation codes map to fixed names; a code with no name gives an empty string.
    EXPECT_EQ(UndoList::GetOptrStr(203), "Relink");
    EXPECT_EQ(UndoList::GetOptrStr(1002), "Steps");
    EXPECT_EQ(UndoList::GetOptrStr(5), "");
}
