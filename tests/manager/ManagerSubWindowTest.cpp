// The linked-media sub-window: text, pictures (from disk and from the web), linked video and
// sound in graphs of their own, display times, closing, dragging and the layout at a new size.

#include "tests/manager/ManagerTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "platform/net/DownloadFolder.h"
#include "platform/system/Pump.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

// Builds a hot-spot object. `box` and `window` are in video pixels; the empty default `window`
// means the object gives no rectangle for its sub-window.
ObjectSpec linked(const char* name, QRect box, int action, const QString& link, QRect window = {})
{
    ObjectSpec o;
    o.name = QString::fromLatin1(name);
    o.box = box;
    o.action = action;
    o.link = link;
    o.window = window;
    return o;
}

class SubWindowTest : public ManagerHost {
protected:
    // Every test opens through openCued, so hit tests see these objects, the pointer rests at the
    // corner and no event recorded so far is kept.
    void open(const std::vector<ObjectSpec>& objects) { openCued(objects); }
    // subWindow() stays null until a linked action has first created the widget.
    bool shown() const { return subWindow() && subWindow()->isVisible(); }
    QString writePicture(const QString& name)
    {
        // A 16 x 8 green PNG. A failed save marks the test as failed, but the path is still
        // returned.
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(picture.save(path, "PNG"));
        return path;
    }
    // Canvases that show a linked video inside the sub-window.
    int linkedCanvases() const
    {
        // Zero when no sub-window exists yet; hidden canvases are not counted.
        int n = 0;
        if (subWindow())
            for (QWidget* w : subWindow()->findChildren<QWidget*>())
                if (QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("Canvas")) && w->isVisible()) ++n;
        return n;
    }
};

// With the host at twice the video size, kFirst maps to video (10, 10) inside the box at (0, 0,
// 40, 40), and kSecond maps to (50, 10) inside the box at (40, 0, 40, 40).
constexpr QPoint kFirst(20, 20), kSecond(100, 20);

}  // namespace

TEST_F(SubWindowTest, TextIsSizedToItselfAndClosesAfterItsDisplayTime)
{
    ObjectSpec text = linked("text", QRect(0, 0, 40, 40), 6, QStringLiteral("Hello"), QRect(10, 20, 50, 50));
    text.displayTime = 300;
    open({text});
    click(kFirst);
    ASSERT_TRUE(shown());
    QWidget* sub = subWindow();
    QFont font = sub->font();
    EXPECT_EQ(font.pointSize(), 12);
    const QSize textSize = sub->fontMetrics().size(0, QStringLiteral("Hello"));
    // The size follows the text in the sub-window's own font, 10 pixels wider and 10 pixels taller
    // than the text.
    EXPECT_EQ(sub->geometry(), QRect(20, 40, textSize.width() + 10, textSize.height() + 10));  // scaled left and top
    EXPECT_EQ(sub->palette().color(QPalette::Window), QColor(128, 0, 128));
    const QImage shot = sub->grab().toImage();
    // The grabbed pixel at (1, 1) checks that the purple background is really painted, not just
    // set in the palette.
    EXPECT_EQ(QColor(shot.pixel(1, 1)), QColor(128, 0, 128));
    // 300 ms: the fourth tick closes it.
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(waitFor([&] { return !shown(); }, 3000));
    // The lower bound is below 300 ms, which leaves room for timer slack while still failing if
    // the window closes at once.
    EXPECT_GE(clock.elapsed(), 250);
}

TEST_F(SubWindowTest, PicturesFromDiskAndWeb)
{
    LoopbackHttpServer server;
    const QString local = writePicture(QStringLiteral("p.png"));
    QFile in(local);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The web route serves the same PNG bytes as the disk file, so both pictures are identical.
    server.route("/pic/web.png", LoopbackHttpServer::Reply::bytes(200, in.readAll()));
    server.route("/pic/junk.png", LoopbackHttpServer::Reply::bytes(200, "these are no picture bytes"));
    // The relative link "p.png" is joined to the folder of the content file, which is where
    // writePicture put the picture.
    ObjectSpec disk = linked("disk", QRect(0, 100, 40, 20), 5, QStringLiteral("p.png"), QRect(10, 10, 100, 50));
    disk.displayTime = 100000;
    ObjectSpec web = linked("web", QRect(40, 100, 40, 20), 5, server.url("/pic/web.png"), QRect(10, 10, 100, 50));
    web.displayTime = 100000;
    open({disk, web, linked("junk", QRect(80, 100, 40, 20), 5, server.url("/pic/junk.png")),
          linked("gone", QRect(120, 100, 40, 20), 5, server.url("/pic/gone.png"))});

    // Host (20, 210) is video (10, 105), inside the disk object's box at (0, 100, 40, 20).
    click(QPoint(20, 210));
    ASSERT_TRUE(shown());
    EXPECT_EQ(subWindow()->geometry(), QRect(20, 20, 200, 100));  // 2x the action's rectangle
    auto* label = subWindow()->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->size(), QSize(200, 100));
    EXPECT_FALSE(label->pixmap().isNull());
    std::int32_t l = 0, t = 0, w = 160, h = 120;
    // At 160 x 120 the host equals the clip's size, so the window rectangle (10, 10, 100, 50) is
    // used unscaled and the label follows it.
    man_->AdjustGraphSize(&l, &t, &w, &h);
    EXPECT_EQ(subWindow()->geometry(), QRect(10, 10, 100, 50));
    EXPECT_EQ(label->size(), QSize(100, 50));
    // Back to 320 x 240, so the later clicks map to video points at half their value again.
    l = 0, t = 0, w = 320, h = 240;
    man_->AdjustGraphSize(&l, &t, &w, &h);

    // Host (100, 210) is video (50, 105), inside the web object's box; the picture is fetched from
    // the server exactly once.
    click(QPoint(100, 210));
    EXPECT_TRUE(shown());
    EXPECT_EQ(server.requests("/pic/web.png"), 1);
    EXPECT_TRUE(errors().empty());

    // Host (180, 210) is video (90, 105), inside the junk object's box; the failed picture also
    // hides the window still showing the web picture.
    click(QPoint(180, 210));
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::LinkedPicture});
    EXPECT_FALSE(shown());
    // A download that is no picture does not stay; a picture does.
    EXPECT_FALSE(QFile::exists(net::DownloadFolder::path() + QStringLiteral("/junk.png")));
    EXPECT_TRUE(QFile::exists(net::DownloadFolder::path() + QStringLiteral("/web.png")));
    // Clearing here means the next check sees only the error from the missing download.
    clearEvents();
    // Host (260, 210) is video (130, 105), inside the box whose route the server never got, so the
    // download itself fails.
    click(QPoint(260, 210));
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::Download});
    EXPECT_FALSE(shown());
}

TEST_F(SubWindowTest, DraggingAndClosingByDoubleClick)
{
    ObjectSpec pic = linked("pic", QRect(0, 0, 40, 40), 5, QString(), QRect(40, 40, 40, 30));
    pic.displayTime = 100000;
    open({pic});
    ObjectSpec withPicture = pic;
    withPicture.link = writePicture(QStringLiteral("p.png"));
    // The second open replaces the first content; only the copy whose link names a real picture is
    // clicked.
    open({withPicture});
    click(kFirst);
    ASSERT_TRUE(shown());
    const QRect before = subWindow()->geometry();
    // The window rectangle (40, 40, 40, 30) is doubled to (80, 80, 80, 60).
    EXPECT_EQ(before, QRect(80, 80, 80, 60));
    // A right release 10, 5 inside the sub-window moves its corner by that much.
    click(before.topLeft() + QPoint(10, 5), Qt::RightButton);
    EXPECT_EQ(subWindow()->pos(), before.topLeft() + QPoint(10, 5));
    // A left click moves nothing.
    click(subWindow()->pos() + QPoint(10, 5));
    EXPECT_EQ(subWindow()->pos(), before.topLeft() + QPoint(10, 5));
    // Far to the right: its right edge lands on the video's.
    QTest::mousePress(host_.windowHandle(), Qt::RightButton, Qt::NoModifier, subWindow()->pos() + QPoint(2, 2));
    // Pressing at +2 and releasing at +300 asks for a move of 298 pixels. The left edge is clamped
    // to 320 - 80 = 240, so right() is 240 + 80 - 1 = 319, the host's last column.
    QTest::mouseRelease(host_.windowHandle(), Qt::RightButton, Qt::NoModifier, subWindow()->pos() + QPoint(300, 2));
    Pump::run();
    EXPECT_EQ(subWindow()->geometry().right(), 319);
    // A left double click inside the sub-window hides it.
    QTest::mouseDClick(host_.windowHandle(), Qt::LeftButton, Qt::NoModifier, subWindow()->pos() + QPoint(5, 5));
    Pump::run();
    EXPECT_FALSE(shown());
}

TEST_F(SubWindowTest, LinkedVideoPlaysItsSelectionInAGraphOfItsOwn)
{
    const QString clip = shortClip();
    ASSERT_FALSE(clip.isEmpty());
    // A selection from 400 to 800 ms of a clip that lasts 2 s (50 frames at 25 per second).
    ObjectSpec first = linked("v1", QRect(0, 0, 40, 40), 3, clip, QRect(80, 60, 80, 60));
    first.selStart = 400;
    first.selEnd = 800;
    ObjectSpec second = linked("v2", QRect(40, 0, 40, 40), 3, clip, QRect(0, 60, 80, 60));
    // A start of -1 together with a set end is refused (VideoSelection), and the whole clip plays
    // instead.
    second.selStart = -1;
    second.selEnd = 1000;
    open({first, second, linked("bad", QRect(80, 0, 40, 40), 3, dir_.filePath("none.avi"))});
    click(kFirst);
    ASSERT_TRUE(shown());
    // The window rectangle (80, 60, 80, 60) is doubled to (160, 120, 160, 120).
    EXPECT_EQ(subWindow()->geometry(), QRect(160, 120, 160, 120));
    EXPECT_TRUE(waitFor([&] { return linkedCanvases() == 1; }));
    click(kSecond);  // the first graph is released before the second opens
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::VideoSelection});
    // Still a single canvas after the second click, so the two graphs never show at the same time.
    EXPECT_EQ(linkedCanvases(), 1);
    EXPECT_EQ(subWindow()->geometry(), QRect(0, 120, 160, 120));
    // The whole clip (2 s) plays, then the window closes by itself.
    EXPECT_TRUE(waitFor([&] { return !shown(); }, 8000));
    clearEvents();
    // Host (180, 20) is video (90, 10), inside the box whose file does not exist in the test
    // folder.
    click(QPoint(180, 20));
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::LinkedVideo});
    EXPECT_FALSE(shown());
}

TEST_F(SubWindowTest, ALinkedSoundShowsItsIconAndClosesWhenItEnds)
{
    const QString clip = shortClip();
    ASSERT_FALSE(clip.isEmpty());
    // No window rectangle, and the selection covers only the first 400 ms.
    ObjectSpec sound = linked("s", QRect(0, 0, 40, 40), 4, clip);
    sound.selStart = 0;
    sound.selEnd = 400;
    open({sound});
    click(kFirst);
    ASSERT_EQ(count(ManEventId::HotSpotClicked), 1);
    EXPECT_TRUE(eventsOf(ManEventId::HotSpotClicked)[0].args[4].asBoolean());  // PauseVideo
    ASSERT_TRUE(shown());
    // A 32 x 32 icon in the bottom right corner: 320 - 32 = 288 and 240 - 32 = 208.
    EXPECT_EQ(subWindow()->geometry(), QRect(288, 208, 32, 32));
    // A sound gets no video canvas.
    EXPECT_EQ(linkedCanvases(), 0);
    std::int32_t l = 0, t = 0, w = 200, h = 100;
    man_->AdjustGraphSize(&l, &t, &w, &h);
    // After resizing to 200 x 100 the icon moves to the new corner: 200 - 32 = 168 and 100 - 32 =
    // 68.
    EXPECT_EQ(subWindow()->pos(), QPoint(168, 68));
    EXPECT_TRUE(waitFor([&] { return !shown(); }, 5000));
    EXPECT_TRUE(errors().empty());
}

TEST_F(SubWindowTest, ClearingAndOtherActionsClose)
{
    ObjectSpec text = linked("text", QRect(0, 0, 40, 40), 6, QStringLiteral("Hi"));
    text.displayTime = 100000;
    // Action 1 carries a web link; action 0 is an object with no action.
    open({text, linked("web", QRect(40, 0, 40, 40), 1, QStringLiteral("http://h/")), linked("none", QRect(80, 0, 40, 40), 0, QString())});
    click(kFirst);
    ASSERT_TRUE(shown());
    // Host (180, 20) is video (90, 10), inside the object with action 0.
    click(QPoint(180, 20));  // no action: stays
    EXPECT_TRUE(shown());
    click(kSecond);  // a web link closes it
    EXPECT_FALSE(shown());
    click(kFirst);
    ASSERT_TRUE(shown());
    // ClearZmAction hides the sub-window directly, with no click needed.
    man_->ClearZmAction();
    EXPECT_FALSE(shown());
}

TEST_F(SubWindowTest, PointingAtTheSubWindowEndsTheHoverWithoutAnEvent)
{
    // The box covers most of the video; the window (80, 60, 80, 60) becomes host (160, 120, 160,
    // 120).
    ObjectSpec pic = linked("pic", QRect(10, 10, 140, 100), 5, QString(), QRect(80, 60, 80, 60));
    pic.link = writePicture(QStringLiteral("p.png"));
    pic.displayTime = 100000;
    open({pic});
    moveTo(QPoint(40, 40));
    click(QPoint(40, 40));
    ASSERT_TRUE(shown());
    ASSERT_EQ(count(ManEventId::MouseOverHotSpot), 1);
    // Host (200, 200) is video (100, 100), still inside the object's box, but the sub-window
    // covers that point, so the hover ends without a leave event and the cursor goes back to the
    // arrow.
    moveTo(QPoint(200, 200));  // over the sub-window
    EXPECT_EQ(count(ManEventId::MouseLeaveHotSpot), 0);
    EXPECT_EQ(videoBox()->cursor().shape(), Qt::ArrowCursor);
    moveTo(QPoint(40, 40));  // back onto the same object: entered again
    // Because the hover ended quietly, coming back counts as a new enter.
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 2);
}
