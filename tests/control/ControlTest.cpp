// The viewing control's own logic over a stand-in manager: properties and their checks, error
// reports, persistence, playback states, the event relay, the history, the panel and the menu.

#include "control/Zelmarin.h"
#include "control/ZelmarinView.h"
#include "platform/ui/PropertyBagMemory.h"
#include "platform/ui/PropertyBagPage.h"
#include "platform/ui/PopupMenus.h"
#include "platform/ui/PropertyBagSettings.h"
#include "platform/ui/WindowHandles.h"
#include "tests/control/FakeManager.h"
#include "tests/control/HostFixture.h"
#include "tests/control/PanelCheck.h"
#include "tests/widgets/ControlTestSupport.h"

#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

using namespace zm;
using namespace zmtest;
namespace E = ZelmarinEvent;
namespace ME = zm::manager::ManEventId;

namespace {

// The source text on the control's own error prompts and Error events. Errors relayed from the
// manager carry the manager's source instead, as OpenFailuresAndResolution and
// ManagerErrorRaisesBeforeItsBox show.
const QString kSource = QStringLiteral("Zelmarin Control");

// The expected prompt text for one of the control's own error codes, in the "message|source" form
// the fixture records. For example, box(2001) is the 2001 message, a bar, then kSource.
QString box(int code) { return control::Zelmarin::errorMessage(std::int16_t(code)) + QLatin1Char('|') + kSource; }

// Fixture for driving the control against the fake manager. Embedding, property puts and gets, the
// event log and the prompt record come from HostFixture.
class ControlTest : public HostFixture {
protected:
    // The fake manager the control created most recently. The expectation fails when the control
    // holds none, as after MediaClear, where last() is null.
    FakeManager& man()
    {
        EXPECT_TRUE(FakeManager::last());
        return *FakeManager::last();
    }
    // Opens `name` at run time and clears the logs.
    void open(const QString& name)
    {
        // Putting FileName runs the control's whole open path. The logs are cleared only after it,
        // so a test sees just what it does next.
        put("FileName", Variant(name));
        man().log.clear();
        clearLog();
    }
    // Kept as a member so the FakeManager registration spans the whole test, from embedding to
    // teardown.
    FakeManager::Registration registration;
};

// ---- dispatch --------------------------------------------------------------------------------

TEST(ZelmarinDispatch, MembersInInterfaceOrderWithTheirIdentifiers)
{
    using K = InvokeKind;
    namespace D = ZelmarinDispId;
    // One-letter aliases keep each getter and its setter on one row.
    const K G = K::PropertyGet, P = K::PropertyPut, M = K::Method;
    // The list is compared entry by entry, so its order is part of the check. PauseOnClick sits
    // between the MediaPosition get and put. DescriptionFont's setter is a put-by-reference, not a
    // plain put. hwnd has only a getter.
    expectMembers(control::Zelmarin::dispatchTable(), {
        {D::AllowChangeEffect, "AllowChangeEffect", G}, {D::AllowChangeEffect, "AllowChangeEffect", P},
        {D::AutoLoadHTML, "AutoLoadHTML", G}, {D::AutoLoadHTML, "AutoLoadHTML", P},
        {D::AutoRewind, "AutoRewind", G}, {D::AutoRewind, "AutoRewind", P},
        {D::AutoStart, "AutoStart", G}, {D::AutoStart, "AutoStart", P},
        {D::Balance, "Balance", G}, {D::Balance, "Balance", P},
        {D::CanBackPlay, "CanBackPlay", G}, {D::CanForwardPlay, "CanForwardPlay", G},
        {D::ControlPanelWidth, "ControlPanelWidth", G}, {D::ControlPanelWidth, "ControlPanelWidth", P},
        {D::DescriptionBackColor, "DescriptionBackColor", G}, {D::DescriptionBackColor, "DescriptionBackColor", P},
        {D::DescriptionFont, "DescriptionFont", G}, {D::DescriptionFont, "DescriptionFont", K::PropertyPutRef},
        {D::DescriptionForeColor, "DescriptionForeColor", G}, {D::DescriptionForeColor, "DescriptionForeColor", P},
        {D::EnableContextMenu, "EnableContextMenu", G}, {D::EnableContextMenu, "EnableContextMenu", P},
        {D::EnableHotSpotEffects, "EnableHotSpotEffects", G}, {D::EnableHotSpotEffects, "EnableHotSpotEffects", P},
        {D::FileName, "FileName", G}, {D::FileName, "FileName", P},
        {D::FrameRate, "FrameRate", G},
        {D::LoopPlay, "LoopPlay", G}, {D::LoopPlay, "LoopPlay", P},
        {D::MediaPosition, "MediaPosition", G},
        {D::PauseOnClick, "PauseOnClick", G}, {D::PauseOnClick, "PauseOnClick", P},
        {D::MediaPosition, "MediaPosition", P},
        {D::MediaState, "MediaState", G}, {D::MovieDuration, "MovieDuration", G},
        {D::SelectionEnd, "SelectionEnd", G}, {D::SelectionEnd, "SelectionEnd", P},
        {D::SelectionStart, "SelectionStart", G}, {D::SelectionStart, "SelectionStart", P},
        {D::ShowControls, "ShowControls", G}, {D::ShowControls, "ShowControls", P},
        {D::ShowDescription, "ShowDescription", G}, {D::ShowDescription, "ShowDescription", P},
        {D::ShowIndicator, "ShowIndicator", G}, {D::ShowIndicator, "ShowIndicator", P},
        {D::ShowPositionControls, "ShowPositionControls", G}, {D::ShowPositionControls, "ShowPositionControls", P},
        {D::ShowTracker, "ShowTracker", G}, {D::ShowTracker, "ShowTracker", P},
        {D::VideoOriginalHeight, "VideoOriginalHeight", G}, {D::VideoOriginalWidth, "VideoOriginalWidth", G},
        {D::VideoWindowMode, "VideoWindowMode", G}, {D::VideoWindowMode, "VideoWindowMode", P},
        {D::VideoWindowHeight, "VideoWindowHeight", G}, {D::VideoWindowHeight, "VideoWindowHeight", P},
        {D::VideoWindowWidth, "VideoWindowWidth", G}, {D::VideoWindowWidth, "VideoWindowWidth", P},
        {D::Volume, "Volume", G}, {D::Volume, "Volume", P},
        {D::AboutBox, "AboutBox", M}, {D::BackPlay, "BackPlay", M}, {D::ForwardPlay, "ForwardPlay", M},
        {D::MediaPause, "MediaPause", M}, {D::MediaRun, "MediaRun", M}, {D::MediaStop, "MediaStop", M},
        {D::ShowPropPage, "ShowPropPage", M},
        {D::hwnd, "hwnd", G}, {D::ShowEffectBar, "ShowEffectBar", G}, {D::ShowEffectBar, "ShowEffectBar", P},
        {D::VideoSourceName, "VideoSourceName", G}, {D::VideoSourceName, "VideoSourceName", P},
        {D::MediaClear, "MediaClear", M}, {D::Refresh, "Refresh", M}, {D::GotoRootZmf, "GotoRootZmf", M},
    });
}

TEST_F(ControlTest, EveryMemberByIdentifierAndByName)
{
    embed();
    // Names are looked up in upper case, so the lookup must ignore case. Each name must give back
    // its table identifier.
    for (const auto& m : control::Zelmarin::dispatchTable().members()) {
        DispId id = 0;
        ASSERT_EQ(control()->GetIDsOfNames(QString::fromLatin1(m.name).toUpper(), &id), S_OK) << m.name;
        EXPECT_EQ(id, m.id) << m.name;
        // Only getters are read. Each is read by identifier and by name, so every readable
        // property must answer on a freshly embedded control with nothing loaded.
        if (m.kind != InvokeKind::PropertyGet) continue;
        Variant byId;
        Variant byName;
        EXPECT_EQ(getProperty(control(), m.id, byId), S_OK) << m.name;
        EXPECT_EQ(getProperty(control(), QString::fromLatin1(m.name), byName), S_OK) << m.name;
    }
    // A fresh control reports 240. RangeChecksReportBoxThenEvent shows that 239 is refused.
    EXPECT_EQ(get("ControlPanelWidth").asLong(), 240);
    // hwnd answers with the native handle of the site's widget.
    EXPECT_EQ(get("hwnd").asLong(), WindowHandles::handleOf(site->widget()));
}

// ---- properties and their checks -------------------------------------------------------------

TEST_F(ControlTest, RangeChecksReportBoxThenEvent)
{
    embed();
    // Content is loaded first for two reasons: the selections then have the fake's 12345 duration
    // to be checked against, and Balance and Volume are not refused for lack of an item.
    open(QStringLiteral("/m/a.zmf"));
    struct Case {
        const char* property;
        Variant value;
        int code;  // 0: accepted
    };
    // The bounds checked here: Balance -10000 to 10000, Volume -10000 to 0, ControlPanelWidth at
    // least 240, and both selections 0 to the 12345 duration. VideoWindowWidth and
    // VideoWindowHeight are refused with 2001 even with content loaded.
    const Case cases[] = {
        {"Balance", Variant(std::int16_t(10000)), 0},  {"Balance", Variant(std::int16_t(-10000)), 0},
        {"Balance", Variant(std::int16_t(10001)), 2002}, {"Volume", Variant(std::int16_t(0)), 0},
        {"Volume", Variant(std::int16_t(-10000)), 0},    {"Volume", Variant(std::int16_t(1)), 2002},
        {"Volume", Variant(std::int16_t(-10001)), 2002}, {"ControlPanelWidth", Variant(240), 0},
        {"ControlPanelWidth", Variant(239), 2002},       {"SelectionEnd", Variant(12345), 0},
        {"SelectionStart", Variant(12345), 0},           {"SelectionEnd", Variant(12346), 2002},
        {"SelectionStart", Variant(-1), 2002},           {"VideoWindowWidth", Variant(100), 2001},
        {"VideoWindowHeight", Variant(100), 2001},
    };
    for (const Case& k : cases) {
        clearLog();
        // The value before the put, so that a refused put can be shown to leave it unchanged.
        const Variant before = get(k.property);
        put(k.property, k.value);
        SCOPED_TRACE(k.property);
        if (k.code == 0) {
            // An accepted put produces neither a prompt nor an event, and the get returns exactly
            // the value put.
            EXPECT_TRUE(log.isEmpty()) << log.join(' ').toStdString();
            EXPECT_TRUE(PropertyBag::sameValue(get(k.property), k.value));
        } else {
            // A refused put shows its prompt before it raises the Error event (event 5). This is
            // the reverse of an error relayed from the manager.
            EXPECT_EQ(log, QStringList({QStringLiteral("box:") + box(k.code), QStringLiteral("event:5")}));
            // The Error event's first argument is the code and its third is the control's source.
            EXPECT_EQ(eventArgs(E::Error)[0][0].asLong(), k.code);
            EXPECT_EQ(eventArgs(E::Error)[0][2].asString(), kSource);
            EXPECT_TRUE(PropertyBag::sameValue(get(k.property), before));
            // The prompt is an OK-only box with the critical icon.
            EXPECT_EQ(prompts.shown().back().style, vbOKOnly | vbCritical);
        }
    }
    // The manager holds the last accepted values. The -10000 puts came after the 10000 and 0 ones,
    // and the refused puts never reached it.
    EXPECT_EQ(man().balance, -10000);
    EXPECT_EQ(man().volume, -10000);
}

TEST_F(ControlTest, PutsThatNeedAnItem)
{
    embed();
    // With nothing loaded, each of these puts is refused with 2001.
    for (const char* p : {"SelectionStart", "SelectionEnd", "Balance", "Volume", "MediaPosition"}) {
        clearLog();
        put(p, Variant(0));
        EXPECT_EQ(boxes(), QStringList({box(2001)})) << p;
    }
    // None of the refused puts passed a position on to the manager.
    EXPECT_TRUE(man().log.filter(QStringLiteral("Position")).isEmpty());
    // In design mode a position put is refused even with content loaded.
    open(QStringLiteral("/m/a.zmf"));
    site->setUserMode(false);
    put("MediaPosition", Variant(1000));
    EXPECT_EQ(boxes(), QStringList({box(2001)}));
}

TEST_F(ControlTest, WindowModeAndPaneNotices)
{
    embed();
    // Notices left over from embedding are dropped, so only the notices from these puts count.
    site->clearChangeNotices();
    // Putting mode 1 here raises no WndModeChanged and no change notice. The ShowControls put and
    // the later mode 2 put each raise both, and the notices come in put order.
    put("VideoWindowMode", Variant(1));
    EXPECT_EQ(eventCount(E::WndModeChanged), 0);
    EXPECT_TRUE(site->changeNotices().isEmpty());
    put("ShowControls", Variant(true));
    EXPECT_EQ(eventCount(E::WndModeChanged), 1);
    put("VideoWindowMode", Variant(2));
    EXPECT_EQ(eventCount(E::WndModeChanged), 2);
    EXPECT_EQ(site->changeNotices(), QStringList({"ShowControls", "VideoWindowMode"}));
}

TEST_F(ControlTest, WithoutManagerGetsKeepTheirValues)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    put("Balance", Variant(std::int16_t(300)));
    // MediaClear releases the manager and reports one StateChanged, from 3 (stopped after the
    // open) to 0.
    call("MediaClear");
    EXPECT_EQ(eventArgs(E::StateChanged).size(), 1u);
    EXPECT_EQ(eventArgs(E::StateChanged)[0][0].asLong(), 3);
    EXPECT_EQ(eventArgs(E::StateChanged)[0][1].asLong(), 0);
    EXPECT_EQ(FakeManager::last(), nullptr);  // released
    // The control keeps Balance's last value itself, so the get still answers 300 without a
    // manager.
    EXPECT_EQ(get("Balance").asLong(), 300);
    clearLog();
    // Without a manager, the Balance put is refused with 2001 and the open is refused with 2004.
    put("Balance", Variant(std::int16_t(0)));
    put("FileName", Variant(QStringLiteral("/m/b.zmf")));
    EXPECT_EQ(boxes(), QStringList({box(2001), box(2004)}));
    // A second MediaClear still raises StateChanged, now with 0 as the old state.
    call("MediaClear");
    EXPECT_EQ(eventArgs(E::StateChanged).back()[0].asLong(), 0);
}

// ---- opening -----------------------------------------------------------------------------------

TEST_F(ControlTest, OpenCuesTheItemAndCompletes)
{
    embed();
    // Position controls are shown first so that the enabling of their buttons after the open can
    // be checked.
    put("ShowPositionControls", Variant(true));
    man().log.clear();
    clearLog();
    // An upper-case extension opens like a lower-case one. The open raises OpenComplete (event 10)
    // once.
    put("FileName", Variant(QStringLiteral("/m/clip.ZMF")));
    EXPECT_EQ(log.filter(QStringLiteral("event:10")).size(), 1);
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    // The selection end takes the item's duration, 12345 in the fake.
    EXPECT_EQ(get("SelectionEnd").asLong(), 12345);
    // The control hands the manager its video window before it names the file, and it enables the
    // manager's action after the open.
    EXPECT_EQ(man().log.mid(0, 2), QStringList({"VideoWndOwner", "ZMFileName=/m/clip.ZMF"}));
    EXPECT_TRUE(man().log.contains(QStringLiteral("EnableAction=True")));
    auto* v = view();
    EXPECT_EQ(v->sldTracker->maximum(), 12345);
    // 2469 is a fifth of the 12345 duration, and 617 is a twentieth rounded down from 617.25.
    // PositionButtons and TrackerKeyStepSeeksAndSettles move by these steps.
    EXPECT_EQ(v->sldTracker->pageStep(), 2469);
    EXPECT_EQ(v->sldTracker->singleStep(), 617);
    // The state after the open is stopped. The first media button is enabled; the second is not,
    // as PlaybackStateMachine checks for state 3.
    EXPECT_TRUE(v->mediaButtons[0]->isEnabled());
    EXPECT_FALSE(v->mediaButtons[1]->isEnabled());
    EXPECT_TRUE(v->positionButtons[3]->isEnabled());
    EXPECT_TRUE(v->effectButton->isEnabled());
}

TEST_F(ControlTest, OpenFailuresAndResolution)
{
    embed();
    struct Case {
        const char* name;
        int code;
    };
    // A relative name, a name without an extension and a name ending in a dot are each refused
    // with 2006 and raise no OpenComplete.
    for (const Case& k : {Case{"relative.zmf", 2006}, Case{"/m/noext", 2006}, Case{"/m/dot.", 2006}}) {
        clearLog();
        put("FileName", Variant(QString::fromLatin1(k.name)));
        EXPECT_EQ(boxes(), QStringList({box(k.code)})) << k.name;
        EXPECT_EQ(eventCount(E::OpenComplete), 0);
    }
    // A refused file with nothing loaded before: the manager's error, then 2004.
    man().refused.insert(QStringLiteral("/m/bad.zmf"));
    clearLog();
    put("FileName", Variant(QStringLiteral("/m/bad.zmf")));
    // The manager's own error comes first, with its own source, then the control's 2004. The name
    // is not kept and the state stays 0.
    EXPECT_EQ(boxes(), QStringList({manager::managerErrorMessage(1003) + "|Zelmarin ActiveX Server", box(2004)}));
    EXPECT_EQ(get("FileName").asString(), QString());
    EXPECT_EQ(get("MediaState").asLong(), 0);
    EXPECT_EQ(eventCount(E::OpenComplete), 0);
    // An empty name does nothing.
    clearLog();
    put("FileName", Variant(QString()));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ControlTest, PlainVideoTurnsEffectsOffQuietly)
{
    embed();
    // Effects are switched on before the open. The button then toggles them off and on again, so
    // it ends checked with the "Hide Effects" tip.
    put("EnableHotSpotEffects", Variant(true));
    open(QStringLiteral("/m/a.zmf"));
    view()->effectButton->trigger();  // released: effects off, "Show Effects"
    view()->effectButton->trigger();  // pressed: effects on, "Hide Effects"
    site->clearChangeNotices();
    // Opening a plain .avi turns effects off without a change notice for EnableHotSpotEffects.
    // Only FileName and MediaPosition are noticed.
    put("FileName", Variant(QStringLiteral("/m/clip.avi")));
    EXPECT_FALSE(get("EnableHotSpotEffects").asBoolean());
    EXPECT_EQ(site->changeNotices(), QStringList({"FileName", "MediaPosition"}));
    // The button is released and disabled; its tool tip is left as it was.
    EXPECT_FALSE(view()->effectButton->isEnabled());
    EXPECT_FALSE(view()->effectButton->isChecked());
    EXPECT_EQ(view()->effectButton->toolTip(), QStringLiteral("Hide Effects"));
}

TEST_F(ControlTest, NamesResolveAgainstTheHostingPage)
{
    PageDocument page(QStringLiteral("HTMLDocument"), QStringLiteral("http://host/dir/page.html"));
    site->setHostingObject(ComPtr<IDispatch>(page.document.get()));
    // The video source entry has spaces on both sides. They are trimmed before the name is
    // resolved.
    PropertyBagPage bag(PropertyBagPage::Parameters{{"FileName", "clip.zmf"}, {"VideoSourceName", "  video.avi "}});
    embed(&bag);
    EXPECT_EQ(man().log.filter(QStringLiteral("FileName=")), QStringList({"ZMFileName=http://host/dir/clip.zmf"}));
    // The video source goes to the manager before the open that uses it.
    EXPECT_LT(man().log.indexOf(QStringLiteral("VideoSourceName=http://host/dir/video.avi")),
              man().log.indexOf(QStringLiteral("ZMFileName=http://host/dir/clip.zmf")));
    // A page that can no longer be read fails the video-source put to its caller, and leaves a
    // file name unresolved for the manager to judge.
    page.document->refuse = true;
    EXPECT_NE(putProperty(control(), QStringLiteral("VideoSourceName"), Variant(QStringLiteral("v.avi"))), S_OK);
    put("FileName", Variant(QStringLiteral("other.zmf")));
    // The unresolved name reaches the manager exactly as given.
    EXPECT_EQ(man().log.filter(QStringLiteral("FileName=")).last(), QStringLiteral("ZMFileName=other.zmf"));
    // Only spaces are blanks: a tab stays part of the name.
    put("VideoSourceName", Variant(QStringLiteral(" /m/v.avi\t ")));
    EXPECT_EQ(man().log.last(), QStringLiteral("VideoSourceName=/m/v.avi\t"));
}

TEST_F(ControlTest, NestedOpenDuringAReadRunsAfterIt)
{
    embed();
    bool nested = false;
    // The fake calls this from inside its open. The flag lets the inner open happen only once, so
    // the hook does not recurse.
    man().duringOpen = [&] {
        if (nested) return;
        nested = true;
        put("FileName", Variant(QStringLiteral("/m/second.zmf")));
    };
    put("FileName", Variant(QStringLiteral("/m/first.zmf")));
    // The second open reaches the manager after the first rather than inside it, and both raise
    // OpenComplete.
    EXPECT_EQ(man().log.filter(QStringLiteral("ZMFileName=")), QStringList({"ZMFileName=/m/first.zmf", "ZMFileName=/m/second.zmf"}));
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/second.zmf"));
    EXPECT_EQ(eventCount(E::OpenComplete), 2);
    // The first file went into the history, so going back is possible.
    EXPECT_TRUE(get("CanBackPlay").asBoolean());
}

// ---- persistence -------------------------------------------------------------------------------

// Every entry with a value other than its default, as a page would give it.
PropertyBagPage::Parameters everyEntry()
{
    // Booleans are written as -1, 0, True or False, the ways a page might give them. Run-time
    // values such as MediaPosition, MediaState and FrameRate are included so that saving them is
    // covered too.
    return {{"AllowChangeEffect", "0"},       {"AutoLoadHTML", "False"},      {"AutoRewind", "0"},
            {"AutoStart", "-1"},              {"Balance", "-500"},            {"CanBackPlay", "-1"},
            {"CanForwardPlay", "-1"},         {"ControlPanelWidth", "300"},   {"EnableContextMenu", "0"},
            {"EnableHotSpotEffects", "-1"},   {"FrameRate", "25"},            {"LoopPlay", "True"},
            {"PauseOnClick", "-1"},           {"MediaPosition", "777"},       {"MediaState", "2"},
            {"MovieDuration", "9999"},        {"SelectionEnd", "8000"},       {"SelectionStart", "1000"},
            {"ShowControls", "0"},            {"ShowDescription", "0"},       {"ShowEffectBar", "0"},
            {"ShowIndicator", "0"},           {"ShowPositionControls", "-1"}, {"ShowTracker", "0"},
            {"VideoOriginalHeight", "120"},   {"VideoOriginalWidth", "160"},  {"VideoWindowMode", "2"},
            {"VideoWindowHeight", "90"},      {"VideoWindowWidth", "120"},    {"Volume", "-2000"},
            {"DescriptionBackColor", "255"},  {"DescriptionForeColor", "65280"},
            {"DescriptionFontBold", "-1"},    {"DescriptionFontCharset", "2"}, {"DescriptionFontItalic", "-1"},
            {"DescriptionFontName", "DejaVu Serif"}, {"DescriptionFontSize", "8.25"},
            {"DescriptionFontStrikethrough", "-1"}, {"DescriptionFontUnderline", "-1"}, {"DescriptionFontWeight", "800"}};
}

// Fixture for saving the control's properties into bags and loading them back.
class PersistTest : public ControlTest {
protected:
    // Loads `in`, saves into `out`.
    void roundTrip(PropertyBag& in, PropertyBag& out)
    {
        // Embedding loads the properties from `in`. The save then goes through the control's
        // IPersistPropertyBag.
        embed(&in);
        ASSERT_EQ(site->control().query<IPersistPropertyBag>()->Save(out), S_OK);
    }
};

TEST_F(PersistTest, AllEntriesThroughEachBagKind)
{
    PropertyBagPage source(everyEntry());
    // The page bag holds text; the memory bag typed values; the settings bag text in a file.
    PropertyBagMemory memory;
    roundTrip(source, memory);
    EXPECT_EQ(memory.names().size(), 40);  // FileName and VideoSourceName are empty
    EXPECT_EQ(memory.value("DescriptionFontSize").asDouble(), 8.25);
    EXPECT_EQ(memory.value("VideoSourceName").type(), VarType::Empty);

    // The settings file is cleared first so that entries left by an earlier run cannot satisfy the
    // checks.
    QSettings settings(QDir::home().filePath(QStringLiteral("control-bag.ini")), QSettings::IniFormat);
    settings.clear();
    PropertyBagSettings stored(settings, QStringLiteral("Zelmarin"));
    // Each round trip needs a new control, so the previous one is closed before embedding again.
    site->close();
    // Memory to settings, then settings to page: each bag kind is written once and read once.
    roundTrip(memory, stored);
    PropertyBagPage again;
    site->close();
    roundTrip(stored, again);
    // Entries come back as they went in (text compared as the page writes it).
    for (const auto& [name, text] : everyEntry()) {
        const Variant v = again.read(name, Variant());
        double a = 0;
        double b = 0;
        // Where both sides parse as numbers they are compared as numbers, so 8.25 matches whatever
        // text the bag wrote for it. Otherwise the text must match.
        const bool numbers = succeeded(v.toDouble(a)) && succeeded(Variant(text).toDouble(b));
        EXPECT_TRUE(numbers ? a == b : v.asString() == text) << name.toStdString() << " " << v.asString().toStdString();
    }
}

TEST_F(PersistTest, ConversionRules)
{
    struct Case {
        const char* entry;
        const char* text;
        const char* property;
        Variant expected;
    };
    // An entry that fails to convert leaves the value the control had at construction, not the
    // property's default. That is why ControlPanelWidth reads 0 here, though a fresh control
    // reports 240. Fractions round half to even, so 2.5 gives 2 and 3.5 gives 4. 40000 does not
    // fit Balance's 16 bits and is skipped.
    const Case cases[] = {
        {"ShowControls", "text", "ShowControls", Variant(false)},  // no Boolean: construction's False, not the default
        {"ShowControls", "-1", "ShowControls", Variant(true)},
        {"ShowControls", "True", "ShowControls", Variant(true)},
        {"ShowControls", "0", "ShowControls", Variant(false)},
        {"Balance", "2.5", "Balance", Variant(std::int16_t(2))},   // halves to even
        {"Balance", "3.5", "Balance", Variant(std::int16_t(4))},
        {"Balance", "40000", "Balance", Variant(std::int16_t(0))},  // overflow: skipped
        {"ControlPanelWidth", "99999999999", "ControlPanelWidth", Variant(0)},
        {"VideoWindowMode", "x", "VideoWindowMode", Variant(0)},
        {"AutoRewind", "", "AutoRewind", Variant(false)},
    };
    for (const Case& k : cases) {
        PropertyBagPage bag(PropertyBagPage::Parameters{{k.entry, k.text}});
        embed(&bag);
        EXPECT_TRUE(PropertyBag::sameValue(get(k.property), k.expected)) << k.entry << "=" << k.text << " gives " << get(k.property).asString().toStdString();
        EXPECT_EQ(get("AutoLoadHTML").asBoolean(), true);  // missing entries take their defaults
        // Closed so that each case loads into a new control.
        site->close();
    }
}

TEST_F(PersistTest, BagLoadKeepsItsSelectionAndSaveRestoreSave)
{
    // SelectionEnd is absent, and AutoStart makes the item run from its selection start once the
    // open completes.
    PropertyBagPage bag(PropertyBagPage::Parameters{{"FileName", "/m/clip.zmf"}, {"SelectionStart", "5000"}, {"AutoStart", "-1"}});
    embed(&bag);
    EXPECT_EQ(get("SelectionStart").asLong(), 5000);
    EXPECT_EQ(get("SelectionEnd").asLong(), 12345);  // -1 became the duration
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
    // The load seeks the manager to the saved selection start.
    EXPECT_EQ(man().position, 5000);
    EXPECT_EQ(eventCount(E::OpenComplete), 1);
    PropertyBagMemory first;
    site->control().query<IPersistPropertyBag>()->Save(first);
    // A running control saves MediaState as 1.
    EXPECT_EQ(first.value("MediaState").asLong(), 1);
    site->close();
    // Loading the first save and saving again must give the same entries.
    embed(&first);
    PropertyBagMemory second;
    site->control().query<IPersistPropertyBag>()->Save(second);
    for (const QString& name : first.names()) {
        if (name == QLatin1String("MediaPosition") || name == QLatin1String("FrameRate")) continue;  // run-time values
        EXPECT_TRUE(PropertyBag::sameValue(first.value(name), second.value(name))) << name.toStdString();
    }
}

// A memory bag that throws while writing ControlPanelWidth. The entries written before it stay in
// the bag, and the entries after it never arrive.
class FailingBag : public PropertyBagMemory {
public:
    void write(const QString& name, const Variant& value, const Variant& dflt) override
    {
        if (name == QLatin1String("ControlPanelWidth")) throw std::runtime_error("disk full");
        PropertyBagMemory::write(name, value, dflt);
    }
};

TEST_F(PersistTest, FailingBagReports2003KeepsWhatWasWrittenAndTheSaveReturnsNormally)
{
    embed();
    put("Balance", Variant(std::int16_t(0)));  // nothing loaded: refused, but the control stays
    // Of these two entries, AutoStart is written before ControlPanelWidth and ShowTracker after
    // it, as the bag's contents below show.
    put("AutoStart", Variant(true));
    put("ShowTracker", Variant(false));
    clearLog();
    FailingBag bag;
    // The container's save goes on: the user and the Error event were told.
    EXPECT_EQ(site->control().query<IPersistPropertyBag>()->Save(bag), S_OK);
    // The failure is reported as 2003, prompt first and then the Error event. The exception does
    // not reach Save's caller.
    EXPECT_EQ(log, QStringList({QStringLiteral("box:") + box(2003), QStringLiteral("event:5")}));
    EXPECT_TRUE(bag.contains(QStringLiteral("AutoStart")));
    EXPECT_FALSE(bag.contains(QStringLiteral("ShowTracker")));
    // A later save into a working bag writes every entry.
    PropertyBagMemory good;
    EXPECT_EQ(site->control().query<IPersistPropertyBag>()->Save(good), S_OK);
    // ShowTracker is saved as a Boolean false rather than left out.
    EXPECT_FALSE(good.value("ShowTracker").asBoolean());
    EXPECT_EQ(good.value("ShowTracker").type(), VarType::Boolean);
}

TEST_F(PersistTest, DescriptionFontIsAFontObjectScriptsChangeAndTheBagKeeps)
{
    embed();
    // As a page script: DescriptionFont.Size = 12, .Name = ..., .Bold = True.
    const ComPtr<IDispatch> font = get("DescriptionFont").asObject();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetTypeName(), QStringLiteral("StdFont"));
    zm::put(font.get(), QStringLiteral("Size"), Variant(12));
    zm::put(font.get(), QStringLiteral("Name"), Variant("DejaVu Serif"));
    zm::put(font.get(), QStringLiteral("Bold"), Variant(true));
    // Changes made through the object show at once on the description box.
    QFont shown = view()->txtDescription->font();
    EXPECT_EQ(shown.pointSizeF(), 12);
    EXPECT_EQ(shown.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(shown.bold());
    // Each get returns the same object.
    EXPECT_TRUE(sameObject(get("DescriptionFont").asObject(), font));

    // A font object put by reference becomes the box's font and its later changes show there.
    const ComPtr<IDispatch> other = make<StdFont>().query<IDispatch>();
    zm::put(other.get(), QStringLiteral("Name"), Variant("DejaVu Sans Mono"));
    zm::put(other.get(), QStringLiteral("Size"), Variant(9.75));
    // The new font is passed as the single argument of the put-by-reference.
    Args byRef{Variant(other)};
    ASSERT_EQ(invoke(control(), ZelmarinDispId::DescriptionFont, InvokeKind::PropertyPutRef, byRef, nullptr), S_OK);
    EXPECT_TRUE(sameObject(get("DescriptionFont").asObject(), other));
    zm::put(other.get(), QStringLiteral("Italic"), Variant(true));
    zm::put(font.get(), QStringLiteral("Size"), Variant(20));  // the font it no longer shows
    shown = view()->txtDescription->font();
    EXPECT_EQ(shown.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(shown.pointSizeF(), 9.75);
    EXPECT_TRUE(shown.italic());
    // The new font was never made bold, so the box is not bold, although the old object still is.
    EXPECT_FALSE(shown.bold());
    // What is no font object is refused and the font stays.
    for (Variant notAFont : {Variant("DejaVu Serif,12"), Variant(site->control())}) {
        // A plain string and the control's own object are both refused, and the font put earlier
        // stays in place.
        Args a{notAFont};
        EXPECT_NE(invoke(control(), ZelmarinDispId::DescriptionFont, InvokeKind::PropertyPutRef, a, nullptr), S_OK);
        EXPECT_TRUE(sameObject(get("DescriptionFont").asObject(), other));
    }
    // The refused puts left error information behind; it is cleared before the save.
    clearErrorInfo();

    // Saved as the eight font entries; a control loaded from them has that font object.
    PropertyBagMemory bag;
    // The font is written as separate DescriptionFont entries. A reload turns them back into a
    // font object that the box shows.
    ASSERT_EQ(site->control().query<IPersistPropertyBag>()->Save(bag), S_OK);
    EXPECT_EQ(bag.value("DescriptionFontName").asString(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(bag.value("DescriptionFontSize").asDouble(), 9.75);
    EXPECT_TRUE(bag.value("DescriptionFontItalic").asBoolean());
    site->close();
    embed(&bag);
    const ComPtr<IDispatch> loaded = get("DescriptionFont").asObject();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(zm::get(loaded.get(), QStringLiteral("Name")).asString(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(zm::get(loaded.get(), QStringLiteral("Size")).asDouble(), 9.75);
    EXPECT_TRUE(zm::get(loaded.get(), QStringLiteral("Italic")).asBoolean());
    EXPECT_FALSE(zm::get(loaded.get(), QStringLiteral("Bold")).asBoolean());
    EXPECT_TRUE(view()->txtDescription->font().italic());
    EXPECT_EQ(view()->txtDescription->font().pointSizeF(), 9.75);
}

// ---- playback ----------------------------------------------------------------------------------

TEST_F(ControlTest, PlaybackStateMachine)
{
    embed();
    struct Case {
        const char* method;
        int from;
        int to;            // -1: nothing happens
        const char* call;  // the manager call
    };
    // States: 0 is nothing loaded, 1 running, 2 paused, 3 stopped. Running while running, pausing
    // while paused and stopping while stopped do nothing, and with nothing loaded no call does
    // anything. Resuming from paused or from stopped asks the manager for MediaPlay.
    const Case cases[] = {
        {"MediaRun", 0, -1, ""},           {"MediaPause", 0, -1, ""},        {"MediaStop", 0, -1, ""},
        {"MediaRun", 1, -1, ""},           {"MediaPause", 1, 2, "MediaPause"}, {"MediaStop", 1, 3, "MediaStop"},
        {"MediaRun", 2, 1, "MediaPlay"},   {"MediaPause", 2, -1, ""},        {"MediaStop", 2, 3, "MediaStop"},
        {"MediaRun", 3, 1, "MediaPlay"},   {"MediaPause", 3, 2, "MediaPause"}, {"MediaStop", 3, -1, ""},
    };
    // The call that brings a stopped, freshly opened control to each starting state, indexed by
    // that state. State 0 also skips the open, and state 3 needs no call.
    const char* const reach[] = {"", "MediaRun", "MediaPause", ""};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.method << " from " << k.from);
        // Each case starts from a newly embedded control.
        site->close();
        embed();
        if (k.from != 0) put("FileName", Variant(QStringLiteral("/m/a.zmf")));
        if (reach[k.from][0]) call(reach[k.from]);
        man().log.clear();
        clearLog();
        call(k.method);
        if (k.to < 0) {
            EXPECT_TRUE(log.isEmpty());
            EXPECT_TRUE(man().log.filter(QStringLiteral("Media")).isEmpty());
            continue;
        }
        // Every real transition raises exactly one event, StateChanged (event 11), carrying the
        // old and the new state.
        EXPECT_EQ(log, QStringList({QStringLiteral("event:11")}));
        EXPECT_EQ(eventArgs(E::StateChanged)[0][0].asLong(), k.from);
        EXPECT_EQ(eventArgs(E::StateChanged)[0][1].asLong(), k.to);
        EXPECT_EQ(get("MediaState").asLong(), k.to);
        EXPECT_TRUE(man().log.contains(QString::fromLatin1(k.call)));
        if (k.to != 2) {
            EXPECT_EQ(view()->timer->isActive(), k.to == 1);  // a pause leaves the watchdog as it was
        }
        // The first media button shows pause only while running, and run otherwise.
        EXPECT_EQ(control::ZelmarinView::keyOf(view()->mediaButtons[0]), k.to == 1 ? QStringLiteral("pause") : QStringLiteral("run"));
        // The second media button is disabled only in the stopped state.
        EXPECT_EQ(view()->mediaButtons[1]->isEnabled(), k.to != 3);
    }
}

TEST_F(ControlTest, StopRewindsToTheSelectionAndHandlersSeeTheOldState)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    // The selection start is set before running, so stopping must rewind to 2000 rather than 0.
    put("SelectionStart", Variant(2000));
    call("MediaRun");
    // The fake's position moves as if playback had gone on.
    man().position = 7000;
    std::int32_t seenState = -1;
    // A host handler reads MediaState during StateChanged. It must still see running, so the state
    // changes only after the event.
    auto sink = EventSink::create([&](DispId id, Args&) {
        if (id == E::StateChanged) seenState = get("MediaState").asLong();
    });
    // Connected only for this call, so earlier events are not counted.
    EventConnection c(control(), kZelmarinEvents, sink.get());
    man().log.clear();
    call("MediaStop");
    EXPECT_EQ(seenState, zmocx_running);
    // Stopped first, then rewound the way a stopped video is sought (paused for the seek).
    EXPECT_EQ(man().log, QStringList({"MediaStop", "MediaPause", "Position=2000", "MediaStop"}));
    EXPECT_EQ(view()->sldTracker->value(), 2000);
}

TEST_F(ControlTest, RefreshWhileStoppedRedrawsWithoutEvents)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    // Refresh seeks to the current position while stopped, which redraws that frame. It raises no
    // event and leaves the state stopped.
    man().position = 1234;
    call("Refresh");
    EXPECT_EQ(man().log, QStringList({"MediaPause", "Position=1234", "MediaStop"}));
    EXPECT_TRUE(log.isEmpty());
}

// ---- event relay -------------------------------------------------------------------------------

TEST_F(ControlTest, ManagerErrorRaisesBeforeItsBox)
{
    embed();
    // An error raised by the manager is relayed as the Error event first. Only then is it shown in
    // a prompt with the manager's message and source.
    man().raise(ME::Error, {Variant(std::int16_t(1010)), Variant(QStringLiteral("Couldn't jump to this position")),
                            Variant(QStringLiteral("Zelmarin ActiveX Server"))});
    EXPECT_EQ(log, QStringList({"event:5"}));
    EXPECT_EQ(boxes(), QStringList({"Couldn't jump to this position|Zelmarin ActiveX Server"}));
    EXPECT_EQ(eventArgs(E::Error)[0][0].asLong(), 1010);
}

TEST_F(ControlTest, PlainRelays)
{
    embed();
    man().raise(ME::Click);
    man().raise(ME::DblClick);
    // MouseUp carries the button, shift and two coordinates, and it is relayed with all four.
    man().raise(ME::MouseUp, {Variant(std::int16_t(1)), Variant(std::int16_t(0)), Variant(3.0f), Variant(4.0f)});
    // The manager's StateChanged is not relayed; the log holds only the three mouse events.
    man().raise(ME::StateChanged, {Variant(std::int16_t(0)), Variant(std::int16_t(1))});
    EXPECT_EQ(log, QStringList({"event:1", "event:2", "event:4"}));
    EXPECT_EQ(eventArgs(E::MouseUp)[0].size(), 4u);
}

TEST_F(ControlTest, HotSpotClickOnAudioWhileRunning)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    call("MediaRun");
    man().log.clear();
    clearLog();
    // A hotspot of type 4 on the running item. The manager's fifth argument is not passed on, so
    // the relayed event has four.
    man().raise(ME::HotSpotClicked, {Variant(QStringLiteral("bell")), Variant(QStringLiteral("rings")), Variant(std::int16_t(4)),
                                     Variant(QStringLiteral("bell.wav")), Variant(true)});
    // After the event the control's state ends paused, while the manager log shows MediaPause
    // followed by MediaStop.
    EXPECT_EQ(log, QStringList({"event:6", "event:11"}));
    EXPECT_EQ(eventArgs(E::HotSpotClicked)[0].size(), 4u);
    EXPECT_EQ(man().log, QStringList({"MediaPause", "MediaStop"}));
    EXPECT_EQ(get("MediaState").asLong(), zmocx_paused);
    // PauseOnClick while paused: nothing after the event.
    put("PauseOnClick", Variant(true));
    man().log.clear();
    man().raise(ME::HotSpotClicked, {Variant(QString()), Variant(QString()), Variant(std::int16_t(1)), Variant(QString()), Variant(false)});
    EXPECT_TRUE(man().log.isEmpty());
}

TEST_F(ControlTest, HostHandlersChangeTheRelayedArgumentsByReference)
{
    // What the host's handler leaves in an argument is what the control acts on afterwards.
    QStringList navigated;
    // Records each navigation as target|frame and reports success.
    site->setNavigator([&](const QString& target, const QString&, const QString& frame) {
        navigated << target + QLatin1Char('|') + frame;
        return S_OK;
    });
    PageDocument page(QStringLiteral("HTMLDocument"), QStringLiteral("http://host/page.html"));
    site->setHostingObject(ComPtr<IDispatch>(page.document.get()));
    PropertyBagPage bag;
    embed(&bag);
    open(QStringLiteral("http://host/a.zmf"));
    call("MediaRun");
    struct Case {
        DispId managerEvent;
        Args managerArgs;
        DispId event;
        int index;
        Variant rewritten;
    };
    const Variant text = Variant(QStringLiteral("x"));
    // Each case rewrites one argument in the host's handler: the link target, the description text
    // (index 1), the status-line address (index 3) or the hotspot action (index 2). It then checks
    // that the control acts on the rewritten value.
    const Case cases[] = {
        {ME::LinkToHTML, {Variant(QStringLiteral("http://h/a.html")), Variant(QStringLiteral("main"))}, E::LinkToHTML, 0,
         Variant(QStringLiteral("http://h/b.html"))},
        {ME::LinkToHTML, {Variant(QStringLiteral("http://h/a.html")), Variant(QStringLiteral("main"))}, E::LinkToHTML, 0,
         Variant(QStringLiteral("javascript:alert(1)"))},
        {ME::MouseOverHotSpot, {text, Variant(QStringLiteral("old text")), Variant(std::int16_t(1)), Variant(QStringLiteral("http://h/old"))},
         E::MouseOverHotSpot, 1, Variant(QStringLiteral("new text"))},
        {ME::MouseOverHotSpot, {text, text, Variant(std::int16_t(1)), Variant(QStringLiteral("http://h/old"))}, E::MouseOverHotSpot, 3,
         Variant(QStringLiteral("http://h/new"))},
        {ME::HotSpotClicked, {text, text, Variant(std::int16_t(1)), text, Variant(false)}, E::HotSpotClicked, 2,
         Variant(std::int16_t(actLinkToAudio))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rewritten.asString().toStdString());
        navigated.clear();
        man().log.clear();
        clearLog();
        // onEvent runs inside the relay, so writing into args changes what the control goes on to
        // use.
        onEvent = [&](DispId id, Args& args) {
            if (id == k.event) args[std::size_t(k.index)] = k.rewritten;
        };
        man().raise(k.managerEvent, k.managerArgs);
        // Cleared so that the next case starts without a rewriting handler.
        onEvent = nullptr;
        if (k.event == E::LinkToHTML) {
            // Only the http-prefixed rewrite is expected to navigate. The javascript: rewrite
            // gives 2007 instead.
            const bool safe = k.rewritten.asString().startsWith(QLatin1String("http"));
            EXPECT_EQ(navigated, safe ? QStringList({k.rewritten.asString() + "|main"}) : QStringList());
            EXPECT_EQ(boxes(), safe ? QStringList() : QStringList({box(2007)}));
        } else if (k.event == E::MouseOverHotSpot) {
            const QString shown = k.index == 1 ? view()->txtDescription->text() : page.status();
            EXPECT_EQ(shown, k.rewritten.asString());
        } else {
            // Rewriting the action to actLinkToAudio must leave a MediaStop in the manager log.
            EXPECT_TRUE(man().log.contains(QStringLiteral("MediaStop"))) << man().log.join(',').toStdString();
        }
    }
}

TEST_F(ControlTest, JumpWhileStoppedShowsTheFrameAndStaysStopped)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    // A jump while stopped is carried out as pause, seek, stop. The frame at 4000 shows and the
    // state stays stopped.
    man().raise(ME::JumpToPosition, {Variant(4000)});
    EXPECT_EQ(man().log, QStringList({"MediaPause", "Position=4000", "MediaStop"}));
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    EXPECT_EQ(view()->sldTracker->value(), 4000);
}

TEST_F(ControlTest, WebLinksGoOnlyToSafeSchemes)
{
    QStringList navigated;
    // Records target, location and frame. The location is empty in every expected line below.
    site->setNavigator([&](const QString& target, const QString& location, const QString& frame) {
        navigated << target + QLatin1Char('|') + location + QLatin1Char('|') + frame;
        return S_OK;
    });
    embed();
    struct Case {
        const char* url;
        bool goes;
    };
    // Relative names and the http, https, ftp, file and mailto schemes are navigated to.
    // javascript:, data: and vbscript: are refused with 2007. In both cases the LinkToHTML event
    // (event 7) comes first.
    const Case cases[] = {{"http://h/p.html", true}, {"https://h/p", true},       {"ftp://h/f.txt", true},
                          {"file:///tmp/p.html", true}, {"mailto:a@b.c", true},   {"page.html", true},
                          {"javascript:alert(1)", false}, {"data:text/html,<b>", false}, {"vbscript:x", false}};
    for (const Case& k : cases) {
        navigated.clear();
        clearLog();
        man().raise(ME::LinkToHTML, {Variant(QString::fromLatin1(k.url)), Variant(QStringLiteral("main"))});
        SCOPED_TRACE(k.url);
        EXPECT_EQ(log.first(), QStringLiteral("event:7"));
        if (k.goes) {
            EXPECT_EQ(navigated, QStringList({QString::fromLatin1(k.url) + "||main"}));
            EXPECT_TRUE(boxes().isEmpty());
        } else {
            EXPECT_TRUE(navigated.isEmpty());
            EXPECT_EQ(boxes(), QStringList({box(2007)}));
        }
    }
    // No hyperlink support: 2007; AutoLoadHTML off: the event only.
    site->setNavigator(nullptr);
    clearLog();
    man().raise(ME::LinkToHTML, {Variant(QStringLiteral("http://h/")), Variant(QString())});
    EXPECT_EQ(boxes(), QStringList({box(2007)}));
    put("AutoLoadHTML", Variant(false));
    clearLog();
    // With AutoLoadHTML off, the link is only relayed.
    man().raise(ME::LinkToHTML, {Variant(QStringLiteral("http://h/")), Variant(QString())});
    EXPECT_EQ(log, QStringList({"event:7"}));
}

TEST_F(ControlTest, ContentLinksAndTheirSelection)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    struct Case {
        const char* name;
        std::int32_t start, end;
        QStringList boxes;
        std::int32_t selStart, selEnd;
    };
    // A start and end of -1 both mean the whole item, 0 to 12345. A start with an end of -1, an
    // empty range such as 5000 to 5000, or an end past the duration is reported with 2005, and the
    // whole item is selected. In every case the file opens and the manager seeks to the selection
    // start.
    const Case cases[] = {
        {"/m/b.zmf", -1, -1, {}, 0, 12345},
        {"/m/c.zmf", 0, -1, {box(2005)}, 0, 12345},
        {"/m/d.zmf", 1000, 5000, {}, 1000, 5000},
        {"/m/e.zmf", 5000, 5000, {box(2005)}, 0, 12345},
        {"/m/f.zmf", 0, 20000, {box(2005)}, 0, 12345},
    };
    for (const Case& k : cases) {
        clearLog();
        man().raise(ME::LinkToZMF, {Variant(QString::fromLatin1(k.name)), Variant(k.start), Variant(k.end)});
        SCOPED_TRACE(k.name);
        EXPECT_EQ(boxes(), k.boxes);
        EXPECT_EQ(get("FileName").asString(), QString::fromLatin1(k.name));
        EXPECT_EQ(get("SelectionStart").asLong(), k.selStart);
        EXPECT_EQ(get("SelectionEnd").asLong(), k.selEnd);
        EXPECT_EQ(man().position, k.selStart);
    }
    clearLog();
    // A linked plain .avi is refused with 2006, and the current file stays.
    man().raise(ME::LinkToZMF, {Variant(QStringLiteral("/m/x.avi")), Variant(-1), Variant(-1)});
    EXPECT_EQ(boxes(), QStringList({box(2006)}));
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/f.zmf"));
}

TEST_F(ControlTest, HoverFillsTheDescriptionAndThePageStatusLine)
{
    // Both hosting-document type names are run through the same hover checks.
    for (const char* type : {"HTMLDocument", "IHTMLDocument"}) {
        PageDocument page(QString::fromLatin1(type), QStringLiteral("http://host/page.html"));
        site->setHostingObject(ComPtr<IDispatch>(page.document.get()));
        PropertyBagPage bag;
        embed(&bag);
        man().raise(ME::MouseOverHotSpot, {Variant(QStringLiteral("door")), Variant(QStringLiteral("The front door")),
                                           Variant(std::int16_t(1)), Variant(QStringLiteral("http://host/door.html"))});
        EXPECT_EQ(view()->txtDescription->text(), QStringLiteral("The front door"));
        EXPECT_EQ(page.status(), QStringLiteral("http://host/door.html")) << type;
        EXPECT_EQ(eventArgs(E::MouseOverHotSpot)[0][0].asString(), QStringLiteral("door"));
        // A document that refuses the status line stops neither the relay nor the box.
        page.window->refuse = true;
        man().raise(ME::MouseLeaveHotSpot);
        EXPECT_EQ(view()->txtDescription->text(), QString());
        // The relay still happens while the status line is refused, and the description box is
        // still emptied.
        EXPECT_EQ(eventCount(E::MouseLeaveHotSpot), 1);
        page.window->refuse = false;
        man().raise(ME::MouseLeaveHotSpot);
        // Once the window answers again, leaving the hotspot clears the status line.
        EXPECT_EQ(page.status(), QString());
        // Closed and the log cleared so that the next document type starts over.
        site->close();
        clearLog();
    }
}

// ---- context menu ------------------------------------------------------------------------------

// The enabled items when the menu shows, and its default item ("-" when it did not show).
struct MenuSeen {
    // One character per menu item: 1 for enabled, 0 for disabled, - for a separator.
    QString enabled;
    // -2 is left when no menu showed. A shown menu with no default item gives -1.
    int defaultItem = -2;
};

// Right-clicks the video and reports the menu shown. The click comes either as a MouseDown from
// the manager (button 2, not on a hotspot) or as a real Qt click. choose picks the item the
// scripted menu returns; -1 leaves the item unchosen.
MenuSeen rightClick(ControlTest& t, FakeManager& man, bool viaManager, int choose = -1)
{
    // Records each menu the control shows during this call.
    ScriptedPopupMenus menus;
    if (choose >= 0) menus.choose(choose);
    if (viaManager)
        man.raise(ME::MouseDown, {Variant(std::int16_t(2)), Variant(std::int16_t(0)), Variant(5.0f), Variant(6.0f), Variant(false)});
    else
        QTest::mouseClick(t.view()->picVideo, Qt::RightButton, {}, QPoint(5, 5));
    MenuSeen seen;
    if (menus.shown().empty()) return seen;
    const PopupMenuRequest& menu = menus.shown().back();
    EXPECT_EQ(menu.title, QStringLiteral("Zelmarin Control"));
    for (const PopupMenuItem& item : menu.items) seen.enabled += item.separator ? QLatin1Char('-') : item.enabled ? QLatin1Char('1') : QLatin1Char('0');
    seen.defaultItem = menu.defaultItem;
    return seen;
}

TEST_F(ControlTest, ContextMenuStates)
{
    embed();
    // With nothing loaded, only the last two items are enabled and there is no default item,
    // whether the click comes through Qt or through the manager.
    MenuSeen m = rightClick(*this, man(), false);
    EXPECT_EQ(m.enabled, QStringLiteral("000-00-000-11"));
    EXPECT_EQ(m.defaultItem, -1);
    m = rightClick(*this, man(), true);
    EXPECT_EQ(m.enabled, QStringLiteral("000-00-000-11"));
    // Of the two clicks, only the manager's MouseDown is relayed as an event.
    EXPECT_EQ(eventCount(E::MouseDown), 1);

    open(QStringLiteral("/m/a.zmf"));
    m = rightClick(*this, man(), true);  // stopped
    EXPECT_EQ(m.enabled, QStringLiteral("100-10-000-11"));
    // The default item follows the state: 0 when stopped or paused, 1 while running.
    EXPECT_EQ(m.defaultItem, 0);
    call("MediaRun");
    put("EnableHotSpotEffects", Variant(true));
    m = rightClick(*this, man(), true);
    EXPECT_EQ(m.enabled, QStringLiteral("011-01-000-11"));
    EXPECT_EQ(m.defaultItem, 1);
    call("MediaPause");
    put("FileName", Variant(QStringLiteral("/m/b.avi")));  // history: back is possible
    // The open leaves the item stopped; pausing again gives the paused menu.
    call("MediaPause");
    m = rightClick(*this, man(), true);
    EXPECT_EQ(m.enabled, QStringLiteral("101-00-110-11"));
    EXPECT_EQ(m.defaultItem, 0);

    // On a hotspot, or with the menu switched off: no menu.
    ScriptedPopupMenus menus;
    man().raise(ME::MouseDown, {Variant(std::int16_t(2)), Variant(std::int16_t(0)), Variant(1.0f), Variant(1.0f), Variant(true)});
    put("EnableContextMenu", Variant(false));
    man().raise(ME::MouseDown, {Variant(std::int16_t(2)), Variant(std::int16_t(0)), Variant(1.0f), Variant(1.0f), Variant(false)});
    EXPECT_TRUE(menus.shown().empty());
}

TEST_F(ControlTest, MenuCommands)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    put("ShowEffectBar", Variant(false));
    // With the effect bar hidden, menu item 4 still switches effects on, and the hidden button
    // follows.
    rightClick(*this, man(), true, 4);  // Show Effects
    EXPECT_TRUE(get("EnableHotSpotEffects").asBoolean());
    EXPECT_TRUE(view()->effectButton->isChecked());
    EXPECT_EQ(view()->effectButton->toolTip(), QStringLiteral("Hide Effects"));
    // Showing the bar again keeps the button checked.
    put("ShowEffectBar", Variant(true));
    EXPECT_TRUE(view()->effectButton->isChecked());
    rightClick(*this, man(), true, 0);  // Run
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
}

TEST_F(ControlTest, WidgetsTakeTheComputedGeometry)
{
    // Embedded at 320 by 300 pixels.
    embed(nullptr, 320, 300);
    put("ShowPositionControls", Variant(true));
    open(QStringLiteral("/m/a.zmf"));
    auto* v = view();
    EXPECT_EQ(v->size(), QSize(320, 300));
    // The 240-wide panel is centred: (320 - 240) / 2 = 40. It sits at 238, 4 pixels below the
    // 234-high video. The description starts 2 below the panel (238 + 29 + 2 = 269) and is inset 2
    // on each side, giving 42 and 236.
    EXPECT_EQ(v->picVideo->geometry(), QRect(0, 0, 320, 234));
    EXPECT_EQ(v->picControl->geometry(), QRect(40, 238, 240, 29));
    EXPECT_EQ(v->txtDescription->geometry(), QRect(42, 269, 236, 27));
    EXPECT_EQ(v->imgIndicator->geometry(), QRect(2, 4, 24, 24));
    EXPECT_EQ(v->tlbEffectCtrl->geometry(), QRect(30, 2, 25, 26));
    EXPECT_EQ(v->tlbMediaCtrl->geometry(), QRect(59, 2, 47, 26));
    EXPECT_EQ(v->tlbPosCtrl->geometry(), QRect(110, 2, 93, 26));
    EXPECT_EQ(v->sldTracker->geometry(), QRect(205, 8, 33, 17));
    // The site's extent is in twips, so it is the pixel size times twipsPerPixel.
    EXPECT_EQ(site->height(), 300 * site->twipsPerPixel());
    // The container narrows the control: it widens itself back to the panel's width.
    site->setExtent(200 * site->twipsPerPixel(), 300 * site->twipsPerPixel());
    EXPECT_EQ(v->width(), 240);
    EXPECT_EQ(site->width(), 240 * site->twipsPerPixel());
    // Hiding the description shrinks the control around the video and the panel.
    site->setExtent(320 * site->twipsPerPixel(), 300 * site->twipsPerPixel());
    put("ShowDescription", Variant(false));
    // Without the description the height becomes 238 + 29 + 4 = 271, while the video keeps its
    // 234.
    EXPECT_EQ(v->size(), QSize(320, 271));
    EXPECT_EQ(v->picVideo->height(), 234);
    EXPECT_FALSE(v->txtDescription->isVisible());
    // The manager is given the video's new rectangle.
    EXPECT_TRUE(man().log.contains(QStringLiteral("AdjustGraphSize(0,0,320,234)")));
}

TEST_F(ControlTest, EveryPanelButtonShowsWhole)
{
    // Each panel option alone and all together, at the panel's own width and wider.
    struct Case {
        bool indicator, effect, position, tracker;
        int width;
    };
    // Each case sets the four options and a width on the same control. Widths of 240, 320 and 600
    // cover the panel's own width and wider.
    const Case cases[] = {{true, true, true, true, 240},   {true, true, true, true, 320},  {true, true, false, true, 240},
                          {false, false, true, true, 240}, {true, false, true, false, 240}, {false, true, true, true, 600}};
    embed(nullptr, 320, 300);
    open(QStringLiteral("/m/a.zmf"));
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.indicator << k.effect << k.position << k.tracker << " " << k.width);
        put("ShowIndicator", Variant(k.indicator));
        put("ShowEffectBar", Variant(k.effect));
        put("ShowPositionControls", Variant(k.position));
        put("ShowTracker", Variant(k.tracker));
        site->setExtent(k.width * site->twipsPerPixel(), 300 * site->twipsPerPixel());
        // panelFaults lists every layout problem it finds; an empty list passes.
        EXPECT_EQ(panelFaults(view(), view()).join(QLatin1Char('\n')).toStdString(), "");
        // Two media buttons always show, plus one for the effect bar and four for the position
        // controls. The indicator and the tracker are not tool buttons.
        const int buttons = 2 + (k.effect ? 1 : 0) + (k.position ? 4 : 0);
        int shown = 0;
        for (QToolButton* b : view()->picControl->findChildren<QToolButton*>()) shown += b->isVisibleTo(view()) ? 1 : 0;
        EXPECT_EQ(shown, buttons);
        // The panel stays centred under the video as the control is sized.
        EXPECT_EQ(view()->picControl->x(), (view()->picVideo->width() - 240) / 2);
    }
}

TEST_F(ControlTest, DescriptionBoxGivesTheFocusToTheVideo)
{
    embed();
    // The host window is activated so that focus changes take effect.
    host.activateWindow();
    view()->txtDescription->setFocus();
    // Processing events lets the control move the focus off the description box.
    QApplication::processEvents();
    EXPECT_FALSE(view()->txtDescription->hasFocus());
}

// ---- panel, tracker, watchdog ------------------------------------------------------------------

TEST_F(ControlTest, PositionButtons)
{
    embed();
    // A 60000 duration makes the step a round 3000, one twentieth of it.
    man().duration = 60000;
    put("ShowPositionControls", Variant(true));
    open(QStringLiteral("/m/a.zmf"));
    struct Case {
        std::int32_t from;
        int button;
        std::int32_t to;
    };
    // Buttons: 0 goes to the start, 1 back a step, 2 forward a step, 3 to the end. Steps are
    // clamped, so 2000 back gives 0 and 58000 forward gives 60000.
    const Case cases[] = {{10000, 2, 13000}, {13000, 1, 10000}, {2000, 1, 0}, {58000, 2, 60000}, {30000, 0, 0}, {30000, 3, 60000}};
    for (const Case& k : cases) {
        man().position = k.from;
        man().log.clear();
        view()->positionButtons[std::size_t(k.button)]->trigger();
        EXPECT_EQ(man().position, k.to) << k.from << " button " << k.button;
        EXPECT_EQ(man().log.first(), QStringLiteral("MediaPause"));  // stopped: paused for the seek
        EXPECT_EQ(man().log.last(), QStringLiteral("MediaStop"));
    }
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    // Seeks while stopped raise no events.
    EXPECT_TRUE(log.isEmpty());
    man().duration = 12345;
    put("FileName", Variant(QStringLiteral("/m/b.zmf")));
    man().position = 1000;
    view()->positionButtons[2]->trigger();
    // With the 12345 duration the step is 617.25, and 1000 + 617.25 rounds to 1617. Going back,
    // 1617 - 617.25 = 999.75.
    EXPECT_EQ(man().position, 1617);
    view()->positionButtons[1]->trigger();
    EXPECT_EQ(man().position, 1000);  // 999.75 rounds to 1000
}

TEST_F(ControlTest, TrackerDragPausesAndResumes)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    // The selection ends at 10000, inside the 12345 duration.
    put("SelectionEnd", Variant(10000));
    call("MediaRun");
    man().log.clear();
    control::TrackerSlider* slider = view()->sldTracker;
    // Holding the slider down acts as the start of a drag. The first move pauses playback.
    slider->setSliderDown(true);
    slider->setValue(11000);  // past the selection: held at its end
    EXPECT_EQ(man().position, 10000);
    EXPECT_EQ(slider->value(), 10000);
    EXPECT_EQ(man().log.first(), QStringLiteral("MediaPause"));
    view()->tick();  // the watchdog keeps out of a drag
    EXPECT_EQ(man().position, 10000);
    man().log.clear();
    // Releasing the slider resumes playback with MediaPlay, and the state is running again.
    slider->setSliderDown(false);
    EXPECT_EQ(man().log.last(), QStringLiteral("MediaPlay"));
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
}

TEST_F(ControlTest, TrackerKeyStepSeeksAndSettles)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    control::TrackerSlider* slider = view()->sldTracker;
    // A page step moves by 2469, a fifth of 12345. It seeks the stopped item as pause, seek, stop.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(man().position, 2469);
    EXPECT_EQ(man().log, QStringList({"MediaPause", "Position=2469", "MediaStop"}));
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
}

TEST_F(ControlTest, WatchdogAtTheEndOfTheSelection)
{
    struct Case {
        bool loop, rewind;
        int state;
        std::int32_t position;
        bool timer;
    };
    // At the selection end there are three outcomes. LoopPlay returns to the start and keeps
    // running. AutoRewind alone rewinds, stops and turns the watchdog off. With neither, the item
    // pauses at the end and the timer stays active.
    const Case cases[] = {{true, false, zmocx_running, 1000, true}, {false, true, zmocx_stopped, 1000, false}, {false, false, zmocx_paused, 9000, true}};
    for (const Case& k : cases) {
        // Each case embeds a new control and closes it at the end.
        embed();
        open(QStringLiteral("/m/a.zmf"));
        put("SelectionStart", Variant(1000));
        put("SelectionEnd", Variant(9000));
        put("LoopPlay", Variant(k.loop));
        put("AutoRewind", Variant(k.rewind));
        call("MediaRun");
        // The fake is placed at the selection end before a single watchdog tick.
        man().position = 9000;
        view()->tick();
        EXPECT_EQ(get("MediaState").asLong(), k.state);
        EXPECT_EQ(man().position, k.position);
        EXPECT_EQ(view()->timer->isActive(), k.timer);
        EXPECT_EQ(view()->sldTracker->value(), k.position);
        site->close();
    }
}

TEST_F(ControlTest, WatchdogStopsWhenThePageNavigatesAway)
{
    PageDocument page(QStringLiteral("HTMLDocument"), QStringLiteral("http://host/page.html"));
    site->setHostingObject(ComPtr<IDispatch>(page.document.get()));
    PropertyBagPage bag(PropertyBagPage::Parameters{{"FileName", "clip.zmf"}});
    embed(&bag);
    call("MediaRun");
    // A tick while the page is unchanged keeps playback running.
    view()->tick();
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
    // Once the page reports another address, the next tick stops the item and calls the manager's
    // ClearZmAction.
    page.setLocation(QStringLiteral("http://host/other.html"));
    man().log.clear();
    view()->tick();
    EXPECT_EQ(get("MediaState").asLong(), zmocx_stopped);
    EXPECT_TRUE(man().log.contains(QStringLiteral("ClearZmAction")));
}

TEST_F(ControlTest, IndicatorFollowsHotspots)
{
    embed();
    put("FileName", Variant(QStringLiteral("/m/a.avi")));
    // The fake now reports a hotspot under playback.
    man().hasHotSpot = true;
    view()->tick();
    call("MediaRun");
    view()->tick();
    EXPECT_FALSE(view()->lampIsRed());  // a plain video stays green
    put("FileName", Variant(QStringLiteral("/m/a.zmf")));
    call("MediaRun");
    view()->tick();
    EXPECT_TRUE(view()->lampIsRed());
    man().refused.insert(QStringLiteral("/m/bad.zmf"));
    // The fake's names are cleared so that after the refused open it reports nothing loaded.
    man().zmFileName.clear();
    man().videoFileName.clear();
    put("FileName", Variant(QStringLiteral("/m/bad.zmf")));
    // After the failed open the lamp is off and the run button is disabled.
    EXPECT_FALSE(view()->lampIsRed());
    EXPECT_FALSE(view()->mediaButtons[0]->isEnabled());
}

// ---- history -----------------------------------------------------------------------------------

TEST_F(ControlTest, BackAndForwardRestoreTheLeftState)
{
    embed();
    put("FileName", Variant(QStringLiteral("/m/a.zmf")));
    EXPECT_FALSE(get("CanBackPlay").asBoolean());
    Variant root;
    Args none;
    // GotoRootZmf returns false when already at the first entry.
    invokeByName(control(), QStringLiteral("GotoRootZmf"), InvokeKind::Method, none, &root);
    EXPECT_FALSE(root.asBoolean());
    // Selection, effects, running state and position are all set on the first file, so going back
    // can be shown to restore each of them.
    put("SelectionStart", Variant(1000));
    put("SelectionEnd", Variant(6000));
    put("EnableHotSpotEffects", Variant(true));
    call("MediaRun");
    man().position = 3000;
    clearLog();
    put("FileName", Variant(QStringLiteral("/m/b.zmf")));
    EXPECT_EQ(log.first(), QStringLiteral("event:11"));  // paused before the next open
    EXPECT_TRUE(get("CanBackPlay").asBoolean());
    man().log.clear();
    call("BackPlay");
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/a.zmf"));
    EXPECT_EQ(get("SelectionStart").asLong(), 1000);
    EXPECT_EQ(get("SelectionEnd").asLong(), 6000);
    // The position saved on leaving, 3000, is sought again.
    EXPECT_EQ(man().position, 3000);
    EXPECT_TRUE(get("EnableHotSpotEffects").asBoolean());
    EXPECT_EQ(get("MediaState").asLong(), zmocx_running);
    EXPECT_TRUE(get("CanForwardPlay").asBoolean());
    call("BackPlay");  // nothing before the root
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/a.zmf"));
    call("ForwardPlay");
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/b.zmf"));
    // From the second entry, GotoRootZmf goes to the first and returns true. The later entry stays
    // reachable forward.
    invokeByName(control(), QStringLiteral("GotoRootZmf"), InvokeKind::Method, none, &root);
    EXPECT_TRUE(root.asBoolean());
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/a.zmf"));
    EXPECT_TRUE(get("CanForwardPlay").asBoolean());
}

TEST_F(ControlTest, OpeningAfterGoingBackDropsTheLaterEntries)
{
    embed();
    // Three opens make a history of a, b and c; two steps back reach a.
    for (const char* n : {"/m/a.zmf", "/m/b.zmf", "/m/c.zmf"}) put("FileName", Variant(QString::fromLatin1(n)));
    call("BackPlay");
    call("BackPlay");
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/a.zmf"));
    // An open after going back drops b and c and appends d.
    put("FileName", Variant(QStringLiteral("/m/d.zmf")));
    EXPECT_TRUE(get("CanBackPlay").asBoolean());
    EXPECT_FALSE(get("CanForwardPlay").asBoolean());
    call("BackPlay");
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/a.zmf"));
    EXPECT_FALSE(get("CanBackPlay").asBoolean());  // a single entry: B and C are gone
    call("ForwardPlay");
    EXPECT_EQ(get("FileName").asString(), QStringLiteral("/m/d.zmf"));
}

TEST_F(ControlTest, OpenInDesignModeLoadsButLeavesTheState)
{
    // Design mode is set before embedding.
    site->setUserMode(false);
    embed();
    put("FileName", Variant(QStringLiteral("/m/a.zmf")));
    EXPECT_EQ(eventCount(E::OpenComplete), 1);
    // The open completes, but the state stays unready and the manager's action is not enabled.
    EXPECT_EQ(get("MediaState").asLong(), zmocx_unready);
    EXPECT_EQ(man().status, manager::zmStopped);
    EXPECT_FALSE(man().log.contains(QStringLiteral("EnableAction=True")));
    put("FileName", Variant(QStringLiteral("/m/b.zmf")));
    EXPECT_FALSE(get("CanBackPlay").asBoolean());  // nothing stored in design mode
}

// ---- destruction -------------------------------------------------------------------------------

TEST_F(ControlTest, DestructionStopsTheManagerBeforeItStopsListening)
{
    embed();
    open(QStringLiteral("/m/a.zmf"));
    call("MediaRun");
    FakeManager* fake = FakeManager::last();
    // Holding a reference lets the fake outlive the control, so its log can be read afterwards.
    ComPtr<FakeManager> keep(fake);
    fake->errorOnClear = true;  // its last events come while the control goes
    clearLog();
    // Releases the control; processing events then lets the deferred deletion run.
    release();
    QApplication::processEvents();
    // The manager is cleared and its sinks detached. The error it raises while clearing reaches
    // neither the host's events nor a prompt.
    EXPECT_TRUE(fake->log.contains(QStringLiteral("MediaClear")));
    EXPECT_EQ(fake->sinkCount(), 0);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ControlTest, DestructionAfterMediaClearCallsNothing)
{
    embed();
    // Held so the fake outlives the control's release of it.
    ComPtr<FakeManager> fake(FakeManager::last());
    ASSERT_TRUE(fake);
    call("MediaClear");
    ASSERT_FALSE(fake->log.isEmpty());
    EXPECT_EQ(fake->log.last(), QStringLiteral("MediaClear"));
    EXPECT_EQ(fake->sinkCount(), 0);  // let go, its events no longer heard
    fake->log.clear();
    clearLog();
    // QPointer becomes null when the view is deleted, which shows the control has gone.
    const QPointer<QWidget> shown(view());
    ASSERT_TRUE(shown);
    release();
    // Delivering deferred deletes makes the view's deletion happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());  // the control has ended
    // A control whose manager was already cleared makes no further manager calls while it ends.
    EXPECT_TRUE(fake->log.isEmpty()) << fake->log.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(ControlTest, ConstructionDisablesTheManagersOwnMenuAndHistory)
{
    embed();
    // The first two calls the control makes on a new manager switch off the manager's own menu and
    // its navigation.
    EXPECT_EQ(man().log.mid(0, 2), QStringList({"EnableMenu=False", "AllowNavigation=False"}));
}

}  // namespace
