// The control with the real playback manager: a host embeds it from page parameters, it opens a
// generated content file, plays it, and relays hover, click and link events from real pointer input.

#include "control/ZelmarinView.h"
#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PopupMenus.h"
#include "platform/ui/PropertyBagMemory.h"
#include "platform/ui/PropertyBagPage.h"
#include "platform/ui/WindowHandles.h"
#include "tests/control/ControlMedia.h"
#include "tests/control/HostFixture.h"
#include "tests/support/TestNeeds.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace zm;
using namespace zmtest;
namespace E = ZelmarinEvent;

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

constexpr int kWidth = 160, kHeight = 120, kFrames = 100;

class PlayTest : public HostFixture {
protected:
    void SetUp() override
    {
        if (!ClassRegistry::find(QString::fromLatin1(manager::ProgID_ZelmarinMan))) ZM_MISSING() << "the manager library is not built";
        const QString clip = controlClip(kWidth, kHeight, kFrames);
        if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
        ContentSpec contentSpec;
        contentSpec.objects = {{QStringLiteral("door"), QRect(20, 20, 40, 40), actLinkToHTML, QStringLiteral("http://example.org/door.html"),
                         QStringLiteral("The front door")}};
        ASSERT_FALSE(contentBeside(dir.path(), clip, QStringLiteral("c.zmf"), contentSpec).isEmpty());
        site->setHostingObject(ComPtr<IDispatch>(page.document.get()));
        site->setNavigator([this](const QString& target, const QString&, const QString&) {
            navigated << target;
            return S_OK;
        });
        // The parameters a page writes, with a name relative to the page.
        PropertyBagPage bag(PropertyBagPage::Parameters{{"FileName", "c.zmf"}, {"VideoWindowMode", "1"}, {"ShowControls", "-1"},
                                                        {"ShowDescription", "-1"}, {"ShowIndicator", "-1"}, {"ShowTracker", "-1"},
                                                        {"ShowPositionControls", "-1"}});
        embed(&bag, 320, 300);
    }
    void TearDown() override
    {
        release();
        Pump::run();
    }

    // A point of a hotspot (video pixels) as a point of the host window.
    QPoint hostPoint(QPoint video)
    {
        QWidget* pane = view()->picVideo;
        const QPoint inPane(video.x() * pane->width() / kWidth, video.y() * pane->height() / kHeight);
        return pane->mapTo(&host, inPane);
    }
    void moveTo(QPoint p)
    {
        QTest::mouseMove(host.windowHandle(), p);
        Pump::run();
    }
    void click(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(host.windowHandle(), button, Qt::NoModifier, p);
        Pump::run();
        QTest::mouseRelease(host.windowHandle(), button, Qt::NoModifier, p);
        Pump::run();
    }
    std::int32_t position() { return get("MediaPosition").asLong(); }

    QTemporaryDir dir;
    PageDocument page{QStringLiteral("HTMLDocument"), QStringLiteral("file://") + dir.filePath(QStringLiteral("page.html"))};
    QStringList navigated;
};

TEST_F(PlayTest, OpensFromPageParametersAndPlays)
{
    EXPECT_EQ(eventCount(E::OpenComplete), 1);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(get("FileName").asString(), dir.filePath(QStringLiteral("c.zmf")));
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    EXPECT_EQ(get("SelectionEnd").asLong(), 4000);
    EXPECT_EQ(get("VideoOriginalWidth").asLong(), kWidth);
    EXPECT_EQ(view()->sldTracker->maximum(), 4000);
    EXPECT_TRUE(view()->positionButtons[0]->isEnabled());
    call("MediaRun");
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
    EXPECT_TRUE(waitFor([&] { return position() > 200; }));
    EXPECT_TRUE(waitFor([&] { return view()->sldTracker->value() > 200; }));  // the watchdog moves the tracker
}

TEST_F(PlayTest, HoverAndClickFromRealPointerEvents)
{
    call("MediaRun");
    ASSERT_TRUE(waitFor([&] { return position() > 100; }));
    moveTo(hostPoint(QPoint(5, 100)));
    moveTo(hostPoint(QPoint(40, 40)));
    ASSERT_TRUE(waitFor([&] { return eventCount(E::MouseOverHotSpot) > 0; }));
    const Args over = eventArgs(E::MouseOverHotSpot).back();
    EXPECT_EQ(over[0].asString(), QStringLiteral("door"));
    EXPECT_EQ(over[2].asLong(), actLinkToHTML);
    EXPECT_EQ(view()->txtDescription->text(), QStringLiteral("The front door"));
    EXPECT_EQ(page.status(), QStringLiteral("http://example.org/door.html"));

    click(hostPoint(QPoint(40, 40)));
    ASSERT_TRUE(waitFor([&] { return eventCount(E::LinkToHTML) > 0; }));
    EXPECT_EQ(eventArgs(E::HotSpotClicked).back()[0].asString(), QStringLiteral("door"));
    EXPECT_EQ(eventArgs(E::LinkToHTML).back()[0].asString(), QStringLiteral("http://example.org/door.html"));
    EXPECT_EQ(navigated, QStringList({"http://example.org/door.html"}));

    // Leaving the hotspots empties the description box and the status line.
    moveTo(hostPoint(QPoint(80, 100)));
    ASSERT_TRUE(waitFor([&] { return eventCount(E::MouseLeaveHotSpot) > 0; }));
    EXPECT_EQ(view()->txtDescription->text(), QString());
    EXPECT_EQ(page.status(), QString());
}

// A name put at run time, without AutoStart: the first frame is painted as the effects setting
// says and answers the pointer at once, before anything plays.
TEST_F(PlayTest, TheFirstFrameOfAnOpenIsPaintedAndLive)
{
    const QPoint inside(40, 40), outside(120, 100);
    QImage shown[2];  // effects off, on
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects);
        put("EnableHotSpotEffects", Variant(effects));
        moveTo(hostPoint(QPoint(5, 100)));
        clearLog();
        navigated.clear();
        put("FileName", Variant(dir.filePath(QStringLiteral("c.zmf"))));
        ASSERT_EQ(eventCount(E::OpenComplete), 1);
        EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
        EXPECT_TRUE(view()->lampIsRed());
        Pump::run();
        shown[effects] = WindowHandles::frameOf(WindowHandles::registerWidget(view()->picVideo));
        ASSERT_FALSE(shown[effects].isNull());

        moveTo(hostPoint(inside));
        ASSERT_EQ(eventCount(E::MouseOverHotSpot), 1);
        EXPECT_EQ(eventArgs(E::MouseOverHotSpot)[0][0].asString(), QStringLiteral("door"));
        EXPECT_EQ(view()->txtDescription->text(), QStringLiteral("The front door"));
        EXPECT_EQ(page.status(), QStringLiteral("http://example.org/door.html"));
        click(hostPoint(inside));
        EXPECT_EQ(eventCount(E::HotSpotClicked), 1);
        EXPECT_EQ(navigated, QStringList({"http://example.org/door.html"}));
        EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    }
    // The negative effect inverts the hotspot's pixels and leaves the others.
    QWidget* pane = view()->picVideo;
    const auto at = [&](int effects, QPoint video) {
        return QColor(shown[effects].pixel(video.x() * pane->width() / kWidth, video.y() * pane->height() / kHeight));
    };
    const QColor plain = at(0, inside), painted = at(1, inside);
    EXPECT_EQ(painted, QColor(255 - plain.red(), 255 - plain.green(), 255 - plain.blue()));
    EXPECT_EQ(at(1, outside), at(0, outside));
}

TEST_F(PlayTest, ContextMenuFromARightClickWhilePlaying)
{
    call("MediaRun");
    ASSERT_TRUE(waitFor([&] { return position() > 100; }));
    ScriptedPopupMenus menus;
    menus.choose(2);  // Stop
    click(hostPoint(QPoint(80, 100)), Qt::RightButton);
    ASSERT_TRUE(waitFor([&] { return !menus.shown().empty(); }));
    QString enabled;
    for (const PopupMenuItem& item : menus.shown().back().items)
        enabled += item.separator ? QLatin1Char('-') : item.enabled ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(enabled, QStringLiteral("011-10-000-11"));
    EXPECT_EQ(menus.shown().back().defaultItem, 1);
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    EXPECT_LE(position(), 80);  // rewound (the seek is made while the video still plays)
}

TEST_F(PlayTest, WatchdogLoopsAndRewindsTheSelection)
{
    put("SelectionStart", Variant(400));
    put("SelectionEnd", Variant(1200));
    put("LoopPlay", Variant(true));
    call("MediaRun");
    ASSERT_TRUE(waitFor([&] { return position() >= 1000; }));
    ASSERT_TRUE(waitFor([&] { return position() < 1000; }));  // back to the start, still playing
    EXPECT_GE(position(), 400);
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
    put("LoopPlay", Variant(false));
    clearLog();
    ASSERT_TRUE(waitFor([&] { return get("MediaState").asLong() == zmocx_stopped; }));
    // Rewound to the start (the seek is made while the video still plays, so a frame may pass).
    EXPECT_GE(position(), 400);
    EXPECT_LE(position(), 480);
    EXPECT_FALSE(view()->timer->isActive());
    EXPECT_EQ(eventArgs(E::StateChanged).back()[1].asLong(), zmocx_stopped);
}

// A linked picture over the video, reached by the pointer from the video: a double click on it
// closes it, and while the video plays a pointer resting on it raises nothing.
TEST_F(PlayTest, ThePointerOverALinkedPictureIsNoLongerOverTheVideo)
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString picturePath = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(picture.save(picturePath, "PNG"));
    ContentSpec contentSpec;
    contentSpec.objects = {{QStringLiteral("pic"), QRect(10, 10, 140, 100), actLinkToImg, picturePath}};
    contentSpec.objects[0].window = QRect(80, 60, 60, 40);
    contentSpec.objects[0].displayTime = 100000;
    ASSERT_FALSE(contentBeside(dir.path(), controlClip(kWidth, kHeight, kFrames), QStringLiteral("pic.zmf"), contentSpec).isEmpty());
    put("FileName", Variant(dir.filePath(QStringLiteral("pic.zmf"))));
    ASSERT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    const auto subWindow = [&]() -> QWidget* {
        for (QWidget* w : host.findChildren<QWidget*>())
            if (QLatin1String(w->metaObject()->className()).endsWith(QLatin1String("SubWindowBox"))) return w;
        return nullptr;
    };
    const auto shown = [&] { return subWindow() && subWindow()->isVisible(); };
    // From the video onto the picture, one pixel at a time.
    const auto ontoPicture = [&] {
        const QPoint target = subWindow()->mapTo(&host, QPoint(6, 6));
        for (QPoint p = target - QPoint(8, 8); p != target; p += QPoint(1, 1)) moveTo(p);
        moveTo(target);
        return target;
    };
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        if (playing) call("MediaRun");
        moveTo(hostPoint(QPoint(30, 30)));
        click(hostPoint(QPoint(30, 30)));
        ASSERT_TRUE(shown());
        const QPoint onPicture = ontoPicture();
        clearLog();
        if (playing) {
            // Several hover ticks pass over the resting pointer.
            waitFor([] { return false; }, 1000);
            EXPECT_EQ(eventCount(E::MouseOverHotSpot), 0);
        }
        QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, Qt::NoModifier, onPicture);
        Pump::run();
        EXPECT_FALSE(shown());
        EXPECT_EQ(eventCount(E::HotSpotClicked), 0);
    }
}

// Paused, the end button puts the selection's end, which reads back as put: the watchdog's
// end-of-selection rule acts on it.
TEST_F(PlayTest, TheEndButtonWhilePausedReachesTheEndOfTheSelection)
{
    const struct {
        bool loop;
        int state;
    } cases[] = {{false, zmocx_stopped}, {true, zmocx_paused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop);
        put("LoopPlay", Variant(c.loop));
        call("MediaRun");
        ASSERT_TRUE(waitFor([&] { return position() > 100; }));
        call("MediaPause");
        view()->positionButtons[3]->trigger();  // "end"
        // Rewound and stopped, or back at the start and still paused.
        EXPECT_TRUE(waitFor([&] { return position() == 0; }));
        EXPECT_EQ(get("MediaState").asLong(), c.state);
        call("MediaStop");
    }
}

TEST_F(PlayTest, EveryClickOnRunAfterTheEndAndTheRewindPlays)
{
    // The clip plays to its end, the watchdog rewinds it (AutoRewind), and one click on the
    // panel's Run plays it again from the start, round after round: the position passes through
    // the first half of the clip with its frames shown while the control stays running (a graph
    // that kept its time of before the rewind rushed to the end unseen, or played on frozen).
    QToolButton* run = view()->tlbMediaCtrl->buttons()[0];
    QTest::mouseClick(run, Qt::LeftButton);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitFor([&] { return get("MediaState").asLong() == zmocx_stopped; }, 15000));
        EXPECT_LE(position(), 80);
        EXPECT_EQ(control::ZelmarinView::keyOf(view()->mediaButtons[0]), QStringLiteral("run"));
        const Canvas* canvas = view()->picVideo->findChild<Canvas*>();
        ASSERT_TRUE(canvas);
        const std::uint64_t framesBefore = canvas->frameSerial();
        QTest::mouseClick(run, Qt::LeftButton);
        EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
        std::int32_t seen = -1;
        waitFor([&] {
            seen = position();
            return seen > 400 || get("MediaState").asLong() != zmocx_running;
        }, 15000);
        EXPECT_GT(seen, 400);
        EXPECT_LT(seen, 2000);
        EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
        EXPECT_GE(canvas->frameSerial() - framesBefore, 5u);  // the frames were shown, not passed over
    }
}

TEST_F(PlayTest, RestoringStateSavedWhilePlayingLoadsQuietly)
{
    // A bag saved while playing carries the state of that moment; the restore opens the item anew:
    // no error, no history entry for an item that was never shown in this control.
    call("MediaRun");
    ASSERT_TRUE(waitFor([&] { return position() > 100; }));
    PropertyBagMemory saved;
    ASSERT_EQ(site->control().query<IPersistPropertyBag>()->Save(saved), S_OK);
    EXPECT_EQ(saved.read(QStringLiteral("MediaState"), Variant()).asLong(), zmocx_running);
    release();
    Pump::run();
    clearLog();
    embed(&saved, 320, 300);
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join('\n').toStdString();
    EXPECT_EQ(eventCount(E::OpenComplete), 1);
    EXPECT_EQ(eventCount(E::StateChanged), 0);
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    EXPECT_FALSE(get("CanBackPlay").asBoolean());
}

}  // namespace
