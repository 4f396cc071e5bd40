// The page host over a stand-in plug-in: the entry sequence per element in page order, each
// instance's own window, streams from files and from a loopback HTTP server, the browser
// functions (status line, links to the recorded browser, second streams, counted memory), the
// refusals of a page from the network, and the program itself offscreen.

#include "platform/net/DownloadFolder.h"
#include "platform/system/Pump.h"
#include "platform/ui/WindowHandles.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/tools/zmnphost/NpHostSupport.h"
#include "tools/zmnphost/BrowserFunctions.h"
#include "tools/zmnphost/PageHost.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zm;
using namespace zm::nphost;
using namespace zmtest;

namespace {

// Each test gets a fresh temporary folder holding three content files, a PageHost that loads
// plug-ins from the library folder, and a RecordedBrowser whose launched() list records what
// hand-offs started.
class PageHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test at once if the plug-in library is not in its folder, since every trace
        // check depends on it.
        ASSERT_TRUE(QFile::exists(FakePlugin::folder() + QStringLiteral("/libNpFakePlugin.so")));
        // The trace lives in the loaded library for the whole process, so each test starts by
        // emptying it.
        FakePlugin::clear();
        writeFile(dir.filePath(QStringLiteral("a.zmf")), "content a");
        // 3000 bytes in a subfolder cover both a nested relative src and a stream much longer than
        // a.zmf's 9 bytes ("content a").
        writeFile(dir.filePath(QStringLiteral("sub/b.bin")), QByteArray(3000, 'b'));
        writeFile(dir.filePath(QStringLiteral("next.zmf")), "next");
    }
    void TearDown() override
    {
        // Closes the host before the fixture's members go away, then runs Pump so that work the
        // close queued is handled within this test.
        host.close();
        Pump::run();
    }
    QString page(const QByteArray& html, const QString& name = QStringLiteral("page.htm"))
    {
        writeFile(dir.filePath(name), html);
        return dir.filePath(name);
    }
    // Opens the page and lets its instances start.
    bool load(const QString& page) { return host.open(page) && waitUntil([&] { return !host.isLoading(); }, 30000); }
    // Uses the FullyEncoded form, the same form the stream URLs take in the trace lines compared
    // below.
    QString fileUrl(const QString& name) const { return QUrl::fromLocalFile(dir.filePath(name)).toString(QUrl::FullyEncoded); }
    // The prefix is a regular expression placed after ^, so a group such as (newstream|write)
    // selects several kinds of line and keeps them in trace order.
    QStringList traceOf(const QString& prefix) const { return FakePlugin::trace().filter(QRegularExpression(QLatin1Char('^') + prefix)); }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed.
    QTemporaryDir dir;
    PageHost host{FakePlugin::folder()};
    RecordedBrowser browser;
};

}  // namespace

TEST_F(PageHostTest, EachElementGetsAnInstanceAWindowAndItsStreamInPageOrder)
{
    // Taken before loading so the checks measure only this page: two more allocations while it is
    // open, and back to this value after close.
    const std::int64_t before = BrowserFunctions::liveAllocations();
    // The four elements mix tag and attribute case, CRLF line ends, single, double and missing
    // quotes, an &quot; entity and a bare attribute. c.txt gets no instance. The last element is
    // created, but the plug-in refuses it because of its bare refuse attribute. That refused
    // element still counts among the three instances, yet it gets no window and no stream.
    ASSERT_TRUE(load(page("<html><body>\r\n<EMBED SRC=\"a.zmf\" Width=200 HEIGHT=100 AutoStart=True>\r\n"
                               "<p><embed type=\"Application/X-Zelmarin\" src='sub/b.bin' name=\"&quot;q&quot;\" hidden></p>\r\n"
                               "<embed src=\"c.txt\"><embed src=a.zmf refuse></body></html>\r\n")));
    EXPECT_EQ(host.instanceCount(), 3);
    const QStringList trace = FakePlugin::trace();
    ASSERT_GE(trace.size(), 2);
    EXPECT_EQ(trace[0], QStringLiteral("entry"));
    EXPECT_EQ(trace[1], QStringLiteral("init 9"));  // once for the whole page
    // Only one entry line and one init line appear for the whole page, although three instances
    // are created.
    EXPECT_EQ(traceOf(QStringLiteral("entry|init")).size(), 2);
    // Each line gives the type in lower case, even for a.zmf which has no type attribute. Then
    // come the attribute count (4, 4, 2) and the pairs in page order with their names as written.
    // Entities are decoded, quotes are removed, and a bare attribute gets an empty value.
    EXPECT_EQ(traceOf(QStringLiteral("new ")),
              (QStringList{QStringLiteral("new application/x-zelmarin 1 4 SRC=a.zmf|Width=200|HEIGHT=100|AutoStart=True"),
                           QStringLiteral("new application/x-zelmarin 1 4 type=Application/X-Zelmarin|src=sub/b.bin|name=\"q\"|hidden="),
                           QStringLiteral("new application/x-zelmarin 1 2 src=a.zmf|refuse=")}));
    // Each instance's window is its own registered widget, at the element's size (or 320 by 240).
    const QStringList windows = traceOf(QStringLiteral("window "));
    // Only two windows exist, because the refused instance gets none.
    ASSERT_EQ(windows.size(), 2);
    // The first element's Width and HEIGHT give 200 x 100. The second element has no size and gets
    // the 320 x 240 default.
    const QSize sizes[] = {{200, 100}, {320, 240}};
    for (int i = 0; i < 2; ++i) {
        const QStringList f = windows[i].split(QLatin1Char(' '));
        // Field 2 of a window line is the handle that WindowHandles maps back to the widget, and
        // field 5 is the size written as WxH.
        QWidget* widget = WindowHandles::lookup(f[2].toInt());
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget, host.pluginWindow(i));
        EXPECT_EQ(widget->size(), sizes[i]);
        EXPECT_EQ(f[5], QStringLiteral("%1x%2").arg(sizes[i].width()).arg(sizes[i].height()));
        EXPECT_EQ(f[7], QStringLiteral("1"));  // a window, not a drawable
        EXPECT_TRUE(widget->isVisible());
    }
    // The two windows are placed at different heights on the page.
    EXPECT_NE(host.pluginWindow(0)->y(), host.pluginWindow(1)->y());
    // The page window opens large enough to show every element whole.
    auto* viewport = host.window()->findChild<QScrollArea*>()->viewport();
    for (int i = 0; i < 2; ++i) {
        // Each window's rectangle, mapped into viewport coordinates, must fit inside the viewport,
        // so no element needs scrolling to be seen whole.
        const QRect shown(host.pluginWindow(i)->mapTo(viewport, QPoint()), host.pluginWindow(i)->size());
        EXPECT_TRUE(viewport->rect().contains(shown)) << i << " " << viewport->size().width() << "x" << viewport->size().height();
    }
    // The streams: the resolved URL, the bytes, the file, the end.
    const QString aPath = dir.filePath(QStringLiteral("a.zmf")), bPath = dir.filePath(QStringLiteral("sub/b.bin"));
    // One stream runs to its end before the next begins. Its newstream line carries the resolved
    // file URL and the length. Then a single write from offset 0 carries all bytes (9, then 3000),
    // asfile gives the local path, and destroystream has reason 0.
    const QStringList expected{QStringLiteral("newstream 0 application/x-zelmarin %1 9").arg(fileUrl(QStringLiteral("a.zmf"))),
                               QStringLiteral("write 0 0 9"),
                               QStringLiteral("asfile 0 %1").arg(aPath),
                               QStringLiteral("destroystream 0 0"),
                               QStringLiteral("newstream 1 application/x-zelmarin %1 3000").arg(fileUrl(QStringLiteral("sub/b.bin"))),
                               QStringLiteral("write 1 0 3000"),
                               QStringLiteral("asfile 1 %1").arg(bPath),
                               QStringLiteral("destroystream 1 0")};
    // The list is compared in order, so streams that interleaved, or a stream for the third
    // instance, would fail the check.
    EXPECT_EQ(traceOf(QStringLiteral("(newstream|write|asfile|destroystream) ")), expected);
    EXPECT_EQ(host.statusText(), QStringLiteral("loaded"));
    EXPECT_EQ(host.window()->statusText(), QStringLiteral("loaded"));
    // Exactly one problem names c.txt. If the count differs, the whole problem list is printed.
    EXPECT_EQ(host.problems().filter(QStringLiteral("c.txt")).size(), 1) << host.problems().join('\n').toStdString();
    EXPECT_EQ(host.problems().filter(QStringLiteral("refused the element")).size(), 1);
    // The two allocations still live are returned in full by the close below.
    EXPECT_EQ(BrowserFunctions::liveAllocations(), before + 2);

    // Clearing the trace first leaves only the calls that the close makes.
    FakePlugin::clear();
    host.close();
    EXPECT_FALSE(host.isOpen());
    // Only instances 0 and 1 are destroyed, not the refused one, and one shutdown follows the last
    // destroy.
    EXPECT_EQ(FakePlugin::trace(), (QStringList{QStringLiteral("destroy 0"), QStringLiteral("destroy 1"), QStringLiteral("shutdown")}));
    EXPECT_EQ(BrowserFunctions::liveAllocations(), before);
}

TEST_F(PageHostTest, StatusTextsLinksAndSecondStreams)
{
    ASSERT_TRUE(load(page("<embed src=a.zmf width=320 height=240>")));
    // Makes the plug-in set instance 0's status text, which reaches the page window's status line.
    FakePlugin::call(0, "status", "http://example.org/door.html");
    EXPECT_EQ(host.window()->statusText(), QStringLiteral("http://example.org/door.html"));
    // A null message clears the status to an empty string.
    FakePlugin::call(0, "status", nullptr);
    EXPECT_EQ(host.statusText(), QString());
    // statusLog keeps every status in order, from the initial loaded through to the cleared empty
    // one.
    EXPECT_EQ(host.statusLog(), (QStringList{QStringLiteral("loaded"), QStringLiteral("http://example.org/door.html"), QString()}));

    // Web links, and content for another frame, go to the browser; content for this frame
    // becomes the instance's next stream once the plug-in's call has returned.
    EXPECT_EQ(FakePlugin::call(0, "geturl", "http://example.org/door.html", ""), NPERR_NO_ERROR);
    // A relative name resolves against the page file. The hand-off therefore carries a file URL
    // and keeps main as its target.
    EXPECT_EQ(FakePlugin::call(0, "geturl", "door.html", "main"), NPERR_NO_ERROR);
    EXPECT_EQ(FakePlugin::call(0, "geturl", "next.zmf", "_blank"), NPERR_NO_ERROR);
    FakePlugin::clear();
    EXPECT_EQ(FakePlugin::call(0, "geturl", "next.zmf", nullptr), NPERR_NO_ERROR);
    // Nothing is traced by the time the call returns, because no newstream is sent from inside it.
    EXPECT_TRUE(FakePlugin::trace().isEmpty());
    // Since the clear there is one newstream: the 4-byte file next.zmf ("next") going to instance
    // 0.
    ASSERT_TRUE(waitUntil([&] { return !traceOf(QStringLiteral("destroystream")).isEmpty(); }));
    EXPECT_EQ(traceOf(QStringLiteral("newstream")), QStringList{QStringLiteral("newstream 0 application/x-zelmarin %1 4").arg(fileUrl(QStringLiteral("next.zmf")))});
    // _SELF is treated the same as a null target, in any letter case. It gives a second stream,
    // counted by a second destroystream.
    EXPECT_EQ(FakePlugin::call(0, "geturl", "next.zmf", "_SELF"), NPERR_NO_ERROR);
    ASSERT_TRUE(waitUntil([&] { return traceOf(QStringLiteral("destroystream")).size() == 2; }));

    // Schemes a browser must not run, and calls without an instance.
    EXPECT_EQ(FakePlugin::call(0, "geturl", "javascript:alert(1)", nullptr), NPERR_INVALID_URL);
    EXPECT_EQ(FakePlugin::call(0, "geturl", "data:text/html,x", "_blank"), NPERR_INVALID_URL);
    // Instance 5 does not exist on this page of one element.
    EXPECT_EQ(FakePlugin::call(5, "geturl", "http://example.org/", nullptr), NPERR_INVALID_INSTANCE_ERROR);
    // A null URL is a parameter error, not an invalid URL.
    EXPECT_EQ(FakePlugin::call(0, "geturl", nullptr, nullptr), NPERR_INVALID_PARAM);

    // These are the three hand-offs in the order they were made. The refused schemes and the
    // same-frame loads add none.
    const QStringList urls{QStringLiteral("http://example.org/door.html"), fileUrl(QStringLiteral("door.html")), fileUrl(QStringLiteral("next.zmf"))};
    ASSERT_EQ(host.handOffs().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.handOffs()[std::size_t(i)].url, urls[i]);
        // outcome names the program that the RecordedBrowser recorded, and launched() holds that
        // program and the URL joined by one space.
        EXPECT_EQ(host.handOffs()[std::size_t(i)].outcome, QStringLiteral("browser:") + RecordedBrowser::program());
        EXPECT_EQ(browser.launched().value(i), RecordedBrowser::program() + QLatin1Char(' ') + urls[i]);
    }
    // Only the second hand-off had a named frame.
    EXPECT_EQ(host.handOffs()[1].target, QStringLiteral("main"));
}

TEST_F(PageHostTest, AWindowClosedInsideAPluginCallClosesOnceTheCallHasReturned)
{
    // The variable is static so that a lambda with no captures can reach the host. Such a lambda
    // converts to the plain function pointer that onAsFile takes.
    static PageHost* current = nullptr;
    current = &host;
    // The hook runs inside NPP_StreamAsFile, so the close is asked for while the host is still
    // inside a plug-in call.
    FakePlugin::onAsFile([] { current->window()->close(); });  // as the user closes it
    const bool opened = host.open(page("<embed src=a.zmf><embed src=a.zmf>"));
    const bool closed = waitUntil([&] { return !host.isOpen(); });
    // The hook is removed before any ASSERT. A failing ASSERT returns early and would otherwise
    // leave the hook set for later tests.
    FakePlugin::onAsFile(nullptr);
    ASSERT_TRUE(opened);
    // The first stream ended whole, the second element was never started, and the page closed
    // from the event loop.
    ASSERT_TRUE(closed);
    const QStringList calls = traceOf(QStringLiteral("(new |asfile |destroystream |destroy |shutdown)"));
    // Exactly five calls, with a single new line. A second new would mean the next element started
    // after the close was asked for.
    ASSERT_EQ(calls.size(), 5) << calls.join('\n').toStdString();
    EXPECT_TRUE(calls[0].startsWith(QStringLiteral("new ")));
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("asfile 0 ")));
    EXPECT_EQ(calls.mid(2), (QStringList{QStringLiteral("destroystream 0 0"), QStringLiteral("destroy 0"), QStringLiteral("shutdown")}));
}

// A page of many elements: the first kMostInstances are shown, the rest are told in one problem,
// and the instances start one per turn of the event loop, so what waits there runs between them.
TEST_F(PageHostTest, APageShowsItsFirstElementsAndStartsThemOneAtATime)
{
    // Static for the same reason as in the test above. It is cleared because a static keeps its
    // values from any earlier run in the same process.
    static QList<int> startedWhenTheLoopRan;
    startedWhenTheLoopRan.clear();
    FakePlugin::onAsFile([] {
        // Each asfile queues a zero-delay timer that records how many instances exist when the
        // loop reaches it. If all the starts ran in one turn, every recorded count would be the
        // full total.
        QTimer::singleShot(0, [] { startedWhenTheLoopRan << int(FakePlugin::trace().filter(QRegularExpression(QStringLiteral("^new "))).size()); });
    });
    const int extra = 40;
    QByteArray html;
    // Each element is one line, and there are 40 more than the limit, so the problem text has a
    // known count.
    for (int i = 0; i < PageHost::kMostInstances + extra; ++i) html += "<embed src=a.zmf width=20 height=20>\n";
    const bool opened = host.open(page(html));
    // This is read right after open, before the event loop has run. Loading must still be under
    // way, which shows that the starts are deferred.
    const bool loadedBeforeTheLoopRan = !host.isLoading();
    // A 30 s limit, because every instance starts on its own turn of the loop.
    const bool loaded = waitUntil([&] { return !host.isLoading(); }, 30000);
    FakePlugin::onAsFile(nullptr);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loadedBeforeTheLoopRan);
    EXPECT_EQ(host.instanceCount(), PageHost::kMostInstances);
    EXPECT_EQ(traceOf(QStringLiteral("new ")).size(), PageHost::kMostInstances);
    EXPECT_EQ(traceOf(QStringLiteral("asfile ")).size(), PageHost::kMostInstances);
    // The only problem is the count of elements left out, stated with both numbers.
    EXPECT_EQ(host.problems(), QStringList{QStringLiteral("%1 embedded elements are not shown: a page shows at most its first %2").arg(extra).arg(PageHost::kMostInstances)});
    ASSERT_TRUE(waitUntil([&] { return startedWhenTheLoopRan.size() == PageHost::kMostInstances; }));
    // The i-th timer saw i + 1 instances. The timer queued during instance i's stream ran before
    // instance i + 1 was created.
    for (int i = 0; i < PageHost::kMostInstances; ++i) EXPECT_EQ(startedWhenTheLoopRan[i], i + 1) << i;

    // A close from the event loop while the page loads: no instance starts after it.
    host.close();
    // Cleared so that the counts below cover only this second load.
    FakePlugin::clear();
    ASSERT_TRUE(host.open(page(html)));
    int loadedSignals = 0;
    // Serves as the context object, so the connection ends when this scope ends and cannot outlive
    // loadedSignals.
    const QObject listener;
    QObject::connect(&host, &PageHost::loaded, &listener, [&] { ++loadedSignals; });
    // The close is queued for an early turn of the loop, while the instances are still being
    // started one per turn.
    QTimer::singleShot(0, &host, [this] { host.close(); });
    ASSERT_TRUE(waitUntil([&] { return !host.isOpen(); }));
    // Runs pending work once more, so that a start still queued would show in the trace.
    Pump::run();
    EXPECT_LT(traceOf(QStringLiteral("new ")).size(), 3) << FakePlugin::trace().join('\n').toStdString();
    // Every instance that started was also destroyed.
    EXPECT_EQ(traceOf(QStringLiteral("new ")).size(), traceOf(QStringLiteral("destroy ")).size());
    // loaded is never emitted for a page that was closed while it loaded.
    EXPECT_EQ(loadedSignals, 0);
}

TEST_F(PageHostTest, AttributesOfAnyLengthReachThePluginWholeAndAStreamNobodyTakesEnds)
{
    // One attribute value of 200000 bytes. The plug-in reports only its length in the trace.
    const QByteArray source(200000, 'v');
    // With notready on the second element, the plug-in takes no bytes for instance 1.
    ASSERT_TRUE(load(page("<embed src=a.zmf videosource=\"" + source + "\"><embed src=a.zmf notready>")));
    EXPECT_EQ(traceOf(QStringLiteral("new ")),
              (QStringList{QStringLiteral("new application/x-zelmarin 1 2 src=a.zmf|videosource=200000 bytes"),
                           QStringLiteral("new application/x-zelmarin 1 2 src=a.zmf|notready=")}));
    // A plug-in that never takes bytes: the stream ends as broken off, without a file.
    EXPECT_EQ(traceOf(QStringLiteral("(write|asfile|destroystream) 1")), QStringList{QStringLiteral("destroystream 1 2")});
}

TEST_F(PageHostTest, MemoryIsCountedAndStrayFreesAreRefused)
{
    ASSERT_TRUE(load(page("<embed src=a.zmf>")));
    // The baselines are taken after the load, so the page's own allocations do not count.
    const std::int64_t live = BrowserFunctions::liveAllocations(), stray = BrowserFunctions::strayFrees();
    FakePlugin::call(0, "alloc");
    EXPECT_EQ(BrowserFunctions::liveAllocations(), live + 1);
    FakePlugin::call(0, "free");
    EXPECT_EQ(BrowserFunctions::liveAllocations(), live);
    FakePlugin::call(0, "free");  // twice: the second is a pointer the browser no longer owns
    // strayfree frees a pointer the browser never allocated. Together with the double free above,
    // that makes two refused frees, and neither changes the live count.
    FakePlugin::call(0, "strayfree");
    EXPECT_EQ(BrowserFunctions::strayFrees(), stray + 2);
    EXPECT_EQ(BrowserFunctions::liveAllocations(), live);
}

TEST_F(PageHostTest, APageFromTheNetworkEmbedsOnlyNetworkFiles)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    server.route(QStringLiteral("/p/page.htm"),
                 LoopbackHttpServer::Reply::bytes(200, "<embed src=a.zmf><embed src=\"file://" + dir.filePath(QStringLiteral("a.zmf")).toUtf8() +
                                                           "\"><embed src=\"" + dir.filePath(QStringLiteral("a.zmf")).toUtf8() +
                                                           "\"><embed src=\"C:\\a.zmf\"><embed src=\"\\\\srv\\s\\a.zmf\"><embed src=missing.zmf>"));
    // 14 bytes, which is the length in the expected newstream line.
    server.route(QStringLiteral("/p/a.zmf"), LoopbackHttpServer::Reply::bytes(200, "served content"));
    server.route(QStringLiteral("/p/missing.zmf"), LoopbackHttpServer::Reply::bytes(404, "no"));
    server.route(QStringLiteral("/p/next.zmf"), LoopbackHttpServer::Reply::bytes(200, "next one"));
    // The absolute path resolves on the page's own server, where it is not found.
    server.route(dir.filePath(QStringLiteral("a.zmf")), LoopbackHttpServer::Reply::bytes(404, "no"));

    // All six elements get an instance, but only the relative a.zmf is streamed.
    ASSERT_TRUE(load(server.url(QStringLiteral("/p/page.htm"))));
    EXPECT_EQ(host.instanceCount(), 6);
    // A network stream's file is saved in the download folder, so asfile names that copy and not a
    // path in dir.
    const QString downloaded = net::DownloadFolder::path() + QStringLiteral("/a.zmf");
    EXPECT_EQ(traceOf(QStringLiteral("(newstream|asfile) ")),
              (QStringList{QStringLiteral("newstream 0 application/x-zelmarin %1 14").arg(server.url(QStringLiteral("/p/a.zmf"))),
                           QStringLiteral("asfile 0 %1").arg(downloaded)}));
    EXPECT_EQ(host.problems().filter(QStringLiteral("may not embed")).size(), 3) << host.problems().join('\n').toStdString();
    EXPECT_EQ(host.problems().filter(QStringLiteral("missing.zmf")).size(), 1);
    // The missing file was requested exactly once and was not fetched again.
    EXPECT_EQ(server.requests(QStringLiteral("/p/missing.zmf")), 1);

    // From a network page, geturl to a local file is refused whether it targets this frame or a
    // new one, and neither case becomes a hand-off.
    EXPECT_EQ(FakePlugin::call(0, "geturl", QUrl::fromLocalFile(dir.filePath(QStringLiteral("next.zmf"))).toString().toUtf8().constData(), nullptr),
              NPERR_INVALID_URL);
    EXPECT_EQ(FakePlugin::call(0, "geturl", "file:///etc/passwd", "_blank"), NPERR_INVALID_URL);
    EXPECT_TRUE(host.handOffs().empty());
    // A relative name still resolves on the server and streams. It is counted by one request and a
    // second destroystream.
    EXPECT_EQ(FakePlugin::call(0, "geturl", "next.zmf", nullptr), NPERR_NO_ERROR);
    ASSERT_TRUE(waitUntil([&] { return server.requests(QStringLiteral("/p/next.zmf")) == 1 && traceOf(QStringLiteral("destroystream")).size() == 2; }));
}

TEST_F(PageHostTest, UnreadablePagesAndPluginFolders)
{
    // A page file that does not exist fails to open and leaves at least one problem.
    EXPECT_FALSE(host.open(dir.filePath(QStringLiteral("none.htm"))));
    EXPECT_FALSE(host.problems().isEmpty());
    // A javascript: URL is refused as a page.
    EXPECT_FALSE(host.open(QStringLiteral("javascript:alert(1)")));

    // A folder whose libraries are not plug-ins shows nothing and says why.
    writeFile(dir.filePath(QStringLiteral("plugins/broken.so")), "not a library");
    PageHost empty(dir.filePath(QStringLiteral("plugins")));
    // Opening still succeeds: the page is read, and only its element cannot be shown.
    ASSERT_TRUE(empty.open(page("<embed src=a.zmf>")));
    EXPECT_EQ(empty.instanceCount(), 0);
    // Two problems are reported. If the count differs, the whole list is printed.
    EXPECT_EQ(empty.problems().size(), 2) << empty.problems().join('\n').toStdString();
    // Closed here because TearDown closes only the fixture's own host.
    empty.close();
}

TEST_F(PageHostTest, TheProgramShowsAPageOffscreenAndEnds)
{
    QProcess program;
    program.setProgram(QStringLiteral(ZM_NPHOST_PROGRAM));
    // --exit-after 300 makes the program end by itself, so waitForFinished can return. --log
    // writes the status line to standard output.
    program.setArguments({QStringLiteral("--plugins"), FakePlugin::folder(), QStringLiteral("--exit-after"), QStringLiteral("300"), QStringLiteral("--log"),
                          page("<embed src=a.zmf><embed src=none.zmf>")});
    program.start();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Standard output holds exactly one status line. The problem about none.zmf goes to standard
    // error instead.
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("status: loaded\n"));
    EXPECT_TRUE(program.readAllStandardError().contains("none.zmf"));

    // A second run with a page that does not exist must end with exit code 1.
    program.setArguments({QStringLiteral("--plugins"), FakePlugin::folder(), dir.filePath(QStringLiteral("missing.htm"))});
    program.start();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 1);
}

// Started where there is no display and no platform is named, the program runs offscreen by
// itself: its usage, and a page that closes after the default time.
TEST_F(PageHostTest, WithoutADisplayTheProgramRunsOffscreen)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these three variables removed, there is no display and no named Qt platform.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) environment.remove(QLatin1String(name));
    struct Case {
        QStringList arguments;
        QByteArray output;
    };
    // The --help case prints usage and ends. The page case passes no --exit-after and relies on
    // the default time to end.
    const Case cases[] = {
        {{QStringLiteral("--help")}, "Usage:"},
        {{QStringLiteral("--plugins"), FakePlugin::folder(), QStringLiteral("--log"), page("<embed src=a.zmf>")}, "status: loaded\n"},
    };
    for (const Case& c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZM_NPHOST_PROGRAM), c.arguments);
        // A longer limit, because the page case waits out the default exit time.
        ASSERT_TRUE(program.waitForFinished(60000)) << c.arguments.join(' ').toStdString();
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
        // contains is used, not equality, so the usage text may go on past its first word.
        EXPECT_TRUE(program.readAllStandardOutput().contains(c.output)) << c.arguments.join(' ').toStdString();
    }
}
