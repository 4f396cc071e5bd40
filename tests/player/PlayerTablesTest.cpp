// The player's pure pieces as tables: the open road's names, the window layout calculator and the
// browser hand-off (file URLs, which links go on, the order of the tries and the one argument).

#include "platform/system/ScriptedPrompts.h"
#include "platform/system/BrowserHandoff.h"
#include "platform/system/DdeClient.h"
#include "player/shell/LinkPanel.h"
#include "player/shell/OpenRoad.h"
#include "player/shell/WindowLayout.h"
#include "tests/support/RecordedBrowser.h"

#include <gtest/gtest.h>

using namespace zm;
using namespace zm::player;

// The arguments after the program name are joined with single spaces, then one quote is taken from
// each end. For example "\"\"x\"\"" loses only its outer pair and gives "\"x\"", and an empty
// argument list gives an empty name.
TEST(OpenRoadTest, CommandLineTakesEverythingButOneQuoteAtEachEnd)
{
    const struct {
        QStringList args;
        QString name;
    } cases[] = {
        {{"zmPlayer"}, ""},
        {{"zmPlayer", "\"/a b/c.zmf\""}, "/a b/c.zmf"},
        {{"zmPlayer", "/a", "b.zmf"}, "/a b.zmf"},  // split by a shell: joined again
        {{"zmPlayer", " x "}, " x "},              // no trimming
        {{"zmPlayer", "\"x"}, "x"},
        {{"zmPlayer", "\"\"x\"\""}, "\"x\""},       // only one quote at each end
        {{"zmPlayer", "-h"}, "-h"},                 // no switches
    };
    // The arguments are joined with '|' in the failure message so their boundaries stay visible.
    for (const auto& c : cases) EXPECT_EQ(OpenRoad::commandLineName(c.args), c.name) << c.args.join('|').toStdString();
}

// Backslashes in a relative name become slashes, so sub\x.zmf turns into /opt/zm/bin/sub/x.zmf.
// Names with a root, a drive, a UNC prefix or a URL scheme come back unchanged, and so does the
// empty name.
TEST(OpenRoadTest, OnlyATrulyRelativeNameIsJoinedToTheProgramFolder)
{
    const QString folder = QStringLiteral("/opt/zm/bin");
    const struct {
        QString name, result;
    } cases[] = {
        {"demo.zmf", "/opt/zm/bin/demo.zmf"},
        {"my file.zmf", "/opt/zm/bin/my file.zmf"},
        {"sub\\x.zmf", "/opt/zm/bin/sub/x.zmf"},
        {"/home/u/a.zmf", "/home/u/a.zmf"},
        {"C:\\x\\a.zmf", "C:\\x\\a.zmf"},
        {"c:/x/a.zmf", "c:/x/a.zmf"},
        {"\\\\server\\share\\a.zmf", "\\\\server\\share\\a.zmf"},
        {"http://host/a.zmf", "http://host/a.zmf"},
        {"file:///tmp/a.zmf", "file:///tmp/a.zmf"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(OpenRoad::absoluteName(c.name, folder), c.result) << c.name.toStdString();
}

namespace {
// 15 twips per pixel, frames of 4 pixels, caption and menu of 20.
WindowMetrics metrics()
{
    // Each expected result in these tests is these pixel values times 15: frames give 60 per side,
    // and the caption and menu give 300 each.
    WindowMetrics m;
    m.frameWidth = m.frameHeight = 4;
    m.captionHeight = m.menuHeight = 20;
    return m;
}
// The two heights are in the same units as the results, 36 and 20 pixels.
constexpr int kStrip = 540, kStatus = 300;
}  // namespace

TEST(WindowLayoutTest, MinimumsAndSnapBack)
{
    const WindowMetrics m = metrics();
    // 120 is two side frames of 60. 720 is the caption's 300 plus the menu's 300 plus top and
    // bottom frames of 60 each.
    EXPECT_EQ(m.sideFrames(), 120);
    EXPECT_EQ(m.chrome(), 720);
    const int minW = WindowLayout::minWidth(m, 3000);
    const int minH = WindowLayout::minHeight(m, kStatus, kStrip);
    // The minimum width is the 3000 asked for plus the 120 of side frames.
    EXPECT_EQ(minW, 3120);
    EXPECT_EQ(minH, 300 + 300 + 540 + 900 + 120);  // the menu bar is not part of it

    const struct {
        int w, h;
        bool snapped;
        int width, height;
    } cases[] = {
        {6000, 5000, false, 6000, 5000},
        {2000, 5000, true, 3120, 5000},
        {6000, 1000, true, 6000, minH},
        {100, 100, true, 3120, minH},
        {60000, 50000, false, 60000, 50000},  // beyond 16 bits: a second or large screen
    };
    // Snapped or not, each result keeps the same relations. For 6000x5000 that gives a strip width
    // of 5880, a control left of 60, a control width of 5760 and a control height of
    // 5000-540-300-720 = 3440.
    for (const auto& c : cases) {
        const ResizeResult r = WindowLayout::resize(m, c.w, c.h, minW, minH, kStrip, kStatus);
        EXPECT_EQ(r.snapped, c.snapped) << c.w << 'x' << c.h;
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.stripWidth, c.width - 120);
        EXPECT_EQ(r.controlLeft, 60);
        EXPECT_EQ(r.controlWidth, c.width - 240);
        EXPECT_EQ(r.controlHeight, c.height - kStrip - kStatus - 720);
    }
}

TEST(WindowLayoutTest, LogoWindowAndFitAroundTheControl)
{
    const WindowMetrics m = metrics();
    const LogoResult logo = WindowLayout::arrangeLogo(m, 9000, 4500, 2250, kStrip, kStatus);
    // The width is the logo's 4500 plus 240, and the logo sits one side frame (60) in.
    EXPECT_EQ(logo.width, 4740);
    EXPECT_EQ(logo.logoLeft, 60);
    EXPECT_EQ(logo.height, 600 + 540 + 2250 + 300 + 120);
    EXPECT_EQ(logo.stripWidth, 9000 - 120);

    const FitResult wide = WindowLayout::fitToControl(m, 4800, 3600, 3120, kStrip, kStatus);
    // 4800 is above the 3120 minimum, so the width is simply 4800 plus 240. A panel width of -1
    // means the panel keeps its own width.
    EXPECT_EQ(wide.width, 5040);
    EXPECT_EQ(wide.height, kStatus + kStrip + 3600 + 720);
    EXPECT_EQ(wide.controlLeft, 60);
    EXPECT_EQ(wide.controlTop, kStrip);
    EXPECT_EQ(wide.controlPanelWidth, -1);

    // Narrower than the minimum: the window is the minimum wide, the control centred, its panel
    // as wide as the tool bar's items.
    const FitResult narrow = WindowLayout::fitToControl(m, 2000, 1500, 3120, kStrip, kStatus);
    // 2000 is below the minimum, so the width becomes 3120 plus 120. The control is centred in the
    // 3120 inside the frames: (3120-2000)/2 = 560.
    EXPECT_EQ(narrow.width, 3240);
    EXPECT_EQ(narrow.controlLeft, 560);
    EXPECT_EQ(narrow.controlPanelWidth, 192);

    // The control widened to that panel (192 pixels) is centred again in the same window.
    EXPECT_EQ(WindowLayout::centredLeft(m, narrow.width, 192 * 15), 120);
    // centredLeft centres within the width less 120: (3240-120-2880)/2 = 120 and (5040-120-4800)/2
    // = 60.
    EXPECT_EQ(WindowLayout::centredLeft(m, wide.width, 4800), 60);

    const FitResult huge = WindowLayout::fitToControl(m, 40000, 36000, 3120, kStrip, kStatus);
    // Nothing caps large sizes: 40000 plus 240 gives 40240.
    EXPECT_EQ(huge.width, 40240);
    EXPECT_EQ(huge.height, kStatus + kStrip + 36000 + 720);
}

TEST(WindowLayoutTest, RestoredPositionsAreClamped)
{
    const struct {
        int pos, extent, result;
    } cases[] = {
        {-32767, 19200, -32767}, {-10, 19200, -32767}, {-40, 19200, -32767}, {0, 19200, 0},
        {19200, 19200, 19200},   {19201, 19200, 19100}, {50000, 19200, 19100}, {40000, 57600, 40000},
    };
    // A negative position comes back as -32767, meaning not set. Positions from 0 to the extent
    // are kept, anything past it becomes the extent less 100 (19201 gives 19100), and a wider
    // extent of 57600 keeps 40000.
    for (const auto& c : cases) EXPECT_EQ(WindowLayout::clampToScreen(c.pos, c.extent), c.result) << c.pos;
}

TEST(BrowserHandoffTest, PathsBecomeFileUrlsAndOtherTextStays)
{
    const struct {
        QString in, out;
    } cases[] = {
        {"/tmp/a b.htm", "file:///tmp/a%20b.htm"},
        {"C:\\dir\\page.htm", "file:///C|\\dir\\page.htm"},
        {"\\\\srv\\s\\p.htm", "file:///\\\\srv\\s\\p.htm"},
        {"http://example.org/x?a=1", "http://example.org/x?a=1"},
        {"www.example.org", "www.example.org"},
    };
    // A Unix path gets its space percent-encoded. A drive path keeps its backslashes but its colon
    // becomes '|', and a UNC path is prefixed as it stands. Web addresses pass through unchanged.
    for (const auto& c : cases) EXPECT_EQ(BrowserHandoff::pathToFileUrl(c.in), c.out) << c.in.toStdString();
}

TEST(BrowserHandoffTest, OnlyWebAndFileLinksGoOn)
{
    const struct {
        QString url;
        bool ok;
    } cases[] = {
        {"http://a/b", true},      {"HTTPS://a/b", true},       {"ftp://a/b", true},   {"file:///tmp/x.htm", true},
        {"www.example.org", true}, {"-P profile", false},       {"--new-window", false}, {"javascript:alert(1)", false},
        {"data:text/html,x", false}, {"mailto:a@b", true},      {"", false},           {"  ", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BrowserHandoff::acceptable(c.url), c.ok) << c.url.toStdString();
}

namespace {

class FakeDde : public DdeClient {
public:
    // A service left out of the map answers activation with NoServer.
    QMap<QString, Result> activation;  // by service; missing: no server
    QStringList requests;
    Result request(const QString& service, const QString& topic, const QString& item, int* error, QString* description) override
    {
        requests << service + QLatin1Char('|') + topic + QLatin1Char('|') + item;
        // Only activation consults the map; every other topic succeeds. So the first service that
        // activates also takes the open request.
        const Result r = topic == QLatin1String("WWW_Activate") ? activation.value(service, Result::NoServer) : Result::Done;
        // A failure fills in code 1 and the text busy, which the prompt shows as 1:busy.
        if (r == Result::Failed) *error = 1, *description = QStringLiteral("busy");
        return r;
    }
};

// The desktop's browser is the recorded one (tests/support); which browser a desktop names, and
// what becomes of one that cannot start, is the browser choice's test (tests/platform).
class HandoffFixture : public ::testing::Test {
protected:
    // The fake is installed for each test and removed afterwards, so later tests get the real
    // client again.
    void SetUp() override { DdeClient::install(&dde); }
    void TearDown() override { DdeClient::install(nullptr); }

    FakeDde dde;
    ScriptedPrompts prompts;
    zmtest::RecordedBrowser browser;
    QStringList status;
    // The callback collects each status text and ignores the flag.
    BrowserHandoff handoff{[this](const QString& t, bool) { status << t; }};
};

}  // namespace

TEST_F(HandoffFixture, ARunningBrowserTakesTheLinkByDdeInOrder)
{
    dde.activation[QStringLiteral("Netscape")] = DdeClient::Result::Done;
    EXPECT_EQ(handoff.handOff(QStringLiteral("http://a/b")), QStringLiteral("dde:Netscape"));
    // Activation sends 0xffffffff,0. The open request carries the link followed by the same value
    // in decimal, 4294967295.
    EXPECT_EQ(dde.requests, QStringList({"Netscape|WWW_Activate|0xffffffff,0", "Netscape|WWW_OpenURL|http://a/b,,4294967295,0,,,,"}));
    EXPECT_TRUE(browser.launched().isEmpty());

    dde.requests.clear();
    dde.activation.clear();
    dde.activation[QStringLiteral("IExplore")] = DdeClient::Result::Done;
    EXPECT_EQ(handoff.handOff(QStringLiteral("http://a/b")), QStringLiteral("dde:IExplore"));
    // Three requests: Netscape's activation answers NoServer, then IExplore is activated and opens
    // the link, which shows that Netscape is always asked first.
    EXPECT_EQ(dde.requests.size(), 3);
    EXPECT_TRUE(prompts.shown().empty());
    // Each hand-off shows Opening URL... and clears the status with an empty text when done.
    EXPECT_EQ(status, QStringList({"Opening URL...", "", "Opening URL...", ""}));
}

TEST_F(HandoffFixture, ABusyBrowserIsToldAndTheDefaultBrowserGetsTheLinkAsOneArgument)
{
    dde.activation[QStringLiteral("Netscape")] = DdeClient::Result::Failed;
    // The link holds a space and shell characters, and the launch record must show it as one
    // argument after the program name.
    const QString url = QStringLiteral("http://a/b c;rm -rf x");
    EXPECT_EQ(handoff.handOff(url), QStringLiteral("browser:") + browser.program());
    // A Failed activation gives exactly one prompt carrying the error code and description, and
    // the link then goes to the default browser, as the Launching Browser... status shows.
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text,
              QStringLiteral("Can not communicate with current browser. The browser may currently be busy.\r\n1:busy"));
    EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Corvane Zelmarin Player"));
    EXPECT_EQ(browser.launched(), QStringList({browser.program() + QLatin1Char(' ') + url}));
    EXPECT_EQ(status, QStringList({"Opening URL...", "Launching Browser...", ""}));
}

TEST_F(HandoffFixture, LocalPagesGoAsFileUrlsAndOptionsOrOtherSchemesAreRefused)
{
    // Both services answer NoServer, so the local page goes to the browser, already turned into a
    // file URL.
    handoff.handOff(QStringLiteral("/tmp/page one.htm"));
    EXPECT_EQ(browser.launched(), QStringList({browser.program() + QStringLiteral(" file:///tmp/page%20one.htm")}));
    for (const char* bad : {"-remote", "javascript:alert(1)", "data:text/html,x"}) {
        prompts.clear();
        EXPECT_EQ(handoff.handOff(QString::fromLatin1(bad)), QStringLiteral("refused")) << bad;
        // A refused link still ends with an empty status text.
        EXPECT_EQ(status.last(), QString());
        // Refused, and told: never dropped in silence.
        ASSERT_EQ(prompts.shown().size(), 1u) << bad;
        EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Load the HTML page failed"));
        EXPECT_EQ(prompts.shown()[0].title, QStringLiteral("Corvane Zelmarin Player"));
        EXPECT_TRUE(prompts.shown()[0].style & vbCritical);
    }
    // The new-browser road of the bookmark window refuses the same links.
    prompts.clear();
    EXPECT_FALSE(handoff.openInDefaultBrowser(QStringLiteral("javascript:alert(1)")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, QStringLiteral("Load the HTML page failed"));
    EXPECT_EQ(browser.launched().size(), 1);
    // Both requests come from the local page's hand-off, one activation per service. Each refused
    // link was turned away before any request was made.
    EXPECT_EQ(dde.requests.size(), 2);  // the refused links never reached DDE
    // A mail link is handed on as a web link is.
    EXPECT_EQ(handoff.handOff(QStringLiteral("mailto:a@b.c")), QStringLiteral("browser:") + browser.program());
    EXPECT_EQ(browser.launched().last(), browser.program() + QStringLiteral(" mailto:a@b.c"));
}

TEST(LinkPanelTest, BevelFollowsThePointerAndAReleaseOverThePanelOpens)
{
    using M = LinkPanelMouse;
    using B = BevelType;
    struct Case {
        M event;
        bool inside;
        int buttons;
        LinkPanelStep step;
    };
    const Case cases[] = {
        {M::Move, true, 0, {B::Raised}},   {M::Move, true, 1, {B::Insert}},   {M::Move, false, 1, {B::None}},
        {M::Move, false, 0, {B::None}},    {M::Down, true, 1, {B::Insert}},   {M::Down, true, 2, {B::Insert}},
        {M::Down, false, 1, {B::None}},    {M::Up, true, 1, {B::Raised, true}}, {M::Up, true, 2, {B::Raised, true}},
        {M::Up, false, 1, {B::None}},      {M::Up, true, 0, {B::None}},       {M::Leave, false, 0, {B::None}},
    };
    // Moving inside raises the bevel, or insets it while a button is held, and leaving always
    // clears it. A release inside with any button held gives Raised and the open flag, while a
    // release with no button held does nothing.
    for (const Case& c : cases)
        EXPECT_EQ(linkPanelStep(c.event, c.inside, c.buttons), c.step) << int(c.event) << ' ' << c.inside << ' ' << c.buttons;
}

TEST(DdeClientTest, LinuxHasNoServer)
{
    int error = 0;
    QString text;
    // On Linux the real client has no server for any request and reports kNoConversation as its
    // error.
    EXPECT_EQ(DdeClient::current().request(QStringLiteral("Netscape"), QStringLiteral("WWW_Activate"), QStringLiteral("0xffffffff,0"), &error, &text),
              DdeClient::Result::NoServer);
    EXPECT_EQ(error, DdeClient::kNoConversation);
}
