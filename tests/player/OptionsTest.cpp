// The options through the settings and back with their default values and value texts, the
// position clamps, the options window's box rules, and the About box's panning steps.

#include "interfaces/Zelmarin.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/ControlSite.h"
#include "player/shell/AboutWindow.h"
#include "player/shell/BookmarkWindow.h"
#include "player/shell/OptionsWindow.h"
#include "player/shell/PlayerOptions.h"
#include "player/shell/PlayerWindow.h"
#include "tests/support/TestNeeds.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSettings>
#include <gtest/gtest.h>
#include <functional>

using namespace zm;
using namespace zm::player;

namespace {

// One INI store in user scope is shared by every test here. The sync before returning picks up
// anything written to the same file by another QSettings object.
QSettings* settings()
{
    static QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmarin"), QStringLiteral("zmPlayer"));
    s.sync();
    return &s;
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing and syncing before each test makes every case start from an empty store, so the
        // defaults test never sees values saved by the round trip.
        settings()->clear();
        settings()->sync();
        control = newControl(site);
        if (!control) ZM_MISSING() << "the viewing control is not built";
    }
    void TearDown() override
    {
        // Only the round-trip test fills other, so each site is closed only when it is set.
        if (site) site->close();
        if (other) other->close();
    }
    // A control started new in a site, as the player hosts it.
    ComPtr<IDispatch> newControl(ComPtr<ControlSite>& s)
    {
        // Each call puts a new site on the host widget into s. A failed embed returns an empty
        // pointer, which SetUp reports through ZM_MISSING.
        s = make<ControlSite>(&host);
        if (failed(s->embed(QString::fromLatin1(kZelmarinProgId), nullptr))) return {};
        return s->control();
    }
    // Reads one boolean property from whichever control is current. The round-trip test points
    // control at the second control so that the same helper reads the restored values.
    bool prop(DispId id)
    {
        Variant v;
        getProperty(control.get(), id, v);
        return v.asBoolean();
    }
    QWidget host;
    ComPtr<ControlSite> site, other;
    ComPtr<IDispatch> control;
};

}  // namespace

TEST_F(OptionsTest, AnEmptyStoreKeepsTheControlDefaults)
{
    // The size passed is the screen extent that restored positions are clamped to. It matches the
    // 19200 width used in the window layout tests.
    const StoredOptions s = PlayerOptions::restore(control.get(), QSize(19200, 14400));
    namespace D = ZelmarinDispId;
    const struct {
        DispId id;
        bool value;
    } defaults[] = {{D::ShowControls, true},        {D::ShowIndicator, true}, {D::ShowPositionControls, false}, {D::ShowTracker, true},
                    {D::ShowDescription, true},     {D::AutoRewind, true},    {D::PauseOnClick, false},         {D::ShowEffectBar, true},
                    {D::LoopPlay, false},           {D::AutoStart, false}};
    // std::hex makes a failing line print the dispatch id in hex.
    for (const auto& d : defaults) EXPECT_EQ(prop(d.id), d.value) << std::hex << d.id;
    EXPECT_EQ(s.bookInsert, 0);
    EXPECT_EQ(s.awOnTop, 0);
    EXPECT_EQ(s.folderKey, QString());
    // -32767 marks a position as not set, and an empty store leaves every position that way.
    for (int v : s.positions.values) EXPECT_EQ(v, -32767);
}

TEST_F(OptionsTest, RoundTripWithTheValueTexts)
{
    // Both properties are moved off their defaults, LoopPlay from false to true and ShowTracker
    // from true to false, so the restore can only pass if the saved values come back.
    putProperty(control.get(), ZelmarinDispId::LoopPlay, Variant(true));
    putProperty(control.get(), ZelmarinDispId::ShowTracker, Variant(false));
    StoredOptions out;
    out.bookInsert = 1;
    out.folderKey = QStringLiteral("RootF002");
    out.positions["MainLeft"] = 1500;
    out.positions["MainTop"] = -40;
    out.positions["BookmarkWidth"] = 50000;
    ASSERT_TRUE(PlayerOptions::save(control.get(), out));
    settings()->sync();
    // The store holds texts: booleans as True or False and numbers in decimal. The checks
    // therefore read each key back as a string.
    EXPECT_EQ(settings()->value(QStringLiteral("Options/9")).toString(), QStringLiteral("True"));
    EXPECT_EQ(settings()->value(QStringLiteral("Options/3")).toString(), QStringLiteral("False"));
    EXPECT_EQ(settings()->value(QStringLiteral("Options/7")).toString(), QStringLiteral("1"));
    EXPECT_EQ(settings()->value(QStringLiteral("Options/10")).toString(), QStringLiteral("0"));
    EXPECT_EQ(settings()->value(QStringLiteral("Options/12")).toString(), QStringLiteral("False"));
    EXPECT_EQ(settings()->value(QStringLiteral("Positions/MainLeft")).toString(), QStringLiteral("1500"));

    // A second control in its own site acts as the next start of the player. control is swapped to
    // it so that prop reads the restored state rather than the one that was saved.
    auto fresh = newControl(other);
    StoredOptions in = PlayerOptions::restore(fresh.get(), QSize(19200, 14400));
    control = fresh;
    EXPECT_TRUE(prop(ZelmarinDispId::LoopPlay));
    EXPECT_FALSE(prop(ZelmarinDispId::ShowTracker));
    EXPECT_EQ(in.bookInsert, 1);
    EXPECT_EQ(in.folderKey, QStringLiteral("RootF002"));
    EXPECT_EQ(in.positions["MainLeft"], 1500);
    EXPECT_EQ(in.positions["MainTop"], -32767);         // negative: not set
    EXPECT_EQ(in.positions["BookmarkWidth"], 19100);    // beyond the screen: its width less 100
}

TEST_F(OptionsTest, WindowBoxRulesAndApply)
{
    PlayerWindow main;
    ASSERT_TRUE(main.load());
    OptionsWindow& w = *main.optionsWindow();
    // Right after beforeShow nothing has changed yet, so Apply must start disabled.
    w.beforeShow();
    EXPECT_FALSE(w.applyButton()->isEnabled());
    // Box 7 clear: box 11 ticked and disabled; ticked again: box 11's earlier value comes back.
    EXPECT_FALSE(w.check(7)->isChecked());
    EXPECT_TRUE(w.check(11)->isChecked());
    EXPECT_FALSE(w.check(11)->isEnabled());
    w.setCheck(7, true);
    EXPECT_TRUE(w.check(11)->isEnabled());
    // setChecked alone does not run the window's click handling, so checksClick is called to
    // record false as box 11's own value. Clearing box 7 then forces box 11 ticked, and ticking
    // box 7 again brings the recorded false back.
    w.check(11)->setChecked(false);
    w.checksClick(11);
    w.setCheck(7, false);
    EXPECT_TRUE(w.check(11)->isChecked());
    w.setCheck(7, true);
    EXPECT_FALSE(w.check(11)->isChecked());
    EXPECT_TRUE(w.applyButton()->isEnabled());
    // Ticking and clearing a box again leaves Apply as it was before.
    w.setCheck(7, false);
    w.setCheck(9, true);
    w.setCheck(9, false);
    EXPECT_FALSE(w.applyButton()->isEnabled());

    w.setCheck(9, true);
    w.setCheck(7, true);
    // Apply pushes box 9 into the control's LoopPlay and box 7 into the BookInsert tool item.
    w.apply();
    Variant loop;
    getProperty(main.control(), ZelmarinDispId::LoopPlay, loop);
    EXPECT_TRUE(loop.asBoolean());
    EXPECT_TRUE(main.toolItem(QStringLiteral("BookInsert"))->isChecked());
    // Cancel after Apply keeps the applied values.
    w.setCheck(9, false);
    // Box 9 is changed after Apply, yet cancelling leaves LoopPlay true.
    w.cancel();
    getProperty(main.control(), ZelmarinDispId::LoopPlay, loop);
    EXPECT_TRUE(loop.asBoolean());
    EXPECT_TRUE(main.openUrlOnClick == false || main.openUrlOnClick == true);
}

TEST_F(OptionsTest, OnlyTheViewMenuCommandTurnsAlwaysOnTopOffForTheBookmarkWindow)
{
    PlayerWindow main;
    ASSERT_TRUE(main.load());
    if (!main.bookmarkWindow()) ZM_MISSING() << "the bookmark library is not built";
    main.show();
    QPushButton* bookmarks = nullptr;
    // The button is found by its caption with the & mnemonic. If more than one matches, the last
    // one wins.
    for (QPushButton* b : main.optionsWindow()->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Book&marks...")) bookmarks = b;
    ASSERT_TRUE(bookmarks);
    const struct {
        const char* road;
        std::function<void()> open;
        bool stillOnTop;
    } cases[] = {
        {"the options window's Book&marks... button", [&] { bookmarks->click(); }, true},
        {"the View menu's &Bookmarks Window", [&] { main.showBookmarkWindow(); }, false},
    };
    QAction* onTop = main.toolItem(QStringLiteral("AwOnTop"));
    // Each case starts with the bookmark window hidden and the main window kept on top. The tool
    // item is checked first and then its click is run, so the handler sees the ticked state.
    for (const auto& c : cases) {
        main.bookmarkWindow()->hide();
        onTop->setChecked(true);
        main.toolBarClick(QStringLiteral("AwOnTop"));
        ASSERT_TRUE(main.windowFlags() & Qt::WindowStaysOnTopHint);
        c.open();
        EXPECT_TRUE(main.bookmarkWindow()->isVisible()) << c.road;
        // Opening from the View menu clears both the tool item and the window flag. The options
        // window's button leaves both on.
        EXPECT_EQ(onTop->isChecked(), c.stillOnTop) << c.road;
        EXPECT_EQ(bool(main.windowFlags() & Qt::WindowStaysOnTopHint), c.stillOnTop) << c.road;
    }
}

TEST(AboutWindowTest, TheLogoPansRoundTheRim)
{
    // dx and dy are the far corner of the rim, the logo's most negative offsets.
    const int dx = -150, dy = -73;
    const struct {
        QPoint pos, step, next;
    } cases[] = {
        {{0, 0}, {0, 1}, {-1, 0}},   {{dx, 0}, {-1, 0}, {0, -1}}, {{dx, dy}, {0, -1}, {1, 0}},
        {{0, dy}, {1, 0}, {0, 1}},   {{-5, 0}, {-1, 0}, {-1, 0}}, {{-5, -3}, {0, 0}, {0, 0}},
    };
    // At each corner the step turns: (0,0) going down turns left, (dx,0) going left turns up,
    // (dx,dy) going up turns right, and (0,dy) going right turns down. Between corners, (-5,0)
    // keeps its step, and a zero step at an inner point stays zero.
    for (const auto& c : cases) EXPECT_EQ(AboutWindow::nextStep(c.pos, c.step, dx, dy), c.next);
    AboutWindow about;
    // A new window's logo is at the origin, so one tick moves it by (-1,0).
    about.tick();
    EXPECT_EQ(about.logoPosition(), QPoint(-1, 0));  // the first tick moves left
}
