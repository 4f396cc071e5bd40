// Hover and clicks from real pointer events over the painted video in an offscreen host window:
// the scaled hit test, entering and leaving, the cursors, every action kind, the menus and
// handlers that change the manager from inside its events.

#include "tests/manager/ManagerTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/PopupMenus.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTimer>

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

// The video (160 x 120) is shown at 2x in the 320 x 240 host: object "box" covers shown
// pixels 40..119 on both axes.
constexpr QPoint kOnBox(60, 60);
// At the 2x scale this is video pixel (125, 100); the tests that use it place no object over that
// pixel.
constexpr QPoint kOnNothing(250, 200);

// Adds thin helpers to ManagerHost that read back the recorded events and build a program for
// launch actions.
class InputTest : public ManagerHost {
protected:
    void open(const std::vector<ObjectSpec>& objects) { openCued(objects); }
    void cue() { cueStart(); }
    // A script that creates the file named by its argument.
    QString markerScript()
    {
        // The script is written into the test's directory and made executable by its owner only,
        // so an action can start it directly by path.
        const QString script = dir_.filePath("mark.sh");
        QFile f(script);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // "$1" is quoted so a marker path containing spaces still names one file.
        f.write("#!/bin/sh\ntouch \"$1\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return script;
    }
    // Gives the first argument of each recorded event with this id, in the order raised.
    QStringList names(DispId id) const
    {
        QStringList out;
        for (const auto& e : eventsOf(id)) out << e.args.at(0).asString();
        return out;
    }
    // Gives every recorded event id in order, so a test can compare the exact sequence.
    std::vector<DispId> ids() const
    {
        std::vector<DispId> out;
        for (const auto& e : events_) out.push_back(e.id);
        return out;
    }
};

// The action defaults to 0, which the click test shows raises HotSpotClicked and no action event.
// The link defaults to empty.
ObjectSpec object(const char* name, QRect box, int action = 0, const char* link = "")
{
    ObjectSpec o;
    o.name = QString::fromLatin1(name);
    o.box = box;
    o.action = action;
    o.link = QString::fromLatin1(link);
    return o;
}

}  // namespace

// Object "box" spans video pixels 20..59 and "next" spans 60..99. Shown (160, 60) is video (80,
// 30), inside "next", so the pointer passes from one object straight to the other.
TEST_F(InputTest, EnteringAndLeavingAtTwiceTheVideoSize)
{
    open({object("box", QRect(20, 20, 40, 40), 1, "page.html"), object("next", QRect(60, 20, 40, 40), 6, "some text")});
    moveTo(kOnNothing);
    EXPECT_TRUE(events_.empty());
    moveTo(kOnBox);
    ASSERT_EQ(count(ManEventId::MouseOverHotSpot), 1);
    const auto over = eventsOf(ManEventId::MouseOverHotSpot)[0].args;
    EXPECT_EQ(over[0].asString(), "box");
    EXPECT_EQ(over[1].asString(), "desc");
    EXPECT_EQ(over[2].asInteger(), 1);
    // The link of an action-1 object is resolved against the content file's directory. The
    // action-6 text checked below comes back unchanged.
    EXPECT_EQ(over[3].asString(), dir_.filePath("page.html"));  // relative to the content file
    ASSERT_TRUE(videoBox());
    EXPECT_EQ(videoBox()->cursor().hotSpot(), QPoint(15, 14));  // the globe of web links
    moveTo(kOnBox + QPoint(4, 4));
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 1);  // the same object: nothing
    moveTo(QPoint(160, 60));                            // straight onto the next object
    EXPECT_EQ(names(ManEventId::MouseOverHotSpot), QStringList({"box", "next"}));
    EXPECT_EQ(eventsOf(ManEventId::MouseOverHotSpot)[1].args[3].asString(), "some text");
    // Moving from one object directly onto another raises a new MouseOverHotSpot but no
    // MouseLeaveHotSpot in between.
    EXPECT_EQ(count(ManEventId::MouseLeaveHotSpot), 0);
    moveTo(kOnNothing);
    EXPECT_EQ(count(ManEventId::MouseLeaveHotSpot), 1);
    // Leaving every object also puts back the arrow cursor.
    EXPECT_EQ(videoBox()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(InputTest, TheBordersOfAnObjectRoundHalvesToEven)
{
    open({object("box", QRect(20, 20, 40, 40))});
    // Shown x 37 is 18.5 in the video, which rounds to 18: outside; 39 is 19.5 -> 20: inside.
    moveTo(QPoint(37, 60));
    // Shown (37, 60) must raise nothing here, while shown (39, 60) must count as inside.
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 0);
    moveTo(QPoint(39, 60));
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 1);
}

TEST_F(InputTest, AStillPointerIsTestedAgainWhilePlaying)
{
    ObjectSpec late = object("late", QRect(20, 20, 40, 40));
    late.firstFrame = 25;  // appears after one second
    // "corner" covers video 120..149 by 90..109, away from the pointer at video (30, 30). The only
    // hover the test can see therefore comes from "late".
    open({object("corner", QRect(120, 90, 30, 20)), late});
    moveTo(kOnBox);
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 0);
    man_->MediaPlay();
    // The pointer never moves again, so this event can only come from a new hit test made as
    // frames advance. The wait is bounded at 5000 ms.
    EXPECT_TRUE(waitFor([&] { return count(ManEventId::MouseOverHotSpot) == 1; }, 5000));
    EXPECT_EQ(names(ManEventId::MouseOverHotSpot), QStringList({"late"}));
    man_->MediaPause();
}

TEST_F(InputTest, NoObjectIsFoundWhileAnotherFileIsRead)
{
    open({object("box", QRect(20, 20, 40, 40))});
    moveTo(kOnBox);
    ASSERT_EQ(count(ManEventId::MouseOverHotSpot), 1);
    const QString second = contentWithObjects({object("other", QRect(0, 0, 10, 10))}, "second.zmf");
    // The zero-delay timer fires only when the event loop runs. The test counts on that happening
    // inside openContent, so the move arrives while the second file is being read.
    QTimer::singleShot(0, &host_, [&] { moveTo(kOnBox + QPoint(1, 1)); });
    openContent(second);
    // The pointer stays over the box, yet the move made during the read ends the hover with a
    // leave instead of finding an object.
    EXPECT_EQ(count(ManEventId::MouseLeaveHotSpot), 1);
}

TEST_F(InputTest, ClicksRaiseTheirEventsAndActions)
{
    ObjectSpec jump = object("jump", QRect(0, 0, 20, 20), 7);
    jump.jumpTo = 1000;
    ObjectSpec badJump = object("badjump", QRect(20, 0, 20, 20), 7);
    badJump.jumpTo = 4001;
    ObjectSpec zmf = object("zmf", QRect(40, 0, 20, 20), 2, "next.zmf");
    zmf.selStart = 100;
    zmf.selEnd = 900;
    // At 2x each click lands at half its shown position. (130, 10) is video (65, 5) on "web", (10,
    // 10) is (5, 5) on "jump", (50, 10) is (25, 5) on "badjump", (90, 10) is (45, 5) on "zmf", and
    // (170, 10) is (85, 5) on "none".
    open({object("web", QRect(60, 0, 20, 20), 1, "http://h/page.html"), jump, badJump, zmf, object("none", QRect(80, 0, 20, 20), 0)});
    const struct {
        QPoint at;
        std::vector<DispId> events;
    } cases[] = {
        {{130, 10}, {ManEventId::HotSpotClicked, ManEventId::LinkToHTML, ManEventId::MouseUp, ManEventId::Click}},
        {{10, 10}, {ManEventId::HotSpotClicked, ManEventId::JumpToPosition, ManEventId::MouseUp, ManEventId::Click}},
        {{50, 10}, {ManEventId::HotSpotClicked, ManEventId::Error, ManEventId::MouseUp, ManEventId::Click}},
        {{90, 10}, {ManEventId::HotSpotClicked, ManEventId::LinkToZMF, ManEventId::MouseUp, ManEventId::Click}},
        {{170, 10}, {ManEventId::HotSpotClicked, ManEventId::MouseUp, ManEventId::Click}},
        {kOnNothing, {ManEventId::MouseUp, ManEventId::Click}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.x());
        clearEvents();
        click(c.at);
        std::vector<DispId> got;
        // Clicking moves the pointer and raises hover events; these are dropped so only the
        // click's own sequence is compared.
        for (DispId id : ids())
            if (id != ManEventId::MouseOverHotSpot && id != ManEventId::MouseLeaveHotSpot) got.push_back(id);
        // Each click on an object raises HotSpotClicked, then the event for its action if there is
        // one, then MouseUp and Click. Jumping to 4001 raises Error in place of JumpToPosition.
        EXPECT_EQ(got, c.events);
    }
    clearEvents();
    click({90, 10});
    const auto link = eventsOf(ManEventId::LinkToZMF).at(0).args;
    // The ZMF link is resolved against the content directory, and the selection start and end
    // follow it as the second and third arguments.
    EXPECT_EQ(link[0].asString(), dir_.filePath("next.zmf"));
    EXPECT_EQ(link[1].asLong(), 100);
    EXPECT_EQ(link[2].asLong(), 900);
    clearEvents();
    click({10, 10});
    EXPECT_EQ(eventsOf(ManEventId::JumpToPosition).at(0).args[0].asLong(), 1000);
    clearEvents();
    click({50, 10});
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::Jump});
}

TEST_F(InputTest, PressesBeforeAnythingIsOpen)
{
    setOwner();
    click(QPoint(10, 10));
    // Without an item the box sits at (0, 0) with no size; the press reaches the host only.
    clearEvents();
    // With nothing open, AdjustGraphSize gives the box the full 320 x 240, so the second press
    // lands on it and raises MouseDown ahead of MouseUp and Click.
    std::int32_t l = 0, t = 0, w = 320, h = 240;
    man_->AdjustGraphSize(&l, &t, &w, &h);
    click(QPoint(10, 10));
    ASSERT_EQ(ids(), (std::vector<DispId>{ManEventId::MouseDown, ManEventId::MouseUp, ManEventId::Click}));
    EXPECT_FALSE(events_[0].args[4].asBoolean());
}

TEST_F(InputTest, TheEffectMenuAndThePlaybackMenu)
{
    ScriptedPopupMenus menus;
    open({object("box", QRect(20, 20, 40, 40))});
    // The answer is scripted before the right-click that shows the menu.
    menus.choose(6);  // "&Red"
    click(kOnBox, Qt::RightButton);
    ASSERT_EQ(menus.shown().size(), 1u);
    const auto& effects = menus.shown()[0];
    EXPECT_EQ(effects.title, "Zelmarin Effects");
    // Of the nine effect items, only index 5 is checked.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(effects.items[std::size_t(i)].checked, i == 5) << i;
    ComPtr<zmdata::_cZmFile> content;
    man_->get_zmContent(&content);
    // The chosen item's effect is stored on the clicked object of the loaded content.
    EXPECT_EQ(content->GetObjectByIndex(1)->Effect(), zmdata::efRed);
    const auto downs = eventsOf(ManEventId::MouseDown);
    ASSERT_EQ(downs.size(), 1u);
    // The fifth MouseDown argument is true for a press that showed the effect menu. The
    // playback-menu press below gives false.
    EXPECT_TRUE(downs[0].args[4].asBoolean());
    // The menu's command ran before MouseDown: StateChanged(3, 2) and (2, 3) come first.
    EXPECT_EQ(ids().at(count(ManEventId::MouseOverHotSpot)), ManEventId::StateChanged);

    clearEvents();
    click(kOnNothing, Qt::RightButton);
    ASSERT_EQ(menus.shown().size(), 2u);
    const auto& playback = menus.shown()[1];
    EXPECT_EQ(playback.title, "Zelmarin Mangager");
    EXPECT_EQ(playback.defaultItem, 0);
    EXPECT_TRUE(playback.items[0].enabled);
    // Item enabled states are checked one by one against the item as it stands after the effect
    // change.
    EXPECT_FALSE(playback.items[1].enabled);
    EXPECT_FALSE(playback.items[2].enabled);
    EXPECT_FALSE(playback.items[4].enabled);  // effects are on: only "&Disable Effects"
    EXPECT_TRUE(playback.items[5].enabled);
    EXPECT_FALSE(playback.items[7].enabled);
    EXPECT_FALSE(eventsOf(ManEventId::MouseDown).at(0).args[4].asBoolean());

    man_->put_EnableMenu(false);
    man_->put_AllowChangeEffect(false);
    click(kOnNothing, Qt::RightButton);
    click(kOnBox, Qt::RightButton);
    // With both the menu and effect changes switched off, neither right-click shows a menu, so the
    // count stays at two.
    EXPECT_EQ(menus.shown().size(), 2u);
}

TEST_F(InputTest, AProgramStartsWithoutAShell)
{
    const QString marker = dir_.filePath("marker");
    const QString script = markerScript();
    // The action-8 link holds the program and its argument, separated by one space.
    const QByteArray line = (script + " " + marker).toUtf8();
    open({object("run", QRect(20, 20, 40, 40), 8, line.constData()), object("bad", QRect(80, 20, 40, 40), 8, "/no/such/program")});
    click(kOnBox);
    // The click does not wait for the program, so the test polls for the file the script creates.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
    // Shown (190, 60) is video (95, 30), inside "bad", whose program does not exist. The click
    // raises a single Exec error.
    click(QPoint(190, 60));
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::Exec});
}

TEST_F(InputTest, AProgramNamedByNetworkContentWaitsForConsent)
{
    ScriptedPrompts prompts;
    LoopbackHttpServer server;
    const QString marker = dir_.filePath("netmarker");
    const QString script = markerScript();
    ContentSpec contentSpec{dir_.filePath("clip.avi"), {object("run", QRect(20, 20, 40, 40), 8, (script + " " + marker).toUtf8().constData())}};
    ASSERT_TRUE(writeContent(dir_.filePath("net.zmf"), contentSpec));
    server.route("/net.zmf", LoopbackHttpServer::Reply::fromFile(dir_.filePath("net.zmf")));
    setOwner();
    // The content comes from the loopback server, while the video it names is a local file.
    openContent(server.url("/net.zmf"));
    ASSERT_TRUE(errors().empty());
    ASSERT_TRUE(frameShown());
    cue();
    prompts.answer(vbNo);
    click(kOnBox);
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Runs any pending work, so a launch that slipped through would have created the marker before
    // it is checked.
    Pump::run();
    EXPECT_FALSE(QFile::exists(marker));
    prompts.answer(vbYes);
    click(kOnBox + QPoint(2, 2));
    // A new prompt is shown on the second click, so the earlier "No" was not remembered.
    EXPECT_EQ(prompts.shown().size(), 2u);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
    EXPECT_TRUE(errors().empty());
}

TEST_F(InputTest, HandlersThatClearOrReplaceTheItemEndTheClick)
{
    open({object("web", QRect(20, 20, 40, 40), 1, "http://h/a.html")});
    onEvent_ = [&](const RaisedEvent& e) {
        // The clear is made from inside the click's own first event.
        if (e.id == ManEventId::HotSpotClicked) man_->MediaClear();
    };
    click(kOnBox);
    EXPECT_EQ(count(ManEventId::HotSpotClicked), 1);
    // With the item cleared inside the handler, the action's LinkToHTML is never raised.
    EXPECT_EQ(count(ManEventId::LinkToHTML), 0);

    // Replaced by another file inside the handler: its action is not run either.
    open({object("web", QRect(20, 20, 40, 40), 1, "http://h/a.html")});
    const QString other = contentWithObjects({object("o", QRect(20, 20, 40, 40), 1, "x")}, "other.zmf");
    onEvent_ = [&](const RaisedEvent& e) {
        if (e.id == ManEventId::HotSpotClicked) openContent(other);
    };
    click(kOnBox);
    // The replacement file's object sits at the same place, yet neither its action nor the old one
    // runs.
    EXPECT_EQ(count(ManEventId::LinkToHTML), 0);

    // Released inside the handler: the click ends without touching it.
    open({object("web", QRect(20, 20, 40, 40), 1, "http://h/a.html")});
    onEvent_ = [&](const RaisedEvent& e) {
        if (e.id == ManEventId::HotSpotClicked) {
            // The fixture disconnects first, so nothing more from the released manager reaches its
            // recorders.
            connection_.disconnect();
            man_.reset();
        }
    };
    click(kOnBox);
    // Lets queued work run after the release; the click must finish without using the manager.
    Pump::run();
    EXPECT_FALSE(man_);
}

TEST_F(InputTest, AnIndexOfAnEarlierDocumentRunsNoAction)
{
    open({object("web", QRect(20, 20, 40, 40), 1, "http://h/a.html")});
    man_->MediaPlay();
    // A file whose read succeeds but whose video name is empty: the playing item stays, the
    // document now holds other objects.
    ContentSpec spaces{QStringLiteral("   "), {object("other", QRect(20, 20, 40, 40), 8, "/bin/false")}};
    ASSERT_TRUE(writeContent(dir_.filePath("spaces.zmf"), spaces));
    openContent(dir_.filePath("spaces.zmf"));
    // The read succeeds but names no video, which yields NoVideoSource, while the playing item
    // from the first file stays.
    ASSERT_EQ(errors(), std::vector<std::int16_t>{ManError::NoVideoSource});
    clearEvents();
    click(kOnBox);
    // The click lands where the old object was, yet neither a hover nor a click is found for it.
    // The new document's program action therefore never runs either.
    EXPECT_EQ(count(ManEventId::HotSpotClicked), 0);
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 0);
    man_->MediaStop();
}

TEST_F(InputTest, AZeroSizedVideoAreaHasNoObjects)
{
    // The object covers the whole video, so only the zero-width area can explain finding nothing.
    open({object("box", QRect(0, 0, 160, 120))});
    std::int32_t l = 0, t = 0, w = 0, h = 240;
    man_->AdjustGraphSize(&l, &t, &w, &h);  // only one of the two is 0: used as it is
    EXPECT_EQ(w, 0);
    moveTo(QPoint(0, 10));
    click(QPoint(0, 10));
    EXPECT_EQ(count(ManEventId::MouseOverHotSpot), 0);
    EXPECT_EQ(count(ManEventId::HotSpotClicked), 0);
}

TEST_F(InputTest, HandlersMayReleaseTheManagerInsideAnyEvent)
{
    const DispId events[] = {ManEventId::MouseOverHotSpot, ManEventId::MouseLeaveHotSpot, ManEventId::MouseDown, ManEventId::MouseUp,
                             ManEventId::Click,            ManEventId::LinkToHTML,        ManEventId::StateChanged};
    for (DispId id : events) {
        SCOPED_TRACE(id);
        // Recreated at the start of any pass whose previous pass released the manager.
        if (!man_) {
            ASSERT_TRUE(createManager());
        }
        open({object("web", QRect(20, 20, 40, 40), 1, "http://h/a.html")});
        bool released = false;
        // The event id is captured by value for this pass; "released" is captured by reference so
        // the handler acts only once.
        onEvent_ = [&, id](const RaisedEvent& e) {
            if (e.id != id || released) return;
            released = true;
            connection_.disconnect();
            man_.reset();
        };
        // The steps run in an order that raises each listed event. Each step after the first is
        // guarded, so nothing touches the manager once a handler has released it.
        moveTo(kOnBox);
        if (man_) moveTo(kOnNothing);
        if (man_) click(kOnNothing, Qt::RightButton);
        if (man_) click(kOnBox);
        if (man_) man_->MediaPlay();
        Pump::run();
        // Deletes the objects queued with deleteLater, so the visibility check sees what actually
        // remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(released);
        EXPECT_FALSE(man_);
        // The video box left the host with its manager.
        EXPECT_FALSE(videoBox() && videoBox()->isVisible());
        // Resets the handler and the recorded events so the next pass starts clean.
        onEvent_ = nullptr;
        events_.clear();
    }
}

TEST_F(InputTest, HandlersMayOpenAnotherFileInsideAnyEvent)
{
    const QString other = contentWithObjects({object("other", QRect(100, 80, 20, 20))}, "other.zmf");
    const DispId events[] = {ManEventId::MouseOverHotSpot, ManEventId::MouseDown, ManEventId::MouseUp, ManEventId::Click,
                             ManEventId::LinkToZMF,        ManEventId::StateChanged};
    for (DispId id : events) {
        SCOPED_TRACE(id);
        // Each pass reopens the first file, whose object links to "other.zmf" through action 2.
        open({object("zmf", QRect(20, 20, 40, 40), 2, "other.zmf")});
        bool opened = false;
        onEvent_ = [&, id](const RaisedEvent& e) {
            if (e.id != id || opened) return;
            opened = true;
            openContent(other);
        };
        moveTo(kOnBox);
        click(kOnNothing, Qt::RightButton);
        // The right-click already raised MouseDown, MouseUp and Click. The left-click supplies
        // HotSpotClicked and LinkToZMF, and play supplies StateChanged, each only while no file
        // has been opened yet.
        if (!opened) click(kOnBox);
        if (!opened) man_->MediaPlay();
        Pump::run();
        EXPECT_TRUE(opened);
        QString name;
        man_->get_ZMFileName(&name);
        // The loaded content is the one opened inside the handler, whichever event it ran in, and
        // no error was raised.
        EXPECT_EQ(name, other);
        EXPECT_TRUE(errors().empty());
        onEvent_ = nullptr;
        // Stops the item before the next pass reopens the first file.
        man_->MediaStop();
    }
}
