// The media members over a real graph: ranges, play states and their events, steps, the effects
// switch, the layout of the video in its owner, and the navigation history.

#include "tests/manager/ManagerTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"

#include <QFile>

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

class MembersTest : public ManagerHost {
protected:
    void open(const QString& name = QStringLiteral("c.zmf"))
    {
        setOwner();
        openContent(contentWithObjects({}, name));
        ASSERT_TRUE(errors().empty());
        clearEvents();
    }
    std::vector<std::pair<int, int>> states() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& e : eventsOf(ManEventId::StateChanged)) out.emplace_back(e.args[0].asInteger(), e.args[1].asInteger());
        return out;
    }
    std::int32_t position()
    {
        std::int32_t p = -1;
        man_->get_Position(&p);
        return p;
    }
    void seek(std::int32_t ms) { man_->put_Position(&ms); }
    Canvas* canvas() { return videoBox() ? videoBox()->findChild<Canvas*>(QString(), Qt::FindDirectChildrenOnly) : nullptr; }
    // The video window's pixels once every frame handed to it has been shown.
    QImage shownPicture()
    {
        Pump::run();
        return canvas() ? canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    QString contentName()
    {
        QString s;
        man_->get_ZMFileName(&s);
        return s;
    }
};

using State = std::pair<int, int>;

}  // namespace

TEST_F(MembersTest, RangesOfVolumeAndBalance)
{
    open();
    const struct {
        bool volume;
        std::int16_t value;
        bool refused;
    } cases[] = {{false, -10000, false}, {false, 10000, false}, {false, 10001, true}, {false, -10001, true},
                 {true, 0, false},       {true, -10000, false}, {true, 1, true},      {true, -10001, true}};
    for (const auto& c : cases) {
        clearEvents();
        if (c.volume)
            man_->put_Volume(c.value);
        else
            man_->put_Balance(c.value);
        EXPECT_EQ(errors(), c.refused ? std::vector<std::int16_t>{ManError::InvalidValue} : std::vector<std::int16_t>{})
            << c.volume << " " << c.value;
    }
}

TEST_F(MembersTest, PlayStatesAndTheirEvents)
{
    open();
    man_->MediaPlay();
    man_->MediaPlay();
    man_->MediaPause();
    man_->MediaStop();
    man_->MediaPlay();
    const QString name = contentName();
    man_->MediaClear();
    EXPECT_EQ(states(), (std::vector<State>{{3, 1}, {1, 1}, {1, 2}, {2, 3}, {3, 1}, {1, 0}}));
    EXPECT_EQ(status(), zmNotReady);
    EXPECT_EQ(contentName(), name);  // kept by the clear
    ASSERT_TRUE(videoBox());
    for (QWidget* w : videoBox()->findChildren<QWidget*>()) EXPECT_FALSE(w->isVisible());
}

TEST_F(MembersTest, HandlersOfStateChangedSeeTheStatusBeforeTheChangeExceptAfterAClear)
{
    open();
    std::vector<std::pair<int, int>> seen;  // (newState, Status inside the handler)
    std::vector<std::int16_t> inside;       // errors raised by a position read inside
    onEvent_ = [&](const RaisedEvent& e) {
        if (e.id != ManEventId::StateChanged) return;
        seen.emplace_back(e.args[1].asInteger(), int(status()));
        const auto before = errors().size();
        std::int32_t p = -1;
        EXPECT_EQ(man_->get_Position(&p), S_OK);  // never a failure of the read itself
        inside.push_back(errors().size() > before ? errors().back() : 0);
    };
    man_->MediaPlay();
    man_->MediaPause();
    man_->MediaClear();
    onEvent_ = nullptr;
    // A play or pause raises its event before it stores the new state; a clear has already
    // released the item, so the handler finds nothing open.
    EXPECT_EQ(seen, (std::vector<State>{{1, zmStopped}, {2, zmPlaying}, {0, zmNotReady}}));
    EXPECT_EQ(inside, (std::vector<std::int16_t>{0, 0, ManError::NotReady}));
}

TEST_F(MembersTest, StepsOnAStoppedItem)
{
    open();
    const struct {
        std::int16_t type;
        std::int32_t expected;
    } steps[] = {{3, 200}, {3, 400}, {2, 200}, {2, 0}, {4, 4000}, {5, 4000}, {1, 0}};
    for (const auto& s : steps) {
        std::int16_t type = s.type;
        man_->MediaStep(&type);
        EXPECT_EQ(position(), s.expected) << s.type;
    }
    EXPECT_EQ(status(), zmStopped);
    EXPECT_TRUE(states().empty());
}

// A put while the video does not play reads back as put (the clip's frames are 40 ms long and
// its last one starts at 3960), while the frame shown is the one that holds the time.
TEST_F(MembersTest, APositionPutReadsBackAsPutUntilTheVideoPlays)
{
    open();
    const struct {
        bool paused;
        std::int32_t put, read, sameFrameAs;
    } cases[] = {
        {true, 4000, 4000, 3960}, {true, 1234, 1234, 1200}, {true, 0, 0, 0},    {false, 4000, 4000, 3960},
        {false, 1238, 1238, 1200}, {true, 5000, 4000, 3960}, {true, -20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.put);
        if (c.paused)
            man_->MediaPause();
        else
            man_->MediaStop();
        seek(c.sameFrameAs);
        const QImage frame = shownPicture();
        seek(c.put);
        EXPECT_EQ(position(), c.read);
        EXPECT_EQ(position(), c.read);  // a read moves nothing
        EXPECT_TRUE(shownPicture() == frame);
        // The value read is a position of that same frame.
        seek(position());
        EXPECT_TRUE(shownPicture() == frame);
    }
    // Playing moves on from there; a pause then reads where the video stands.
    seek(1000);
    man_->MediaPlay();
    ASSERT_TRUE(waitFor([&] { return position() > 1200; }));
    man_->MediaPause();
    // The start of the frame shown, which may lag behind the position read while playing.
    const std::int32_t paused = position();
    EXPECT_GE(paused, 1040);
    EXPECT_EQ(paused % 40, 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MembersTest, TheEffectsSwitchShowsItsChangeAtOnce)
{
    open();
    bool off = false, on = true;
    man_->put_EnableEffects(&off);
    EXPECT_EQ(states(), (std::vector<State>{{3, 2}, {2, 3}}));
    man_->MediaPause();
    clearEvents();
    man_->put_EnableEffects(&on);
    EXPECT_TRUE(states().empty());
    bool got = false;
    man_->get_EnableEffects(&got);
    EXPECT_TRUE(got);
}

// Right after an open the switch shows the frame the open decoded; the picture must be the one a
// redraw by a seek to where the video stands gives, whether the opened frame was shown already or
// still on its way to the window.
TEST_F(MembersTest, AnEffectsSwitchRightAfterAnOpenShowsWhatASeekShows)
{
    setOwner();
    const QString content = contentWithObjects({{QStringLiteral("box"), QRect(20, 20, 40, 40)}});
    const struct {
        const char* name;
        bool waitForFrame;
        bool paused;
        std::vector<bool> switches;
    } cases[] = {
        {"off", true, false, {false}},
        {"off before the frame is shown", false, false, {false}},
        {"off, on", true, false, {false, true}},
        {"off, on, off", false, false, {false, true, false}},
        {"on as opened", true, false, {true}},
        {"off while paused", true, true, {false}},
    };
    for (const auto& c : cases) {
        openContent(content);
        ASSERT_TRUE(errors().empty()) << c.name;
        if (c.waitForFrame) {
            ASSERT_TRUE(frameShown()) << c.name;
        }
        if (c.paused) man_->MediaPause();
        clearEvents();
        const std::uint64_t serial = shownPicture().isNull() ? 0 : canvas()->frameSerial();
        for (bool v : c.switches) {
            bool value = v;
            man_->put_EnableEffects(&value);
        }
        const QImage switched = shownPicture();
        if (c.waitForFrame && c.switches == std::vector<bool>{false}) {
            // The opened frame had nothing painted and has nothing to paint: it stays, not decoded
            // again, and answers hit tests at the box all the same.
            EXPECT_EQ(canvas()->frameSerial(), serial) << c.name;
            ComPtr<IZelFilGraph> graph;
            man_->get_mZmFilGraph(&graph);
            std::int32_t hit = 0;
            ASSERT_TRUE(graph) << c.name;
            graph->HitTest(30, 30, &hit);
            EXPECT_EQ(hit, 1) << c.name;
        }
        const State pauseStop[] = {{3, 2}, {2, 3}};
        std::vector<State> expected;
        for (std::size_t i = 0; !c.paused && i < c.switches.size(); ++i) expected.insert(expected.end(), std::begin(pauseStop), std::end(pauseStop));
        EXPECT_EQ(states(), expected) << c.name;

        std::int32_t p = position();
        EXPECT_EQ(p, 0) << c.name;
        man_->MediaPause();
        man_->put_Position(&p);
        const QImage sought = shownPicture();
        ASSERT_FALSE(sought.isNull()) << c.name;
        EXPECT_TRUE(switched == sought) << c.name;
        // The box is painted on the first frame: with the effects on the picture is not the bare frame.
        bool off = false;
        man_->put_EnableEffects(&off);
        EXPECT_EQ(switched == shownPicture(), !c.switches.back()) << c.name;
        bool on = true;
        man_->put_EnableEffects(&on);  // the next open paints its frame
        man_->MediaClear();
    }
}

TEST_F(MembersTest, TheVideoTakesTheRectangleItIsGiven)
{
    setOwner();
    std::int32_t l = 0, t = 0, w = 0, h = 0;
    man_->AdjustGraphSize(&l, &t, &w, &h);  // before anything is open: the box is placed
    EXPECT_EQ(QRect(l, t, w, h), QRect(0, 0, 320, 240));
    ASSERT_TRUE(videoBox());
    EXPECT_EQ(videoBox()->geometry(), QRect(0, 0, 320, 240));
    openContent(contentWithObjects({}));
    l = 40, t = 30, w = 160, h = 120;
    man_->AdjustGraphSize(&l, &t, &w, &h);
    EXPECT_EQ(QRect(l, t, w, h), QRect(40, 30, 160, 120));
    EXPECT_EQ(videoBox()->geometry(), QRect(40, 30, 160, 120));
    auto graph = ComPtr<IZelFilGraph>();
    man_->get_mZmFilGraph(&graph);
    std::int32_t vw = 0, vh = 0;
    graph.query<IVideoWindow>()->get_Width(&vw);
    graph.query<IVideoWindow>()->get_Height(&vh);
    EXPECT_EQ(QSize(vw, vh), QSize(160, 120));
    EXPECT_TRUE(errors().empty());
}

TEST_F(MembersTest, BackAndForwardReturnToWhereTheItemWasLeft)
{
    open(QStringLiteral("a.zmf"));
    bool can = true;
    man_->get_CanBackPlay(&can);
    EXPECT_FALSE(can);
    man_->MediaPause();
    seek(1000);
    const QString b = contentWithObjects({}, QStringLiteral("b.ZMF"));
    openContent(b);
    man_->get_CanBackPlay(&can);
    EXPECT_TRUE(can);
    man_->get_CanForwardPlay(&can);
    EXPECT_FALSE(can);
    clearEvents();
    man_->BackPlay();
    EXPECT_EQ(contentName(), dir_.filePath("a.zmf"));
    EXPECT_EQ(position(), 1000);
    EXPECT_EQ(status(), zmPaused);
    man_->get_CanForwardPlay(&can);
    EXPECT_TRUE(can);
    man_->ForwardPlay();  // "b.ZMF" is content too, whatever the case of its extension
    EXPECT_EQ(contentName(), b);
    EXPECT_EQ(status(), zmStopped);

    // A plain video entry is reopened as a plain video.
    openVideo(dir_.filePath("clip.avi"));
    openContent(b);
    man_->BackPlay();
    QString video;
    man_->get_VideoFileName(&video);
    EXPECT_EQ(video, dir_.filePath("clip.avi"));
}

TEST_F(MembersTest, TheHistoryKeepsTheNameTheHostGave)
{
    LoopbackHttpServer server;
    contentWithObjects({}, QStringLiteral("web.zmf"));
    ContentSpec contentSpec{dir_.filePath("clip.avi")};
    ASSERT_TRUE(writeContent(dir_.filePath("web.zmf"), contentSpec));
    server.route("/web.zmf", LoopbackHttpServer::Reply::fromFile(dir_.filePath("web.zmf")));
    setOwner();
    openContent(server.url("/web.zmf"));
    openContent(contentWithObjects({}));
    man_->BackPlay();
    // Opened again from the web, not from the downloaded copy.
    EXPECT_EQ(server.requests("/web.zmf"), 2);
    EXPECT_EQ(status(), zmStopped);

    // Without navigation nothing is recorded.
    man_->put_AllowNavigation(false);
    bool can = false;
    man_->get_CanForwardPlay(&can);
    EXPECT_TRUE(can);  // what was recorded stays
}
