// The plug-in library driven as a browser drives it: its exports, instances, windows, streams and
// notifications, with a recording converter registered in the process under the converter's ProgID.

#include "interfaces/ContentOrigin.h"
#include "interfaces/ZmNetsPI.h"
#include "interfaces/NpApi.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/ui/WindowHandles.h"
#include "platform/ui/WindowMessages.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace zm;

namespace {

// Every browser function, the recording converter and every page window append one line here.
// Tests compare whole sequences, so both order and exact text matter. SetUp clears it, and takeLog
// hands it over and empties it.
std::vector<std::string> gLog;
// Runs at most once: getUrl and the FileName put swap it out with std::exchange before calling it.
// A test that sets it sees it fire on the first such call only.
std::function<void()> gDuringCall;  // the browser or the converter re-entering the plug-in
// Blocks handed out by memAlloc minus those given back through memFree. Tests expect zero after
// destroy, so the plug-in must return every block it took from the browser's allocator.
int gBlocks = 0;
// When set, memAlloc returns null without counting, which drives newp into its out-of-memory
// answer.
bool gFailAllocation = false;
// Read by getValue for NPNVnetworkDocumentBool. Tests set it before create to see the converter
// marked.
bool gNetworkPage = false;       // what the browser says of the page
bool gConverterNetwork = false;  // what a converter says of its content

// Counts the block before calling malloc, so gBlocks tracks every block the plug-in was handed.
// When failing is on, nothing is counted.
void* memAlloc(std::uint32_t size)
{
    if (gFailAllocation) return nullptr;
    ++gBlocks;
    return std::malloc(size);
}

void memFree(void* pointer)
{
    // A null pointer is passed to free but not counted, so freeing null leaves gBlocks unchanged.
    if (pointer) --gBlocks;
    std::free(pointer);
}

void status(NPP, const char* text)
{
    // The text is logged in quotes, so an empty status shows as status "" and can be told apart
    // from no call at all.
    gLog.push_back(std::string("status \"") + text + "\"");
}

NPError getUrl(NPP, const char* url, const char* target)
{
    // A null target is logged as "(null)". For example, the link text "page2.htm;" gives "geturl
    // page2.htm (null)".
    gLog.push_back(std::string("geturl ") + url + " " + (target ? target : "(null)"));
    // Runs after logging, so anything the re-entry causes comes after the geturl line. A destroy
    // adds "call MediaClear" and "released".
    if (gDuringCall) std::exchange(gDuringCall, nullptr)();
    return NPERR_NO_ERROR;
}

NPError getValue(NPP, NPNVariable variable, void* value)
{
    // Only the network-document question is answered. Any other variable gets a generic error, and
    // *value is left untouched.
    if (variable != NPNVnetworkDocumentBool) return NPERR_GENERIC_ERROR;
    *static_cast<NPBool*>(value) = gNetworkPage;
    return NPERR_NO_ERROR;
}

// Turns a dispatch id into the name used in log lines. An id missing from the table shows as "#"
// followed by its number, so an unexpected member still appears in the log.
std::string memberName(DispId id)
{
    static const std::map<DispId, std::string> names{
        {ZmTrojanDispId::WndOwner, "WndOwner"},           {ZmTrojanDispId::FileName, "FileName"},
        {ZmTrojanDispId::WindowMode, "WindowMode"},       {ZmTrojanDispId::VideoSource, "VideoSource"},
        {ZmTrojanDispId::ShowTracker, "ShowTracker"},     {ZmTrojanDispId::ShowPosBar, "ShowPosBar"},
        {ZmTrojanDispId::ShowIndicator, "ShowIndicator"}, {ZmTrojanDispId::ShowEffectBar, "ShowEffectBar"},
        {ZmTrojanDispId::ShowDescription, "ShowDescription"}, {ZmTrojanDispId::ShowControls, "ShowControls"},
        {ZmTrojanDispId::PauseOnClick, "PauseOnClick"},   {ZmTrojanDispId::LoopPlay, "LoopPlay"},
        {ZmTrojanDispId::EnableEffects, "EnableEffects"}, {ZmTrojanDispId::ControlWidth, "ControlWidth"},
        {ZmTrojanDispId::ControlHeight, "ControlHeight"}, {ZmTrojanDispId::AutoStart, "AutoStart"},
        {ZmTrojanDispId::AutoRewind, "AutoRewind"},       {ZmTrojanDispId::AllowChangeEffect, "AllowChangeEffect"},
        {ZmTrojanDispId::MediaClear, "MediaClear"},       {ZmTrojanDispId::Refresh, "Refresh"},
    };
    const auto it = names.find(id);
    return it == names.end() ? "#" + std::to_string(id) : it->second;
}

// Writes every call it receives into the log: "put <member> <type> <value>", "call <member>" or
// "mark" (the content comes from the network).
class RecordingConverter : public ComObject<IDispatch, IContentOrigin> {
public:
    // Logs "released" when the object is destroyed. Tests use it to see the plug-in let go of a
    // converter, either before a new stream or on destroy.
    ~RecordingConverter() override { gLog.push_back("released"); }
    HRESULT MarkFromNetwork() override
    {
        // Tests check that this line comes before any "put" line for the same converter.
        gLog.push_back("mark");
        return S_OK;
    }
    // Lets a test state whether the content the converter shows came from the network. This
    // matters at the moment a link notification arrives.
    HRESULT get_FromNetwork(bool* network) override
    {
        *network = gConverterNetwork;
        return S_OK;
    }
    // Every name lookup fails, so only calls made by dispatch identifier reach Invoke and the log.
    HRESULT GetIDsOfNames(const QString&, DispId*) override { return DISP_E_UNKNOWNNAME; }
    QString GetTypeName() override { return QStringLiteral("ZmTrojan"); }
    HRESULT Invoke(DispId id, InvokeKind kind, Args& args, Variant*) override
    {
        std::string line = kind == InvokeKind::PropertyPut ? "put " : kind == InvokeKind::Method ? "call " : "other ";
        line += memberName(id);
        for (const Variant& a : args) line += " " + typeName(a.type()).toStdString() + " " + a.asString().toStdString();
        gLog.push_back(line);
        // Fires only on FileName, and only after the line is logged. A destroy run from here
        // therefore appears after "put FileName …", as InstanceEndedFromInsideItsOwnCalls expects.
        if (id == ZmTrojanDispId::FileName && gDuringCall) std::exchange(gDuringCall, nullptr)();
        return S_OK;
    }
};

// The class id registered in process under the converter's ProgID, so creating that ProgID yields
// a RecordingConverter.
constexpr Guid kFakeConverter = Guid::parse("7A0D25C4-3B8E-4E31-9E55-2C1A6F0B9D01");

// The expected log line for the owner put. owner(0) is expected when the instance never got a
// window handle.
std::string owner(int window)
{
    return "put WndOwner Long " + std::to_string(window);
}

// Expected as the line just before the FileName put in every stream that reaches a converter.
const std::string kStarting = "status \"Starting to load video ...\"";

class Plugin : public ::testing::Test {
protected:
    // Runs in this order: registry environment, in-process registration, reset of every global,
    // then the entry points. NP_Initialize comes last, with a browser table that states
    // NP_VERSION_MINOR.
    void SetUp() override
    {
        // Static, so the directory outlives each test while the environment variable still names
        // it.
        static QTemporaryDir emptyRegistry;  // the real converter stays out of these tests
        qputenv("ZELMARIN_REGISTRY", emptyRegistry.path().toLocal8Bit());
        ClassRegistry::registerInProcess(kFakeConverter, QString::fromLatin1(kZmTrojanProgId),
                                         &createInstance<RecordingConverter>);
        gLog.clear();
        gBlocks = 0;
        gFailAllocation = false;
        gNetworkPage = false;
        gConverterNetwork = false;
        gDuringCall = nullptr;
        // The table is zeroed and given its full size, so NP_GetEntryPoints may fill every entry.
        plugin_ = NPPluginFuncs{};
        plugin_.size = sizeof(NPPluginFuncs);
        ASSERT_EQ(NP_GetEntryPoints(&plugin_), NPERR_NO_ERROR);
        // A positional aggregate whose order must follow the fields of NPNetscapeFuncs. The slot
        // between status and memAlloc is left null. Later tests change browser_.size.
        browser_ = NPNetscapeFuncs{sizeof(NPNetscapeFuncs), NP_VERSION_MINOR, getUrl, status, nullptr, memAlloc, memFree, getValue};
        ASSERT_EQ(NP_Initialize(&browser_), NPERR_NO_ERROR);
    }

    void TearDown() override
    {
        // Every test ends with a shutdown that must succeed, even after a test called
        // NP_Initialize again.
        EXPECT_EQ(NP_Shutdown(), NPERR_NO_ERROR);
        ClassRegistry::unregisterInProcess(kFakeConverter);
    }

    // Builds the two parallel argument arrays that newp takes as non-const char**, hence the
    // const_casts. The strings are the caller's literals and outlive the call. With no attributes
    // the count is 0 and data() may be null.
    NPError create(const std::vector<std::pair<const char*, const char*>>& attributes = {})
    {
        std::vector<char*> names;
        std::vector<char*> values;
        for (const auto& [n, v] : attributes) {
            names.push_back(const_cast<char*>(n));
            values.push_back(const_cast<char*>(v));
        }
        // npp_ is reused from one create to the next, so destroy must leave pdata null before the
        // next create in a loop.
        return plugin_.newp(const_cast<char*>("application/x-zelmarin"), &npp_, NP_EMBED, std::int16_t(attributes.size()),
                            names.data(), values.data(), nullptr);
    }

    // A window of the page for the instance; its own procedure records what reaches it.
    int newWindow(const std::string& name)
    {
        // The widget stays in windows_ for the whole test, so the handle stays valid after the
        // plug-in subclasses and unsubclasses it.
        windows_.push_back(std::make_unique<QWidget>());
        const int handle = WindowHandles::registerWidget(windows_.back().get());
        auto own = std::make_shared<WindowProcedure>();
        *own = WindowMessages::subclass(handle, [name](int, unsigned message, std::intptr_t wParam, std::intptr_t) {
            // A message the plug-in passes on to the window's own procedure is logged as "name
            // message wParam", for example "page 1024 -2" in NotificationsBecomeBrowserCalls.
            gLog.push_back(name + " " + std::to_string(message) + " " + std::to_string(wParam));
            return std::intptr_t(0);
        });
        return handle;
    }

    NPError setWindow(int handle)
    {
        // The NPWindow is kept in npWindows_, so the pointer handed to setwindow stays valid after
        // this call. Handle 0 gives a null window pointer, which the tests use to detach.
        npWindows_.push_back(std::make_unique<NPWindow>());
        npWindows_.back()->window = reinterpret_cast<void*>(std::intptr_t(handle));
        return plugin_.setwindow(&npp_, npWindows_.back().get());
    }

    // Opens a stream and expects the plug-in to ask for it as a file. It then delivers a path. The
    // FileName the converter receives is the stream URL, not this path, as every expected log
    // shows.
    void stream(const char* url)
    {
        NPStream s{};
        s.url = url;
        std::uint16_t type = NP_NORMAL;
        ASSERT_EQ(plugin_.newstream(&npp_, const_cast<char*>("application/x-zelmarin"), &s, false, &type), NPERR_NO_ERROR);
        EXPECT_EQ(type, NP_ASFILE);
        plugin_.asfile(&npp_, &s, "/tmp/ignored.zmf");
    }

    std::vector<std::string> takeLog() { return std::exchange(gLog, {}); }

    // Filled in SetUp by NP_GetEntryPoints. Every test drives the plug-in through these entries.
    NPPluginFuncs plugin_{};
    NPNetscapeFuncs browser_{};
    NPP_t npp_{};
    std::vector<std::unique_ptr<QWidget>> windows_;
    std::vector<std::unique_ptr<NPWindow>> npWindows_;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(Plugin, EntryPointsAndTables)
{
    // Null tables are refused outright rather than read.
    EXPECT_EQ(NP_GetEntryPoints(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
    EXPECT_EQ(NP_Initialize(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
    EXPECT_STREQ(NP_GetMIMEDescription(), "application/x-zelmarin:zmf:Zelmarin File (*.zmf)");

    NPPluginFuncs table{};
    // An arbitrary size is set to check that the plug-in keeps the caller's size field as given.
    table.size = 1234;
    // Preset so the test can see that NP_GetEntryPoints clears the event entry to null.
    table.event = [](NPP, void*) -> std::int16_t { return 0; };
    ASSERT_EQ(NP_GetEntryPoints(&table), NPERR_NO_ERROR);
    EXPECT_EQ(table.size, 1234);
    EXPECT_EQ(table.version, 9);
    EXPECT_TRUE(table.newp && table.destroy && table.setwindow && table.newstream && table.destroystream && table.asfile
                && table.writeready && table.write && table.print);
    EXPECT_EQ(table.event, nullptr);
    EXPECT_EQ(table.urlnotify, nullptr);

    // A browser before minor version 9 leaves the notification entry alone; 9 and later fill it.
    NPNetscapeFuncs older = browser_;
    // A browser at minor version 8: the notification entry must stay null.
    older.version = 8;
    ASSERT_EQ(NP_Initialize(&older), NPERR_NO_ERROR);
    EXPECT_EQ(table.urlnotify, nullptr);
    // A non-null javaClass, set to check that the next NP_Initialize clears it.
    table.javaClass = &table;
    ASSERT_EQ(NP_Initialize(&browser_), NPERR_NO_ERROR);
    EXPECT_NE(table.urlnotify, nullptr);
    EXPECT_EQ(table.javaClass, nullptr);
    // Called once with no notify data. Nothing is checked except that it returns.
    table.urlnotify(&npp_, "http://x/", NPRES_DONE, nullptr);

    NPNetscapeFuncs newer = browser_;
    // Major version 1 in the high byte and minor 0, so the value is 256. A major version above the
    // plug-in's is refused.
    newer.version = (1 << 8) | 0;
    EXPECT_EQ(NP_Initialize(&newer), NPERR_INCOMPATIBLE_VERSION_ERROR);
}

TEST_F(Plugin, NullArgumentsAndFixedAnswers)
{
    // Each entry that takes an instance refuses a null one with the same error, before it looks at
    // any other argument.
    EXPECT_EQ(plugin_.newp(nullptr, nullptr, NP_EMBED, 0, nullptr, nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin_.destroy(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin_.setwindow(nullptr, nullptr), NPERR_INVALID_INSTANCE_ERROR);
    std::uint16_t type = NP_NORMAL;
    EXPECT_EQ(plugin_.newstream(nullptr, nullptr, nullptr, false, &type), NPERR_INVALID_INSTANCE_ERROR);
    EXPECT_EQ(plugin_.destroystream(nullptr, nullptr, NPRES_DONE), NPERR_INVALID_INSTANCE_ERROR);
    plugin_.asfile(nullptr, nullptr, nullptr);
    plugin_.print(nullptr, nullptr);
    // writeready and write give fixed answers without looking at the instance. write reports all
    // 77 bytes as consumed.
    EXPECT_EQ(plugin_.writeready(&npp_, nullptr), 0x0FFFFFFF);
    EXPECT_EQ(plugin_.write(&npp_, nullptr, 0, 77, nullptr), 77);

    ASSERT_EQ(create(), NPERR_NO_ERROR);
    // An existing instance with a null stream is accepted by destroystream. newstream, however,
    // refuses a null stream and leaves the type at NP_NORMAL.
    EXPECT_EQ(plugin_.destroystream(&npp_, nullptr, NPRES_DONE), NPERR_NO_ERROR);
    EXPECT_EQ(plugin_.newstream(&npp_, nullptr, nullptr, false, &type), NPERR_INVALID_PARAM);
    EXPECT_EQ(type, NP_NORMAL);
    // An over-long stream URL is refused whole, never cut.
    const std::string longUrl = "http://host/" + std::string(9000, 'a') + ".zmf";
    NPStream s{};
    s.url = longUrl.c_str();
    EXPECT_EQ(plugin_.newstream(&npp_, nullptr, &s, false, &type), NPERR_INVALID_URL);
    EXPECT_EQ(plugin_.setwindow(&npp_, nullptr), NPERR_NO_ERROR);

    // A full-page print is handed back: pluginPrinted must come back false so the browser prints
    // it itself.
    NPPrint full{};
    full.mode = NP_FULL;
    full.print.fullPrint.pluginPrinted = true;
    plugin_.print(&npp_, &full);
    EXPECT_FALSE(full.print.fullPrint.pluginPrinted);
    NPPrint embedded{};
    embedded.mode = NP_EMBED;
    // For an embedded print, platformPrint must come back unchanged.
    embedded.print.embedPrint.platformPrint = &embedded;
    plugin_.print(&npp_, &embedded);
    EXPECT_EQ(embedded.print.embedPrint.platformPrint, &embedded);
    EXPECT_EQ(plugin_.destroy(&npp_, nullptr), NPERR_NO_ERROR);
    // With no stream and no window, nothing may reach the browser or a converter, and the instance
    // record must be freed.
    EXPECT_EQ(gBlocks, 0);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(Plugin, OutOfMemoryAndForeignData)
{
    gFailAllocation = true;
    // With allocation failing, newp must fail before it sets pdata. The following destroy then
    // sees only foreign data.
    EXPECT_EQ(create(), NPERR_OUT_OF_MEMORY_ERROR);
    gFailAllocation = false;
    // The plug-in frees only what it allocated: pdata someone else set is left alone.
    int foreign = 0;
    npp_.pdata = &foreign;
    EXPECT_EQ(plugin_.destroy(&npp_, nullptr), NPERR_NO_ERROR);
    EXPECT_EQ(npp_.pdata, &foreign);
    // asfile with pdata the plug-in did not allocate does nothing, so no status or converter line
    // appears.
    plugin_.asfile(&npp_, nullptr, nullptr);
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, EmbedWithoutAttributes)
{
    const int window = newWindow("page");
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    // One block after create: the instance record comes from the browser's allocator.
    EXPECT_EQ(gBlocks, 1);
    ASSERT_EQ(setWindow(window), NPERR_NO_ERROR);
    stream("file:///home/u/pages/a.zmf");
    // With no size attributes, WindowMode 0 is put first, before the owner, the status and the
    // FileName.
    EXPECT_EQ(takeLog(), (Log{"put WindowMode Integer 0", owner(window), kStarting,
                              "put FileName String file:///home/u/pages/a.zmf"}));
    EXPECT_EQ(plugin_.destroy(&npp_, nullptr), NPERR_NO_ERROR);
    EXPECT_EQ(takeLog(), (Log{"call MediaClear", "released"}));
    // Destroy clears pdata, so the fixture's npp_ can be reused.
    EXPECT_EQ(npp_.pdata, nullptr);
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, WindowModeBySize)
{
    struct Case {
        const char* width;
        const char* height;
        Log puts;
    };
    // From these cases, a width of at least 240 sends ControlWidth and a height of at least 120
    // sends ControlHeight. If neither holds, WindowMode 0 is sent. So 240x119 sends only the width
    // and 239x120 only the height. An overflowing width is clamped to 2147483647, and a hugely
    // negative height sends nothing.
    const Case cases[] = {
        {"200", "100", {"put WindowMode Integer 0"}},
        {"320", "100", {"put ControlWidth Long 320"}},
        {"200", "150", {"put ControlHeight Long 150"}},
        {"320", "240", {"put ControlWidth Long 320", "put ControlHeight Long 240"}},
        {"240", "119", {"put ControlWidth Long 240"}},
        {"239", "120", {"put ControlHeight Long 120"}},
        {"99999999999", "-99999999999", {"put ControlWidth Long 2147483647"}},
    };
    for (const Case& c : cases) {
        // The attribute names are mixed case on purpose, so matching must ignore case.
        ASSERT_EQ(create({{"WIDTH", c.width}, {"Height", c.height}}), NPERR_NO_ERROR);
        stream("http://127.0.0.1/a.zmf");
        Log expected = c.puts;
        // No window was set, so the owner is 0.
        expected.insert(expected.end(), {owner(0), kStarting, "put FileName String http://127.0.0.1/a.zmf"});
        EXPECT_EQ(takeLog(), expected) << c.width << "x" << c.height;
        // Each case destroys its instance and discards the destroy lines, so the next case starts
        // from an empty log and a null pdata.
        plugin_.destroy(&npp_, nullptr);
        takeLog();
    }
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, EveryFlagOppositeInTheConvertersOrder)
{
    // The page order differs from the expected put order, and the values differ in case. The later
    // duplicate autostart "yes" must not change the True sent.
    ASSERT_EQ(create({{"showtracker", "false"}, {"SHOWPOSBAR", "true"}, {"showindicator", "False"},
                      {"showeffectbar", "false"}, {"showdescription", "false"}, {"showcontrols", "false"},
                      {"pauseonclick", "true"}, {"enableeffects", "true"}, {"allowchangeeffect", "false"},
                      {"loopplay", "true"}, {"autorewind", "false"}, {"AutoStart", "True"},
                      {"videosource", "clip.mpg"}, {"width", "400"}, {"height", "300"}, {"autostart", "yes"}}),
              NPERR_NO_ERROR);
    stream("file:///C|/pages/a.zmf");
    EXPECT_EQ(takeLog(), (Log{"put ControlWidth Long 400", "put ControlHeight Long 300", owner(0),
                              "put AutoStart Boolean True", "put AutoRewind Boolean False", "put LoopPlay Boolean True",
                              "put AllowChangeEffect Boolean False", "put EnableEffects Boolean True",
                              "put PauseOnClick Boolean True", "put ShowControls Boolean False",
                              "put ShowDescription Boolean False", "put ShowEffectBar Boolean False",
                              "put ShowIndicator Boolean False", "put ShowPosBar Boolean True",
                              "put ShowTracker Boolean False", "put VideoSource String file:///C|/pages/clip.mpg",
                              kStarting, "put FileName String file:///C|/pages/a.zmf"}));
    plugin_.destroy(&npp_, nullptr);
}

TEST_F(Plugin, VideoSourceFromAPageElsewhere)
{
    struct Case {
        const char* source;
        const char* expected;  // null: not sent
    };
    // From a web page, a relative name is joined to the page folder, and http or https in any case
    // passes unchanged. Local paths, file URLs, UNC names and a scheme without slashes are not
    // sent at all.
    const Case cases[] = {
        {"clip.mpg", "put VideoSource String http://127.0.0.1/dir/clip.mpg"},
        {"https://host/v.mpg", "put VideoSource String https://host/v.mpg"},
        {"/etc/x", nullptr},
        {"file:///etc/passwd", nullptr},
        {"\\\\server\\share\\v.mpg", nullptr},
        {"http:etc/passwd", nullptr},
        {"HTTPS://host/v.mpg", "put VideoSource String HTTPS://host/v.mpg"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(create({{"videosource", c.source}}), NPERR_NO_ERROR);
        stream("http://127.0.0.1/dir/a.zmf");
        Log expected{"put WindowMode Integer 0", owner(0)};
        if (c.expected) expected.push_back(c.expected);
        expected.insert(expected.end(), {kStarting, "put FileName String http://127.0.0.1/dir/a.zmf"});
        EXPECT_EQ(takeLog(), expected) << c.source;
        plugin_.destroy(&npp_, nullptr);
        takeLog();
    }
}

TEST_F(Plugin, SecondStreamClearsAndReleasesTheFirstConverter)
{
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    stream("file:///home/u/a.zmf");
    takeLog();
    stream("http://127.0.0.1/b.zmf");
    // The first converter is cleared and released before the new one gets anything.
    EXPECT_EQ(takeLog(), (Log{"call MediaClear", "released", "put WindowMode Integer 0", owner(0), kStarting,
                              "put FileName String http://127.0.0.1/b.zmf"}));
    plugin_.destroy(&npp_, nullptr);
    EXPECT_EQ(takeLog(), (Log{"call MediaClear", "released"}));
    EXPECT_EQ(gBlocks, 0);
}

// The converter of a page from the network is marked before anything else reaches it; so is the
// converter of the stream a link brings that a converter showing network content asked for, once.
// A browser whose table ends before get-value marks nothing.
TEST_F(Plugin, ContentFromTheNetworkIsMarkedOnEveryConverterItLeadsTo)
{
    // True only if "mark" is logged and no "put " line precedes it. rfind with position 0 is a
    // starts-with test.
    const auto converterMarked = [&](const char* url) {
        stream(url);
        // An earlier converter is cleared and released first; the mark comes before any put.
        const Log log = takeLog();
        const auto mark = std::find(log.begin(), log.end(), "mark");
        return mark != log.end() && std::none_of(log.begin(), mark, [](const std::string& l) { return l.rfind("put ", 0) == 0; });
    };
    const auto link = [&](int window) {
        // Link text is "url;target" with an empty target. It is a mutable string because the
        // receiver may write into it.
        std::string text = "file:///home/u/b.zmf;";
        WindowMessages::send(window, kWmUser, std::uintptr_t(PluginNotify::OpenLink), reinterpret_cast<std::intptr_t>(text.data()));
        // Discards the geturl line and the window's own line, so the next check sees only the
        // stream.
        takeLog();
    };
    gNetworkPage = true;
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    // On a network page, every stream's converter is marked, the second one included.
    EXPECT_TRUE(converterMarked("file:///home/u/a.zmf"));
    EXPECT_TRUE(converterMarked("file:///home/u/b.zmf"));
    plugin_.destroy(&npp_, nullptr);

    gNetworkPage = false;
    const int window = newWindow("page");
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    setWindow(window);
    EXPECT_FALSE(converterMarked("file:///home/u/a.zmf"));
    // A link arriving while the converter reports non-network content leaves the next stream
    // unmarked.
    link(window);  // from the user's own content
    EXPECT_FALSE(converterMarked("file:///home/u/b.zmf"));
    gConverterNetwork = true;
    link(window);  // from network content
    gConverterNetwork = false;
    // Only the stream that follows the link from network content is marked. The one after it is
    // not.
    EXPECT_TRUE(converterMarked("file:///home/u/b.zmf"));
    EXPECT_FALSE(converterMarked("file:///home/u/c.zmf"));
    plugin_.destroy(&npp_, nullptr);

    gNetworkPage = true;
    // Declares the table to end just before getvalue. Even with a network page, the test expects
    // no mark.
    browser_.size = std::uint16_t(offsetof(NPNetscapeFuncs, getvalue));
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    EXPECT_FALSE(converterMarked("file:///home/u/a.zmf"));
    plugin_.destroy(&npp_, nullptr);
    takeLog();
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, AVideoSourceMadeAbsoluteStaysWithTheInstance)
{
    // The page's relative name is joined to the first stream; a content file a link opens in the
    // same instance, from another folder, plays with the same video. A local name never reaches
    // content from the network, not even by way of an earlier stream.
    struct Case {
        const char* first;
        const char* second;
        const char* source;  // null: not sent
    };
    const Case cases[] = {
        {"http://127.0.0.1/dir/a.zmf", "http://127.0.0.1/other/b.zmf", "put VideoSource String http://127.0.0.1/dir/clip.mpg"},
        {"file:///home/u/a.zmf", "http://127.0.0.1/b.zmf", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(create({{"videosource", "clip.mpg"}}), NPERR_NO_ERROR);
        // Only the first stream's URL decides how the relative source is joined. A second stream
        // from another folder must still get the first join.
        stream(c.first);
        takeLog();
        stream(c.second);
        // From a file page, the joined local name must never reach the web stream that follows it.
        Log expected{"call MediaClear", "released", "put WindowMode Integer 0", owner(0)};
        if (c.source) expected.push_back(c.source);
        expected.insert(expected.end(), {kStarting, std::string("put FileName String ") + c.second});
        EXPECT_EQ(takeLog(), expected) << c.first;
        plugin_.destroy(&npp_, nullptr);
    }
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, UnregisteredConverter)
{
    // With no class under the ProgID, no converter exists, and the log stays empty even of the
    // status line. Status is therefore only shown once a converter was made.
    ClassRegistry::unregisterInProcess(kFakeConverter);
    const int window = newWindow("page");
    ASSERT_EQ(create({{"autostart", "true"}}), NPERR_NO_ERROR);
    setWindow(window);
    stream("file:///home/u/a.zmf");
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(plugin_.destroy(&npp_, nullptr), NPERR_NO_ERROR);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, DestroyBeforeAStream)
{
    const int window = newWindow("page");
    ASSERT_EQ(create({{"width", "300"}}), NPERR_NO_ERROR);
    setWindow(window);
    // While a window is attached, it carries a property naming the instance record.
    EXPECT_NE(WindowMessages::property(window, "instance->pdata"), nullptr);
    EXPECT_EQ(plugin_.destroy(&npp_, nullptr), NPERR_NO_ERROR);
    EXPECT_EQ(npp_.pdata, nullptr);
    EXPECT_EQ(gBlocks, 0);
    // The window has its own procedure back and no longer names the record.
    EXPECT_EQ(WindowMessages::property(window, "instance->pdata"), nullptr);
    // After destroy, the message goes straight to the window's own procedure, with no status call
    // in front of it.
    WindowMessages::send(window, kWmUser, 3, reinterpret_cast<std::intptr_t>("text"));
    EXPECT_EQ(takeLog(), (Log{"page 1024 3"}));
}

TEST_F(Plugin, WindowAttachmentSequences)
{
    const int first = newWindow("first");
    const int second = newWindow("second");
    char text[] = "http://host/a.htm";
    const auto notify = [&](int window) { WindowMessages::send(window, kWmUser, 0, reinterpret_cast<std::intptr_t>(text)); };

    ASSERT_EQ(create(), NPERR_NO_ERROR);
    // Handle 0 is only remembered: first is not subclassed, so its message goes straight through.
    EXPECT_EQ(setWindow(0), NPERR_NO_ERROR);  // no handle yet: only remembered
    notify(first);
    EXPECT_EQ(takeLog(), (Log{"first 1024 0"}));

    setWindow(first);
    // Attaching colours the window background grey (192, 192, 192).
    EXPECT_EQ(windows_[0]->palette().color(QPalette::Window), QColor(192, 192, 192));
    setWindow(first);  // the same handle: still subclassed once
    // One status line followed by one pass-through shows that attaching the same handle twice did
    // not subclass it twice.
    notify(first);
    EXPECT_EQ(takeLog(), (Log{"status \"http://host/a.htm\"", "first 1024 0"}));

    setWindow(second);  // a new handle moves the subclassing
    notify(first);
    notify(second);
    // first is back with its own procedure, while second now shows the status before its own line.
    EXPECT_EQ(takeLog(), (Log{"first 1024 0", "status \"http://host/a.htm\"", "second 1024 0"}));
    EXPECT_EQ(WindowMessages::property(first, "instance->pdata"), nullptr);

    setWindow(0);  // no handle: detached
    notify(second);
    EXPECT_EQ(takeLog(), (Log{"second 1024 0"}));
    // A null NPWindow is accepted while detached.
    EXPECT_EQ(plugin_.setwindow(&npp_, nullptr), NPERR_NO_ERROR);

    // Attached again after the stream: the converter already has its owner, notifications work.
    stream("http://127.0.0.1/a.zmf");
    takeLog();
    // The stream was delivered while detached, so owner(0) was put. Attaching afterwards still
    // makes notifications turn into browser calls.
    setWindow(first);
    notify(first);
    EXPECT_EQ(takeLog(), (Log{"status \"http://host/a.htm\"", "first 1024 0"}));
    plugin_.destroy(&npp_, nullptr);
    notify(first);
    // The destroy lines come first. After that, first's messages skip the plug-in.
    EXPECT_EQ(takeLog(), (Log{"call MediaClear", "released", "first 1024 0"}));
}

TEST_F(Plugin, NotificationsBecomeBrowserCalls)
{
    struct Case {
        const char* page;
        std::intptr_t code;
        const char* text;
        Log calls;  // before the message reaches the window's own procedure
    };
    const char* web = "http://127.0.0.1/dir/a.zmf";
    const char* local = "file:///home/u/a.zmf";
    // Codes -1, -3 and the 16-bit -1 clear the status. Other codes of 0 or more show the text.
    // Code -2 splits the text at its last ';' into URL and target, with an empty target sent as
    // null. A web page refuses empty URLs and the javascript:, data: and file: links, which a
    // local page lets through.
    const Case cases[] = {
        {web, -1, "0", {"status \"\""}},
        {web, -3, "0", {"status \"\""}},
        {web, 0, "", {"status \"\""}},
        {web, 7, "clip2.zmf", {"status \"clip2.zmf\""}},
        {web, 0x7FFF, "x", {"status \"x\""}},
        {web, 0xFFFF, "0", {"status \"\""}},  // the 16-bit code -1
        {web, -2, "http://host/a.htm;", {"geturl http://host/a.htm (null)"}},
        {web, -2, "http://host/a.htm;_top", {"geturl http://host/a.htm _top"}},
        {web, -2, "http://host/a;b.htm;main", {"geturl http://host/a;b.htm main"}},
        {web, -2, "page2.htm;", {"geturl page2.htm (null)"}},
        {web, -2, "", {}},
        {web, -2, ";_top", {}},
        {web, -2, "javascript:alert(1);", {}},
        {web, -2, "data:text/html,x;", {}},
        {web, -2, "file://C:/a.htm;", {}},
        {local, -2, "file://C:/a.htm;", {"geturl file://C:/a.htm (null)"}},
        {local, -2, "ftp://host/f;", {"geturl ftp://host/f (null)"}},
    };
    for (const Case& c : cases) {
        const int window = newWindow("page");
        ASSERT_EQ(create(), NPERR_NO_ERROR);
        setWindow(window);
        stream(c.page);
        takeLog();
        std::string text = c.text;  // the receiver may write into it
        WindowMessages::send(window, kWmUser, c.code, reinterpret_cast<std::intptr_t>(text.data()));
        Log expected = c.calls;
        expected.push_back("page 1024 " + std::to_string(c.code));
        EXPECT_EQ(takeLog(), expected) << c.code << " " << c.text;
        // Paint stays with the plug-in window.
        WindowMessages::send(window, kWmPaint, 0, 0);
        // Paint is handled by the plug-in's window and never reaches the page procedure.
        EXPECT_TRUE(takeLog().empty());
        plugin_.destroy(&npp_, nullptr);
        takeLog();
    }
    EXPECT_EQ(gBlocks, 0);
}

TEST_F(Plugin, InstanceEndedFromInsideItsOwnCalls)
{
    // A link that makes the browser leave the page ends the instance inside NPN_GetURL; the
    // message still reaches the window's own procedure.
    const int window = newWindow("page");
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    setWindow(window);
    stream("http://127.0.0.1/a.zmf");
    takeLog();
    // Destroys the instance from inside getUrl, as a browser leaving the page would.
    gDuringCall = [this] { plugin_.destroy(&npp_, nullptr); };
    char link[] = "http://host/b.htm;_top";
    WindowMessages::send(window, kWmUser, -2, reinterpret_cast<std::intptr_t>(link));
    // geturl is logged first, then destroy's clear and release. The original message still reaches
    // the page procedure afterwards.
    EXPECT_EQ(takeLog(), (Log{"geturl http://host/b.htm _top", "call MediaClear", "released", "page 1024 -2"}));
    EXPECT_EQ(gBlocks, 0);

    // The browser ends the instance while the converter loads (it runs window events then).
    ASSERT_EQ(create(), NPERR_NO_ERROR);
    setWindow(window);
    // Fires during the FileName put, that is while the converter is loading.
    gDuringCall = [this] { plugin_.destroy(&npp_, nullptr); };
    stream("http://127.0.0.1/a.zmf");
    EXPECT_EQ(takeLog(), (Log{"put WindowMode Integer 0", owner(window), kStarting, "put FileName String http://127.0.0.1/a.zmf",
                              "call MediaClear", "released"}));
    // The instance ended cleanly in the middle of newstream/asfile, and every block was freed.
    EXPECT_EQ(npp_.pdata, nullptr);
    EXPECT_EQ(gBlocks, 0);
}
