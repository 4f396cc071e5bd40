// The manager's pure parts as tables: names and links, the arithmetic of hit tests, steps,
// selections, the video check and sub-window rectangles, the history, the cursors and the
// member table's identifiers.

#include "manager/ActionCursors.h"
#include "manager/ContentNames.h"
#include "manager/ManagerLayout.h"
#include "manager/ZelmarinMan.h"
#include "manager/ZelmarinNode.h"
#include "platform/system/NavigationHistory.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::manager;

// Drive covers drive letters with backslashes and absolute slash paths. Share covers backslash UNC
// names. Web covers http and https in any case. The base is everything up to and including the
// last separator.
TEST(ContentNamesTest, ClassesAndBases)
{
    const struct {
        const char* name;
        NameKind kind;
        const char* base;
    } cases[] = {
        {"C:\\clips\\a.zmf", NameKind::Drive, "C:\\clips\\"},
        {"/srv/clips/a.zmf", NameKind::Drive, "/srv/clips/"},
        {"\\\\srv\\share\\a.zmf", NameKind::Share, "\\\\srv\\share\\"},
        {"http://h/dir/a.zmf", NameKind::Web, "http://h/dir/"},
        {"HtTpS://h/a.zmf", NameKind::Web, "HtTpS://h/"},
        {"clips\\a.zmf", NameKind::Other, ""},
        {"C:/clips/a.zmf", NameKind::Other, ""},
        {"ftp://h/a.zmf", NameKind::Other, ""},
        {"file:///a.zmf", NameKind::Other, ""},
        {"//srv/a.zmf", NameKind::Other, ""},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(classifyName(name), c.kind) << c.name;
        // Names of kind Other have no base in the table, so only their kind is checked.
        if (c.kind != NameKind::Other) {
            EXPECT_EQ(nameBase(name, c.kind), QString::fromLatin1(c.base)) << c.name;
        }
    }
}

// A relative link is joined to the base for kinds 1, 2 and 5 here. Links with a scheme, a drive or
// a share are kept as written whatever the base is. Kinds 6 and 8 pass the text through, and kinds
// 0 and 7 give an empty link.
TEST(ContentNamesTest, LinkRule)
{
    const QString web = QStringLiteral("http://h/dir/"), disk = QStringLiteral("C:\\clips\\");
    const struct {
        int kind;
        const char* link;
        const QString* base;
        const char* expected;
    } cases[] = {
        {1, "page.html", &web, "http://h/dir/page.html"},
        {1, "HTTP://x/y", &web, "HTTP://x/y"},
        {3, "ftp:x", &disk, "ftp:x"},
        {3, "File:///v.avi", &disk, "File:///v.avi"},
        {4, "D:\\s.wav", &web, "D:\\s.wav"},
        {5, "\\\\srv\\p.bmp", &web, "\\\\srv\\p.bmp"},
        {5, "p.bmp", &disk, "C:\\clips\\p.bmp"},
        {2, "next.zmf", &disk, "C:\\clips\\next.zmf"},
        {6, "some text", &web, "some text"},
        {8, "prog arg", &web, "prog arg"},
        {0, "x", &web, ""},
        {7, "x", &web, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(actionLink(c.kind, QString::fromLatin1(c.link), *c.base), QString::fromLatin1(c.expected)) << c.link;
}

TEST(ContentNamesTest, OnlySpacesAreTrimmed)
{
    const struct {
        const char* name;
        const char* trimmed;
    } cases[] = {
        {"  a.avi  ", "a.avi"}, {"   ", ""}, {"", ""}, {"a b.avi", "a b.avi"}, {"\ta.avi\n", "\ta.avi\n"}, {" \ta.avi \r ", "\ta.avi \r"},
    };
    for (const auto& c : cases) EXPECT_EQ(trimSpaces(QString::fromLatin1(c.name)), QString::fromLatin1(c.trimmed)) << c.name;
}

TEST(ContentNamesTest, Extensions)
{
    // The text after the last dot, lowered. A name with no dot gives the whole name ("README"
    // gives "readme"), a trailing dot gives an empty result, and dots in folders are ignored.
    EXPECT_EQ(fileExtensionLower("a.ZMF"), "zmf");
    EXPECT_EQ(fileExtensionLower("dir.x/a.b.avi"), "avi");
    EXPECT_EQ(fileExtensionLower("README"), "readme");
    EXPECT_EQ(fileExtensionLower("a."), "");
    EXPECT_EQ(fileExtensionLower("TmpZMF.---"), "---");
}

TEST(ManagerLayoutTest, ScaledHitPoints)
{
    // 21 * 240 / 480 = 10.5 gives 10 and 11.5 gives 12, so halves go to the even neighbour in
    // these cases.
    EXPECT_EQ(scaleToVideo(21, 480, 240), 10);  // 10.5 rounds to 10
    EXPECT_EQ(scaleToVideo(23, 480, 240), 12);  // 11.5 rounds to 12
    EXPECT_EQ(scaleToVideo(40, 360, 180), 20);
    EXPECT_EQ(scaleToVideo(50, 100, 100), 50);
    // No size: no object can be under the point, and nothing divides by zero.
    EXPECT_FALSE(scaleToVideo(10, 0, 160));
    EXPECT_FALSE(scaleToVideo(10, 320, 0));
}

TEST(ManagerLayoutTest, MediaSteps)
{
    const struct {
        int type;
        double p, d;
        std::optional<double> target;
    } cases[] = {
        {1, 5000, 10000, 0}, {2, 500, 10000, 0}, {2, 501, 10000, 1}, {3, 9600, 10000, 10000},
        {3, 1000, 10000, 1500}, {4, 10, 10000, 10000}, {5, 10, 10000, std::nullopt}, {0, 10, 10000, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(stepTarget(c.type, c.p, c.d), c.target) << c.type << " " << c.p;
}

TEST(ManagerLayoutTest, LinkedSelections)
{
    const struct {
        std::int32_t s, e;
        double d;
        Selection expected;
    } cases[] = {
        {-1, -1, 2.0, {0, 2000, false}},  {-1, 2000, 2.0, {0, 2000, true}},   {1000, 1000, 2.0, {0, 2000, true}},
        {0, 2001, 2.0, {0, 2000, true}},  {500, 1500, 2.0, {500, 1500, false}}, {0, 2000, 2.0, {0, 2000, false}},
        {-1, -1, 1.0005, {0, 1000, false}},
    };
    for (const auto& c : cases) {
        const Selection s = linkedSelection(c.s, c.e, c.d);
        EXPECT_EQ(s.start, c.expected.start) << c.s << " " << c.e;
        EXPECT_EQ(s.end, c.expected.end) << c.s << " " << c.e;
        EXPECT_EQ(s.refused, c.expected.refused) << c.s << " " << c.e;
    }
}

TEST(ManagerLayoutTest, VideoCheck)
{
    const GraphVideo video{30, 10000, 160, 120};
    const struct {
        RecordedVideo recorded;
        bool matches;
    } cases[] = {
        {{1, 29.97f, 0, 0, 0}, true},        {{1, 25.0f, 0, 0, 0}, false},          {{2, 29.97f, 10.0004f, 160, 120}, true},
        {{2, 29.97f, 10.0006f, 160, 120}, false}, {{2, 30.0f, 10.0f, 161, 120}, false}, {{2, 30.0f, 10.0f, 160, 121}, false},
        {{3, 1.0f, 1.0f, 1, 1}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(videoMatches(c.recorded, video), c.matches) << c.recorded.verMajor << " " << c.recorded.durationSeconds;
}

TEST(ManagerLayoutTest, SubWindowRectangles)
{
    // With no rectangle, the window takes the bottom right quarter, using integer halves: 241 / 2
    // = 120 and 181 / 2 = 90.
    EXPECT_EQ(subWindowRect(QRect(0, 0, 0, 0), QSize(241, 181)), QRect(120, 90, 120, 90));
    // A rectangle wider than the video falls back to that quarter, while a small one lying outside
    // the area is kept as given.
    EXPECT_EQ(subWindowRect(QRect(5, 5, 300, 20), QSize(160, 120)), QRect(80, 60, 80, 60));
    EXPECT_EQ(subWindowRect(QRect(500, 500, 20, 20), QSize(160, 120)), QRect(500, 500, 20, 20));
    // A 640 x 480 host over a 320 x 240 video doubles every value; a zero video size gives a null
    // rectangle.
    EXPECT_EQ(scaledRect(QRect(10, 10, 100, 50), QSize(640, 480), QSize(320, 240)), QRectF(20, 20, 200, 100));
    EXPECT_EQ(scaledRect(QRect(10, 10, 100, 50), QSize(320, 240), QSize(320, 240)), QRectF(10, 10, 100, 50));
    EXPECT_TRUE(scaledRect(QRect(10, 10, 100, 50), QSize(320, 240), QSize(0, 0)).isNull());
    // Dragging: inside, past the right edge, above the top, wider than the area.
    EXPECT_EQ(draggedEdge(10, 5, 50, 320), 15);
    EXPECT_EQ(draggedEdge(10, 500, 50, 320), 270);
    EXPECT_EQ(draggedEdge(10, -50, 50, 320), 0);
    // When the window is wider than the area, the right-edge limit wins: 320 - 400 = -80.
    EXPECT_EQ(draggedEdge(10, 5, 400, 320), -80);
}

TEST(NavigationHistoryTest, TheTypicalRun)
{
    // The index is one past the current entry. A save with true writes at the index, drops every
    // later entry and moves the index one on. A save with false writes in place and leaves the
    // move to the caller.
    NavigationHistory<ZelmarinNode> h;
    const auto node = [](const char* name) { return ZelmarinNode{QString::fromLatin1(name), 3, 0, true}; };
    EXPECT_FALSE(h.canBack());
    h.save(node("A"), true);  // open B
    h.save(node("B"), true);  // open C
    EXPECT_EQ(h.index(), 3);
    EXPECT_TRUE(h.canBack());
    EXPECT_FALSE(h.canForward());
    h.save(node("C"), false);  // Back: C stored, B reopened
    h.setIndex(h.index() - 1);
    EXPECT_EQ(h.count(), 3);
    EXPECT_EQ(h.index(), 2);
    h.save(node("B2"), false);  // Back again
    h.setIndex(h.index() - 1);
    EXPECT_EQ(h.entry(2).FileName, "B2");
    EXPECT_EQ(h.index(), 1);
    h.save(node("A2"), false);  // Forward
    h.setIndex(h.index() + 1);
    EXPECT_EQ(h.entry(1).FileName, "A2");
    // B3 overwrites entry 2 and the old C at entry 3 is dropped, which leaves a count of 2 and an
    // index of 3.
    h.save(node("B3"), true);  // open D: B and C forgotten
    EXPECT_EQ(h.count(), 2);
    EXPECT_EQ(h.entry(2).FileName, "B3");
    EXPECT_EQ(h.index(), 3);
}

TEST(NavigationHistoryTest, TheIndexCannotOverflow)
{
    NavigationHistory<ZelmarinNode> h;
    // 40000 saves stop at kMaxEntries entries; the newest is the last entry and the index stays
    // one past it.
    for (int i = 0; i < 40000; ++i) h.save(ZelmarinNode{QString::number(i), 3, 0, true}, true);
    EXPECT_EQ(h.count(), NavigationHistory<ZelmarinNode>::kMaxEntries);
    EXPECT_EQ(h.index(), NavigationHistory<ZelmarinNode>::kMaxEntries + 1);
    EXPECT_EQ(h.entry(h.count()).FileName, "39999");
}

TEST(ActionCursorsTest, SlotsAndHotSpots)
{
    ActionCursors cursors;
    const QPoint hot[] = {{15, 15}, {15, 14}, {10, 8}, {14, 13}, {16, 15}, {16, 15}, {16, 15}, {16, 15}, {15, 13}};
    // Slots 0 to 8 each have a 32 x 32 picture and their own hot spot; slot 9 is the plain arrow,
    // and 10, 11 and -1 give nothing.
    for (int k = 0; k < 9; ++k) {
        const auto c = cursors.cursor(k);
        ASSERT_TRUE(c) << k;
        EXPECT_EQ(c->hotSpot(), hot[k]) << k;
        EXPECT_EQ(c->pixmap().size(), QSize(32, 32)) << k;
    }
    EXPECT_EQ(cursors.cursor(9)->shape(), Qt::ArrowCursor);
    EXPECT_FALSE(cursors.cursor(10));
    EXPECT_FALSE(cursors.cursor(11));
    EXPECT_FALSE(cursors.cursor(-1));
}

TEST(ManagerDispatchTest, MembersInInterfaceOrderWithTheirIdentifiers)
{
    // Read-write properties appear twice, once for reading and once for writing, while read-only
    // ones such as Duration and Status appear once; the order must match the table exactly.
    const std::pair<DispId, const char*> expected[] = {
        {0x40030013, "mZmFilGraph"}, {0x40030013, "mZmFilGraph"}, {0x4003001b, "zmContent"}, {0x4003001b, "zmContent"},
        {0x68030012, "AllowChangeEffect"}, {0x68030012, "AllowChangeEffect"}, {0x68030011, "AllowNavigation"},
        {0x68030011, "AllowNavigation"}, {0x68030010, "AutoLoadHTML"}, {0x68030010, "AutoLoadHTML"}, {0x6803000f, "Balance"},
        {0x6803000f, "Balance"}, {0x6803000e, "CanBackPlay"}, {0x6803000d, "CanForwardPlay"}, {0x6803000c, "Duration"},
        {0x6803000b, "EnableAction"}, {0x6803000b, "EnableAction"}, {0x6803000a, "EnableEffects"}, {0x6803000a, "EnableEffects"},
        {0x68030009, "EnableMenu"}, {0x68030009, "EnableMenu"}, {0x68030008, "ZMFileName"}, {0x68030008, "ZMFileName"},
        {0x68030007, "FrameRate"}, {0x68030006, "OriginalVideoWidth"}, {0x68030005, "OriginalVideoHeight"},
        {0x68030004, "Position"}, {0x68030004, "Position"}, {0x68030003, "Status"}, {0x68030002, "VideoFileName"},
        {0x68030002, "VideoFileName"}, {0x68030001, "VideoWndOwner"}, {0x68030001, "VideoWndOwner"}, {0x68030000, "Volume"},
        {0x68030000, "Volume"}, {0x60030013, "AdjustGraphSize"}, {0x60030014, "BackPlay"}, {0x60030015, "ClearZmAction"},
        {0x60030016, "ForwardPlay"}, {0x60030017, "HasHotSpot"}, {0x60030018, "MediaPlay"}, {0x60030019, "MediaPause"},
        {0x6003001a, "MediaStop"}, {0x6003001b, "MediaClear"}, {0x6003001c, "MediaStep"}, {0x6003001d, "OpenURL"},
        {0x6803001e, "VideoSourceName"}, {0x6803001e, "VideoSourceName"},
    };
    const auto& members = ZelmarinMan::dispatchTable().members();
    ASSERT_EQ(members.size(), std::size(expected));
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].id, expected[i].first) << i;
        EXPECT_STREQ(members[i].name, expected[i].second) << i;
    }
    EXPECT_EQ(managerErrorMessage(1001), "Zelmarin manager is not ready");
    EXPECT_EQ(managerErrorMessage(1016), "The video source specified in Zelmarin file does not exist");
    // Codes 1000 and 1017, on either side of the two shown, have no message.
    EXPECT_TRUE(managerErrorMessage(1000).isEmpty());
    EXPECT_TRUE(managerErrorMessage(1017).isEmpty());
}
