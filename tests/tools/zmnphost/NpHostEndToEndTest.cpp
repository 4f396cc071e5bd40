// The page host with the real plug-in, converter, viewing control and manager, offscreen: a page
// served on a loopback HTTP server embeds a generated content file and its clip; the video plays
// with its hotspot's effect; the pointer over the hotspot puts its link on the status line; a
// click hands the link to the recorded browser; the browser memory count returns to zero when
// the page closes. Then the authoring program's plug-in test page loads in the host.

#include "maker/shell/TestPage.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/net/DownloadFolder.h"
#include "platform/system/PathModel.h"
#include "platform/system/Prompts.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"
#include "tests/control/ControlMedia.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/tools/zmnphost/NpHostSupport.h"
#include "tools/mediagen/FrameCode.h"
#include "tools/zmnphost/BrowserFunctions.h"
#include "tools/zmnphost/PageHost.h"
#include "tests/support/NativeInput.h"
#include "tests/support/TestNeeds.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

using namespace zm;
using namespace zm::nphost;
using namespace zmtest;

namespace {

constexpr int kWidth = 160, kHeight = 120, kFrames = 100;
const QRect kDoor(40, 64, 48, 48);  // below the frame number's bars
const char* const kDoorLink = "http://example.org/door.html";

class NpHostEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ClassRegistry::find(QStringLiteral("ZmNetsPI.ZmTrojan"))) ZM_MISSING() << "the converter is not built";
        const QString clip = controlClip(kWidth, kHeight, kFrames);
        if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
        ContentSpec content;
        content.objects = {{QStringLiteral("door"), kDoor, 1 /* link to a page */, QString::fromLatin1(kDoorLink), QStringLiteral("The front door")}};
        ASSERT_FALSE(contentBeside(dir.path(), clip, QStringLiteral("c.zmf"), content).isEmpty());
    }
    void TearDown() override
    {
        host.close();
        Pump::run();
    }

    // The canvas that shows the video inside the instance's window.
    QWidget* videoWidget(int instance = 0)
    {
        // A control the plug-in let go of hides at once and is deleted later.
        QWidget* window = host.pluginWindow(instance);
        for (QWidget* pane : window ? window->findChildren<QWidget*>(QStringLiteral("picVideo")) : QList<QWidget*>())
            if (pane->isVisible()) {
                QWidget* shown = pane->childAt(pane->rect().center());
                return shown ? shown : pane;
            }
        return nullptr;
    }
    QImage frame(int instance = 0) { return WindowHandles::frameOf(WindowHandles::handleOf(host.pluginWindow(instance))); }
    // A video pixel as a point of the page window.
    QPoint pagePoint(QPoint video, int instance = 0)
    {
        QWidget* shown = videoWidget(instance);
        return shown->mapTo(host.window(), QPoint(video.x() * shown->width() / kWidth, video.y() * shown->height() / kHeight));
    }
    // The pointer moves onto the video away from the hotspot, then to `video`.
    void pointAt(QPoint video, int instance = 0)
    {
        zmtest::mouseMoveAt(host.window(), pagePoint(QPoint(140, 110), instance));
        Pump::run();
        zmtest::mouseMoveAt(host.window(), pagePoint(video, instance));
    }
    bool opened() { return waitUntil([&] { return host.statusLog().size() >= 2 && host.statusLog().last().isEmpty() && videoWidget(); }, 15000); }
    QString texts() const { return prompts.texts().join(QLatin1Char('\n')) + QLatin1Char('\n') + host.problems().join(QLatin1Char('\n')); }

    QTemporaryDir dir;
    ScriptedPrompts& prompts = *static_cast<ScriptedPrompts*>(Prompts::installedPrompts());
    RecordedBrowser browser;
    PageHost host{PageHost::defaultPluginFolder()};
};

// What the page shows, in order: "start" as each instance starts loading (its status text) and
// "shown N" when instance N's video canvas first paints a frame while in view.
class FirstPaints : public QObject {
public:
    explicit FirstPaints(PageHost& host) : host_(host)
    {
        connect(&host, &PageHost::statusChanged, this, [this](const QString& text) {
            if (text == QLatin1String("Starting to load video ...")) order << QStringLiteral("start");
        });
        qApp->installEventFilter(this);
    }
    ~FirstPaints() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* canvas = event->type() == QEvent::Paint ? qobject_cast<Canvas*>(watched) : nullptr;
        if (!canvas || canvas->frame().isNull() || !canvas->isVisible()) return false;
        for (int i = 0; i < host_.instanceCount(); ++i) {
            const QString shown = QStringLiteral("shown %1").arg(i);
            if (host_.pluginWindow(i)->isAncestorOf(canvas) && !order.contains(shown)) order << shown;
        }
        return false;
    }
    QStringList order;

private:
    PageHost& host_;
};

}  // namespace

// Several embedded files: the first window paints its first frame before the next instance
// starts; the later ones start while the videos before them preroll, each window painting as soon
// as its own open is done (the page does not wait for the last open); then every instance plays,
// and each one's hotspot is live.
TEST_F(NpHostEndToEndTest, TheFirstWindowPaintsBeforeTheOthersStartAndEveryInstancePlays)
{
    constexpr int kInstances = 3;
    QByteArray html = "<html><body>\n";
    for (int i = 0; i < kInstances; ++i) html += "<embed src=c.zmf width=160 height=120 autostart=true loopplay=true>\n";
    writeFile(dir.filePath(QStringLiteral("three.htm")), html);
    FirstPaints paints(host);

    ASSERT_TRUE(host.open(dir.filePath(QStringLiteral("three.htm")))) << texts().toStdString();
    ASSERT_EQ(host.instanceCount(), kInstances);
    ASSERT_TRUE(waitUntil([&] { return !host.isLoading() && paints.order.size() == 2 * kInstances; }, 30000))
        << paints.order.join('|').toStdString() << texts().toStdString();
    EXPECT_EQ(paints.order.mid(0, 3).join(QLatin1Char('|')).toStdString(), "start|shown 0|start") << paints.order.join('|').toStdString();
    EXPECT_EQ(paints.order.count(QStringLiteral("start")), kInstances);

    for (int i = 0; i < kInstances; ++i) {
        int first = -1;
        ASSERT_TRUE(waitUntil([&] { return (first = mediagen::FrameCode::read(frame(i))) > 0; }, 10000)) << "instance " << i;
        EXPECT_TRUE(waitUntil([&] { return mediagen::FrameCode::read(frame(i)) > first + 5; }, 10000)) << "instance " << i;
    }
    for (int i = kInstances - 1; i >= 0; --i) {
        pointAt(kDoor.center(), i);
        EXPECT_TRUE(waitUntil([&] { return host.statusText() == QLatin1String(kDoorLink); })) << "instance " << i << ": " << host.statusLog().join('|').toStdString();
        pointAt(QPoint(140, 110), i);
        EXPECT_TRUE(waitUntil([&] { return host.statusText().isEmpty(); })) << "instance " << i;
    }
    host.close();
    EXPECT_EQ(BrowserFunctions::liveAllocations(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << texts().toStdString();
}

TEST_F(NpHostEndToEndTest, AServedPagePlaysItsContentWithLiveHotspots)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    server.route(QStringLiteral("/site/page.htm"),
                 LoopbackHttpServer::Reply::bytes(200, "<HTML><BODY>\r\n<EMBED SRC=\"c.zmf\" WIDTH=320 HEIGHT=240 AutoStart=True LoopPlay=True EnableEffects=True>\r\n</EMBED></BODY></HTML>\r\n"));
    server.route(QStringLiteral("/site/c.zmf"), LoopbackHttpServer::Reply::fromFile(dir.filePath(QStringLiteral("c.zmf"))));
    server.route(QStringLiteral("/site/clip.avi"), LoopbackHttpServer::Reply::fromFile(dir.filePath(QStringLiteral("clip.avi"))));

    ASSERT_TRUE(host.open(server.url(QStringLiteral("/site/page.htm")))) << texts().toStdString();
    ASSERT_EQ(host.instanceCount(), 1);
    ASSERT_TRUE(opened()) << host.statusLog().join('|').toStdString() << texts().toStdString();
    EXPECT_GT(BrowserFunctions::liveAllocations(), 0);
    EXPECT_EQ(host.statusLog().first(), QStringLiteral("Starting to load video ..."));
    EXPECT_EQ(server.requests(QStringLiteral("/site/c.zmf")), 2);  // the host's stream, then the manager's own download
    EXPECT_TRUE(QFile::exists(net::DownloadFolder::path() + QStringLiteral("/c.zmf")));

    // It plays, with the hotspot's effect (negative) painted over the door and nowhere else.
    int first = -1;
    ASSERT_TRUE(waitUntil([&] { return (first = mediagen::FrameCode::read(frame())) > 0; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return mediagen::FrameCode::read(frame()) > first + 5; }, 10000));
    const QImage shown = frame().scaled(kWidth, kHeight);
    const QColor door = shown.pixelColor(kDoor.center()), outside = shown.pixelColor(130, 100);
    const QColor ground = mediagen::FrameCode::background();
    EXPECT_LT(std::abs(outside.green() - ground.green()), 40);
    EXPECT_LT(std::abs(door.green() - (255 - ground.green())), 40) << door.name().toStdString();

    // The pointer over the hotspot shows its link on the status line.
    pointAt(kDoor.center());
    ASSERT_TRUE(waitUntil([&] { return host.statusText() == QLatin1String(kDoorLink); })) << host.statusLog().join('|').toStdString();
    EXPECT_EQ(host.window()->statusText(), QLatin1String(kDoorLink));

    // A click hands the link to the desktop's browser (recorded).
    zmtest::mouseClickAt(host.window(), pagePoint(kDoor.center()));
    ASSERT_TRUE(waitUntil([&] { return !host.handOffs().empty(); })) << texts().toStdString();
    EXPECT_EQ(host.handOffs()[0].url, QLatin1String(kDoorLink));
    EXPECT_EQ(browser.launched(), QStringList{RecordedBrowser::program() + QLatin1Char(' ') + QLatin1String(kDoorLink)});

    host.close();
    Pump::run();
    EXPECT_EQ(BrowserFunctions::liveAllocations(), 0);
    EXPECT_EQ(BrowserFunctions::strayFrees(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << texts().toStdString();
}

// A hotspot that links to content without a frame name: the host streams it to the same
// instance, whose plug-in replaces its converter with one showing the new content.
TEST_F(NpHostEndToEndTest, ALinkToContentWithoutAFrameOpensInTheSameInstance)
{
    ContentSpec next;
    next.objects = {{QStringLiteral("next"), kDoor, 1 /* link to a page */, QStringLiteral("d.zmf"), QStringLiteral("The next room")}};
    ASSERT_FALSE(contentBeside(dir.path(), dir.filePath(QStringLiteral("clip.avi")), QStringLiteral("n.zmf"), next).isEmpty());
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    server.route(QStringLiteral("/site/page.htm"), LoopbackHttpServer::Reply::bytes(200, "<embed src=n.zmf width=320 height=240 autostart=true loopplay=true>"));
    for (const char* name : {"n.zmf", "clip.avi"})
        server.route(QStringLiteral("/site/") + QLatin1String(name), LoopbackHttpServer::Reply::fromFile(dir.filePath(QLatin1String(name))));
    server.route(QStringLiteral("/site/d.zmf"), LoopbackHttpServer::Reply::fromFile(dir.filePath(QStringLiteral("c.zmf"))));

    ASSERT_TRUE(host.open(server.url(QStringLiteral("/site/page.htm"))));
    ASSERT_TRUE(opened()) << host.statusLog().join('|').toStdString() << texts().toStdString();
    ASSERT_TRUE(waitUntil([&] { return mediagen::FrameCode::read(frame()) > 0; }, 10000));
    pointAt(kDoor.center());
    ASSERT_TRUE(waitUntil([&] { return host.statusText().endsWith(QLatin1String("d.zmf")); })) << host.statusLog().join('|').toStdString();
    zmtest::mouseClickAt(host.window(), pagePoint(kDoor.center()));
    ASSERT_TRUE(waitUntil([&] { return host.statusLog().count(QStringLiteral("Starting to load video ...")) == 2; })) << texts().toStdString();
    ASSERT_TRUE(opened()) << host.statusLog().join('|').toStdString() << texts().toStdString();
    EXPECT_EQ(server.requests(QStringLiteral("/site/d.zmf")), 2);  // the host's stream, then the manager's download
    EXPECT_TRUE(host.handOffs().empty());

    // The new content's own hotspot is live.
    pointAt(kDoor.center());
    ASSERT_TRUE(waitUntil([&] { return host.statusText() == QLatin1String(kDoorLink); })) << host.statusLog().join('|').toStdString();
    host.close();
    EXPECT_EQ(BrowserFunctions::liveAllocations(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << texts().toStdString();
}

// The question before a program, through the page host and the real plug-in: a page's origin
// (web, share, download folder) passes to what it embeds, and a web link that network content
// follows into the same instance carries it to the new converter, control and manager. Each
// route that counts as network content asks once with No (the program never starts) and once
// with Yes (it starts); the user's own page and content start the program unasked.
TEST_F(NpHostEndToEndTest, AProgramFromAPageOrALinkOfNetworkContentStartsOnlyAfterYes)
{
    const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
    ASSERT_FALSE(touch.isEmpty());
    const QString folder = net::DownloadFolder::path();
    ASSERT_FALSE(folder.isEmpty());
    const QString share = dir.filePath(QStringLiteral("shares/srv/sh"));
    ASSERT_TRUE(QDir().mkpath(share));
    PathModel::setShareRoot(dir.filePath(QStringLiteral("shares")));
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());

    const auto content = [&](const QString& path, int action, const QString& link) {
        ContentSpec contentSpec;
        contentSpec.videoUrl = dir.filePath(QStringLiteral("clip.avi"));
        contentSpec.objects = {{QStringLiteral("door"), kDoor, action, link, QStringLiteral("The door")}};
        EXPECT_TRUE(writeContent(path, contentSpec));
        return path;
    };
    const auto page = [&](const QString& path, const QString& src) {
        writeFile(path, "<embed src=\"" + src.toUtf8() + "\" width=320 height=240 autostart=true loopplay=true>");
        return path;
    };
    // Each route writes its page and content, the program writing `marker`, and gives the name
    // the host opens; `linked` routes reach the program's content by clicking a web link first.
    struct Route {
        const char* name;
        bool asks;
        bool linked;
        std::function<QString(const QString& tag, const QString& program)> write;
    };
    const Route routes[] = {
        {"the user's own page and content", false, false,
         [&](auto tag, auto program) { return page(dir.filePath("own" + tag + ".htm"), content(dir.filePath("p" + tag + ".zmf"), 8, program)); }},
        {"a web link of the user's own content to a local content file", false, true,
         [&](auto tag, auto program) {
             content(dir.filePath("p" + tag + ".zmf"), 8, program);
             return page(dir.filePath("own" + tag + ".htm"), content(dir.filePath("a" + tag + ".zmf"), 1, dir.filePath("p" + tag + ".zmf")));
         }},
        {"a served page", true, false,
         [&](auto tag, auto program) {
             server.route("/site/p" + tag + ".zmf", LoopbackHttpServer::Reply::fromFile(content(dir.filePath("p" + tag + ".zmf"), 8, program)));
             server.route("/site/page" + tag + ".htm", LoopbackHttpServer::Reply::bytes(200, "<embed src=p" + tag.toUtf8() + ".zmf width=320 height=240 autostart=true>"));
             return server.url("/site/page" + tag + ".htm");
         }},
        {"a page opened by its share name", true, false,
         [&](auto tag, auto program) {
             page(share + "/page" + tag + ".htm", content(share + "/p" + tag + ".zmf", 8, program).section('/', -1));
             return "\\\\srv\\sh\\page" + tag + ".htm";
         }},
        {"a page opened by its share's file URL", true, false,
         [&](auto tag, auto program) {
             page(share + "/page" + tag + ".htm", content(share + "/p" + tag + ".zmf", 8, program).section('/', -1));
             return "file:////srv/sh/page" + tag + ".htm";
         }},
        {"a page in the download folder naming a local content file", true, false,
         [&](auto tag, auto program) {
             return page(folder + "/page" + tag + ".htm", QUrl::fromLocalFile(content(dir.filePath("p" + tag + ".zmf"), 8, program)).toString());
         }},
        {"a web link of share content to a local content file", true, true,
         [&](auto tag, auto program) {
             content(share + "/a" + tag + ".zmf", 1, content(dir.filePath("p" + tag + ".zmf"), 8, program));
             return page(dir.filePath("page" + tag + ".htm"), "file:////srv/sh/a" + tag + ".zmf");
         }},
        {"a web link of downloaded content to a local content file", true, true,
         [&](auto tag, auto program) {
             return page(dir.filePath("page" + tag + ".htm"), content(folder + "/a" + tag + ".zmf", 1, content(dir.filePath("p" + tag + ".zmf"), 8, program)));
         }},
    };
    // The door of the content shown is clicked.
    const auto clickDoor = [&] {
        pointAt(kDoor.center());
        ASSERT_TRUE(waitUntil([&] { return !host.statusText().isEmpty(); })) << host.statusLog().join('|').toStdString();
        zmtest::mouseClickAt(host.window(), pagePoint(kDoor.center()));
    };
    const auto loads = [&](int n) {
        return waitUntil([&] { return host.statusLog().count(QStringLiteral("Starting to load video ...")) == n && host.statusLog().last().isEmpty() && videoWidget(); }, 15000)
               && waitUntil([&] { return mediagen::FrameCode::read(frame()) > 0; }, 10000);
    };
    int n = 0;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        const QString tag = QString::number(++n);
        const QString marker = dir.filePath("marker" + tag);
        const QString opened = route.write(tag, touch + QLatin1Char(' ') + marker);
        prompts.clear();
        ASSERT_TRUE(host.open(opened)) << texts().toStdString();
        ASSERT_TRUE(loads(1)) << host.statusLog().join('|').toStdString() << texts().toStdString();
        EXPECT_EQ(host.pageFromNetwork(), route.asks && !route.linked);
        if (route.linked) {
            ASSERT_NO_FATAL_FAILURE(clickDoor());
            ASSERT_TRUE(loads(2)) << host.statusLog().join('|').toStdString() << texts().toStdString();
            EXPECT_TRUE(host.handOffs().empty());
        }
        if (route.asks) prompts.answer(vbNo);
        ASSERT_NO_FATAL_FAILURE(clickDoor());
        if (!route.asks) {
            EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); })) << texts().toStdString();
            EXPECT_TRUE(prompts.shown().empty()) << texts().toStdString();
        } else {
            if (!waitUntil([&] { return !prompts.shown().empty(); })) {
                ADD_FAILURE() << "no question: " << texts().toStdString();
                host.close();
                Pump::run();
                continue;
            }
            EXPECT_EQ(prompts.shown().size(), 1u) << texts().toStdString();
            EXPECT_TRUE(prompts.shown()[0].text.contains(marker)) << texts().toStdString();
            Pump::run();
            EXPECT_FALSE(QFile::exists(marker));
            prompts.answer(vbYes);
            ASSERT_NO_FATAL_FAILURE(clickDoor());
            EXPECT_TRUE(waitUntil([&] { return QFile::exists(marker); })) << texts().toStdString();
            EXPECT_EQ(prompts.shown().size(), 2u) << texts().toStdString();
        }
        host.close();
        Pump::run();
    }
    for (const QString& name : QDir(folder).entryList({"page*", "a*.zmf", "p*.zmf"}, QDir::Files)) QFile::remove(folder + QLatin1Char('/') + name);
    PathModel::setShareRoot(QString());
    prompts.clear();
    EXPECT_EQ(BrowserFunctions::liveAllocations(), 0);
}

TEST_F(NpHostEndToEndTest, TheAuthoringProgramsPluginTestPageLoads)
{
    maker::TestPageOptions options;
    options.activeX = false;
    options.contentFile = dir.filePath(QStringLiteral("c.zmf"));
    options.width = 320;
    options.height = 240;
    options.autoStart = true;
    writeFile(dir.filePath(QStringLiteral("Test_c.htm")), maker::testPageBytes(options));

    ASSERT_TRUE(host.open(maker::testPageUrl(dir.filePath(QStringLiteral("Test_c.htm"))))) << texts().toStdString();
    ASSERT_EQ(host.instanceCount(), 1);
    EXPECT_EQ(host.pluginWindow(0)->size(), QSize(320, 240));
    ASSERT_TRUE(opened()) << host.statusLog().join('|').toStdString() << texts().toStdString();
    EXPECT_TRUE(waitUntil([&] { return mediagen::FrameCode::read(frame()) > 0; }, 10000));
    host.close();
    EXPECT_EQ(BrowserFunctions::liveAllocations(), 0);
    EXPECT_TRUE(prompts.texts().isEmpty()) << texts().toStdString();

    // The program itself (on the platform the test runs on), given only the time: it shows the
    // page and ends.
    QProcess program;
    program.start(QStringLiteral(ZM_NPHOST_PROGRAM), {QStringLiteral("--log"), QStringLiteral("--exit-after"), QStringLiteral("3000"), dir.filePath(QStringLiteral("Test_c.htm"))});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("status: Starting to load video ...\nstatus: \n"));
}

// A page of many elements: the program shows the first ones, says what it leaves out, stays
// within a bounded memory and ends when asked, while the instances are still starting or after.
TEST_F(NpHostEndToEndTest, APageOfManyElementsIsBoundedAndEndsWhenAsked)
{
    constexpr int kElements = 1500;
    constexpr long kMostMegabytes = 400;
    QByteArray html = "<html><body>\n";
    for (int i = 0; i < kElements; ++i) html += "<embed src=c.zmf width=160 height=120>\n";
    writeFile(dir.filePath(QStringLiteral("many.htm")), html);

    QProcess program;
    QElapsedTimer clock;
    clock.start();
    program.start(QStringLiteral(ZM_NPHOST_PROGRAM), {QStringLiteral("--exit-after"), QStringLiteral("5000"), dir.filePath(QStringLiteral("many.htm"))});
    ASSERT_TRUE(program.waitForFinished(300000));
    const qint64 took = clock.elapsed();
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    const QByteArray errors = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("%1 embedded elements are not shown").arg(kElements - PageHost::kMostInstances).toUtf8())) << errors.toStdString();
    EXPECT_LT(took, 120000);
    // The largest resident size of any process this test has waited for, this one included.
    EXPECT_LT(children.ru_maxrss / 1024, kMostMegabytes);
}
