// The question before a program that network content names cannot be walked around: content
// that network content led to, and anything in the private download folder, counts as network
// content; a download that is not what its action asked for does not stay. Real manager, real
// graphs, an HTTP server on 127.0.0.1, scripted prompts that record the question.

#include "tests/manager/ManagerTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "platform/net/DownloadFolder.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/support/TestNeeds.h"

#include <QFile>
#include <QStandardPaths>

using namespace zm;
using namespace zm::manager;
using namespace zmtest;

namespace {

// The video (160 x 120) is shown at 2x in the 320 x 240 host.
constexpr QRect kFirstBox(20, 20, 40, 40), kSecondBox(80, 20, 40, 40);
constexpr QPoint kOnFirst(60, 60), kOnSecond(190, 60);

ObjectSpec actionObject(const char* name, QRect box, int action, const QString& link)
{
    ObjectSpec o;
    o.name = QString::fromLatin1(name);
    o.box = box;
    o.action = action;
    o.link = link;
    return o;
}

// How the content that names the program is reached.
enum class Route {
    UserOpens,         // the user opens a local file: no question
    DownloadFolder,    // the user opens a file in the private download folder
    LinkToFolder,      // network content links to a file in the download folder
    LinkToLocal,       // network content links to a local file elsewhere
    LinkOpenedLater,   // the same, opened by the host after the click
    LinkOfLinked,      // a local file that network content led to links to another
};

class NetworkOriginTest : public ManagerHost {
protected:
    void SetUp() override
    {
        ManagerHost::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(server_.listening());
        touch_ = QStandardPaths::findExecutable(QStringLiteral("touch"));
        if (touch_.isEmpty()) ZM_MISSING() << "no touch program";
        // The host opens what LinkToZMF names from inside the event, as the viewing control does.
        onEvent_ = [this](const RaisedEvent& e) {
            if (e.id != ManEventId::LinkToZMF) return;
            if (deferLinks_) {
                deferred_ = e.args.at(0).asString();
                return;
            }
            QString name = e.args.at(0).asString();
            man_->put_ZMFileName(&name);
        };
    }

    // A content file whose first object starts a program that creates `marker`.
    QString programContent(const QString& path, const QString& marker)
    {
        ContentSpec written{dir_.filePath(QStringLiteral("clip.avi")), {actionObject("run", kFirstBox, 8, touch_ + QLatin1Char(' ') + marker)}};
        EXPECT_TRUE(writeContent(path, written));
        return path;
    }
    // A content file whose first object links to another content file.
    QString linkContent(const QString& path, const QString& target, std::vector<ObjectSpec> more = {})
    {
        ContentSpec written{dir_.filePath(QStringLiteral("clip.avi")), {actionObject("next", kFirstBox, 2, target)}};
        for (auto& o : more) written.objects.push_back(o);
        EXPECT_TRUE(writeContent(path, written));
        return path;
    }
    // Network content served at `route`, read from `path`.
    QString serve(const QString& route, const QString& path)
    {
        server_.route(route, LoopbackHttpServer::Reply::fromFile(path));
        return server_.url(route);
    }
    // Opens `name` and cues its first frame, so its objects answer hit tests.
    void openShown(const QString& name)
    {
        openContent(name);
        ASSERT_TRUE(errors().empty());
        ASSERT_TRUE(frameShown());
        cueStart();
    }
    // A click on an object whose action opens another content file; the opened item is cued.
    void follow(QPoint at)
    {
        click(at);
        if (!deferred_.isEmpty()) {
            deferLinks_ = false;
            openContent(std::exchange(deferred_, QString()));
        }
        ASSERT_TRUE(errors().empty());
        cueStart();
    }
    // A fresh manager: what one remembered does not reach the next case.
    void renew()
    {
        connection_.disconnect();
        man_.reset();
        Pump::run();  // its windows leave the host
        events_.clear();
        ASSERT_TRUE(createManager());
        setOwner();
    }

    LoopbackHttpServer server_;
    QString touch_;
    bool deferLinks_ = false;
    QString deferred_;
};

}  // namespace

TEST_F(NetworkOriginTest, ContentNetworkContentLedToAsksBeforeItsProgram)
{
    const QString folder = net::DownloadFolder::path();
    ASSERT_FALSE(folder.isEmpty());
    const struct {
        const char* name;
        Route route;
        bool asks;
    } cases[] = {
        {"user opens a local file", Route::UserOpens, false},
        {"user opens a file in the download folder", Route::DownloadFolder, true},
        {"network content links into the download folder", Route::LinkToFolder, true},
        {"network content links to a local file", Route::LinkToLocal, true},
        {"the host opens that link after the click", Route::LinkOpenedLater, true},
        {"a file network content led to links on", Route::LinkOfLinked, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(renew());
        ScriptedPrompts prompts;
        const QString tag = QString::number(++n);
        const QString marker = dir_.filePath(QStringLiteral("marker") + tag);
        const QString inFolder = folder + QStringLiteral("/stage") + tag + QStringLiteral(".zmf");
        const QString program =
            programContent(c.route == Route::DownloadFolder || c.route == Route::LinkToFolder ? inFolder : dir_.filePath("b" + tag + ".zmf"), marker);
        switch (c.route) {
        case Route::UserOpens:
        case Route::DownloadFolder: ASSERT_NO_FATAL_FAILURE(openShown(program)); break;
        case Route::LinkToFolder:
        case Route::LinkToLocal:
        case Route::LinkOpenedLater:
            ASSERT_NO_FATAL_FAILURE(openShown(serve("/a" + tag + ".zmf", linkContent(dir_.filePath("a" + tag + ".zmf"), program))));
            deferLinks_ = c.route == Route::LinkOpenedLater;
            ASSERT_NO_FATAL_FAILURE(follow(kOnFirst));
            break;
        case Route::LinkOfLinked: {
            const QString middle = linkContent(dir_.filePath("m" + tag + ".zmf"), program);
            ASSERT_NO_FATAL_FAILURE(openShown(serve("/a" + tag + ".zmf", linkContent(dir_.filePath("a" + tag + ".zmf"), middle))));
            ASSERT_NO_FATAL_FAILURE(follow(kOnFirst));
            ASSERT_NO_FATAL_FAILURE(follow(kOnFirst));
            break;
        }
        }
        QString now;
        man_->get_ZMFileName(&now);
        ASSERT_EQ(now, program);

        prompts.answer(vbNo);
        click(kOnFirst);
        Pump::run();
        if (!c.asks) {
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
            QFile::remove(inFolder);
            continue;
        }
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.shown()[0].text.contains(marker));
        EXPECT_FALSE(QFile::exists(marker));
        // Consent starts it.
        prompts.answer(vbYes);
        click(kOnFirst + QPoint(2, 2));
        EXPECT_EQ(prompts.shown().size(), 2u);
        EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
        EXPECT_TRUE(errors().empty());
        QFile::remove(inFolder);
    }
}

// The staged attack from one server: network content A has a picture action whose address ends
// in the name of a content file (the "picture" is content B, which names a program), and a link
// to where that download would land. The download does not stay, and content in the download
// folder asks before its program however it was reached.
TEST_F(NetworkOriginTest, AStagedProgramFromTheNetworkNeverStartsUnasked)
{
    ScriptedPrompts prompts;
    const QString marker = dir_.filePath(QStringLiteral("staged"));
    const QString stage2 = programContent(dir_.filePath(QStringLiteral("stage2.zmf")), marker);
    const QString landed = net::DownloadFolder::path() + QStringLiteral("/stage2.zmf");
    server_.route("/x/stage2.zmf", LoopbackHttpServer::Reply::fromFile(stage2));
    ObjectSpec picture = actionObject("pic", kSecondBox, 5, server_.url("/x/stage2.zmf"));
    picture.displayTime = 100000;
    setOwner();
    ASSERT_NO_FATAL_FAILURE(openShown(serve("/a.zmf", linkContent(dir_.filePath("a.zmf"), landed, {picture}))));

    click(kOnSecond);
    EXPECT_EQ(server_.requests("/x/stage2.zmf"), 1);
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::LinkedPicture});
    EXPECT_FALSE(QFile::exists(landed));  // no picture: not kept
    clearEvents();

    // The link finds nothing to open.
    click(kOnFirst);
    EXPECT_EQ(errors(), std::vector<std::int16_t>{ManError::ContentRead});
    clearEvents();

    // Had it stayed (a download of any action, a file put there before), it would still ask.
    ASSERT_TRUE(QFile::copy(stage2, landed));
    ASSERT_NO_FATAL_FAILURE(openShown(serve("/again.zmf", linkContent(dir_.filePath("again.zmf"), landed))));
    ASSERT_NO_FATAL_FAILURE(follow(kOnFirst));
    prompts.answer(vbNo);
    click(kOnFirst);
    Pump::run();
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_FALSE(QFile::exists(marker));
    QFile::remove(landed);
}
