// The question before a program that network content names cannot be walked around: content
// that network content led to, and anything in the private download folder, counts as network
// content; a download that is not what its action asked for does not stay. Real manager, real
// graphs, an HTTP server on 127.0.0.1, scripted prompts that record the question.

#include "tests/manager/ManagerTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

#include "interfaces/ContentOrigin.h"
#include "platform/net/DownloadFolder.h"
#include "platform/system/PathModel.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/support/TestNeeds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <functional>

#include <unistd.h>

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

class NetworkOriginTest : public ManagerHost {
protected:
    void SetUp() override
    {
        ManagerHost::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(server_.listening());
        touch_ = QStandardPaths::findExecutable(QStringLiteral("touch"));
        if (touch_.isEmpty()) ZM_MISSING() << "no touch program";
        // The host opens what LinkToZMF names from inside the event, as the viewing control does;
        // a web link's target is opened after it, as a browser does.
        onEvent_ = [this](const RaisedEvent& e) {
            if (e.id == ManEventId::LinkToHTML) deferred_ = e.args.at(0).asString();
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
    // A content file whose first object links to another content file (kind 2) or page (kind 1).
    QString linkContent(const QString& path, const QString& target, std::vector<ObjectSpec> more = {}, int kind = 2)
    {
        ContentSpec written{dir_.filePath(QStringLiteral("clip.avi")), {actionObject("next", kFirstBox, kind, target)}};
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

// Every route to content whose first object starts a program: by the user's own open, from the
// network, or led to by network content, by whatever name the file is reached (drive names,
// "..", symbolic and hard links, a rename or a move after it was read). Each route that counts
// as network content asks once with No (the program never starts) and once with Yes (it
// starts); the user's own content starts it unasked.
TEST_F(NetworkOriginTest, ContentNetworkContentLedToAsksBeforeItsProgram)
{
    const QString folder = net::DownloadFolder::path();
    ASSERT_FALSE(folder.isEmpty());
    // Beside the download folder, on its file system (hard links and moves stay there).
    const QString outside = QFileInfo(folder).absolutePath();
    PathModel::setDriveRoot(QLatin1Char('L'), dir_.path());
    PathModel::setDriveRoot(QLatin1Char('K'), outside);
    PathModel::setShareRoot(dir_.filePath(QStringLiteral("shares")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("shares/srv/sh")));
    ASSERT_TRUE(QFile::link(folder, dir_.filePath(QStringLiteral("into"))));

    // Each case brings the manager to show content whose first object starts the program that
    // writes the marker; it gives the name the manager keeps for that content.
    struct Route {
        const char* name;
        bool asks;
        std::function<QString(const QString& tag, const QString& marker)> reach;
    };
    const auto local = [&](const QString& tag, const QString& marker) {
        return programContent(dir_.filePath("b" + tag + ".zmf"), marker);
    };
    const auto inFolder = [&](const QString& tag, const QString& marker) {
        return programContent(folder + "/stage" + tag + ".zmf", marker);
    };
    // The user opens `name`.
    const auto opens = [&](const QString& name) {
        openShown(name);
        return name;
    };
    // Network content links to `target` (kind 2, or 1 for a web link); the link is followed.
    const auto followed = [&](const QString& tag, const QString& target, int kind = 2) {
        openShown(serve("/a" + tag + ".zmf", linkContent(dir_.filePath("a" + tag + ".zmf"), target, {}, kind)));
        follow(kOnFirst);
        return target;
    };
    const Route routes[] = {
        {"user opens a local file", false, [&](auto tag, auto marker) { return opens(local(tag, marker)); }},
        {"user opens a local file by its drive name", false,
         [&](auto tag, auto marker) { return local(tag, marker), opens("L:\\b" + tag + ".zmf"); }},
        {"a web content file's own program", true,
         [&](auto tag, auto marker) { return opens(serve("/p" + tag + ".zmf", local(tag, marker))), folder + "/p" + tag + ".zmf"; }},
        {"a share's content file", true,
         [&](auto tag, auto marker) {
             programContent(dir_.filePath("shares/srv/sh/p" + tag + ".zmf"), marker);
             return opens("\\\\srv\\sh\\p" + tag + ".zmf"), QString();
         }},
        {"a share's content file by its local path", true,
         [&](auto tag, auto marker) { return opens(programContent(dir_.filePath("shares/srv/sh/q" + tag + ".zmf"), marker)); }},
        {"user opens a file in the download folder", true, [&](auto tag, auto marker) { return opens(inFolder(tag, marker)); }},
        {"the download folder through \"..\"", true,
         [&](auto tag, auto marker) { return inFolder(tag, marker), opens(folder + "/../downloads/stage" + tag + ".zmf"); }},
        {"the download folder through a symbolic link", true,
         [&](auto tag, auto marker) { return inFolder(tag, marker), opens(dir_.filePath("into/stage" + tag + ".zmf")); }},
        {"a file renamed inside the download folder", true,
         [&](auto tag, auto marker) {
             const QString renamed = folder + "/renamed" + tag + ".zmf";
             EXPECT_TRUE(QFile::rename(inFolder(tag, marker), renamed));
             return opens(renamed);
         }},
        {"the download folder by a drive name", true,
         [&](auto tag, auto marker) { return inFolder(tag, marker), opens("K:\\downloads\\stage" + tag + ".zmf"); }},
        {"a hard link to a file in the download folder", true,
         [&](auto tag, auto marker) {
             const QString hard = outside + "/hard" + tag + ".zmf";
             EXPECT_EQ(::link(QFile::encodeName(inFolder(tag, marker)).constData(), QFile::encodeName(hard).constData()), 0);
             return opens(hard);
         }},
        {"a download moved out of the folder after it was read", true,
         [&](auto tag, auto marker) {
             const QString moved = outside + "/moved" + tag + ".zmf";
             opens(inFolder(tag, marker));
             EXPECT_TRUE(QFile::rename(folder + "/stage" + tag + ".zmf", moved));
             return opens(moved);
         }},
        {"network content links into the download folder", true, [&](auto tag, auto marker) { return followed(tag, inFolder(tag, marker)); }},
        {"network content links to a local file", true, [&](auto tag, auto marker) { return followed(tag, local(tag, marker)); }},
        {"the host opens that link after the click", true,
         [&](auto tag, auto marker) {
             deferLinks_ = true;
             return followed(tag, local(tag, marker));
         }},
        {"the host opens a link by its drive name after the click", true,
         [&](auto tag, auto marker) {
             local(tag, marker);
             deferLinks_ = true;
             return followed(tag, "L:\\b" + tag + ".zmf");
         }},
        {"a linked file reopened later by its drive name", true,
         [&](auto tag, auto marker) {
             followed(tag, local(tag, marker));
             opens(programContent(dir_.filePath("own" + tag + ".zmf"), dir_.filePath("unused")));
             return opens("L:\\b" + tag + ".zmf");
         }},
        {"a web link from network content to a local content file", true,
         [&](auto tag, auto marker) { return followed(tag, local(tag, marker), 1); }},
        {"a file network content led to links on", true,
         [&](auto tag, auto marker) {
             const QString middle = linkContent(dir_.filePath("m" + tag + ".zmf"), local(tag, marker));
             followed(tag, middle);
             follow(kOnFirst);
             return dir_.filePath("b" + tag + ".zmf");
         }},
        {"the host says its content comes from the network", true,
         [&](auto tag, auto marker) {
             const ComPtr<IContentOrigin> origin = man_.query<IContentOrigin>();
             EXPECT_TRUE(origin);
             if (origin) origin->MarkFromNetwork();
             return opens(local(tag, marker));
         }},
    };
    int n = 0;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        ASSERT_NO_FATAL_FAILURE(renew());
        ScriptedPrompts prompts;
        const QString tag = QString::number(++n);
        const QString marker = dir_.filePath(QStringLiteral("marker") + tag);
        const QString expected = route.reach(tag, marker);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(errors().empty());
        QString now;
        man_->get_ZMFileName(&now);
        if (!expected.isEmpty()) {
            ASSERT_EQ(now, expected);
        }

        prompts.answer(vbNo);
        click(kOnFirst);
        Pump::run();
        if (!route.asks) {
            EXPECT_TRUE(prompts.shown().empty());
            EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
            continue;
        }
        EXPECT_FALSE(QFile::exists(marker));
        if (prompts.shown().size() != 1u) {
            ADD_FAILURE() << "asked " << prompts.shown().size() << " times";
            continue;
        }
        EXPECT_TRUE(prompts.shown()[0].text.contains(marker));
        // Consent starts it.
        prompts.answer(vbYes);
        click(kOnFirst + QPoint(2, 2));
        EXPECT_EQ(prompts.shown().size(), 2u);
        EXPECT_TRUE(waitFor([&] { return QFile::exists(marker); }));
        EXPECT_TRUE(errors().empty());
    }
    for (const QString& name : QDir(folder).entryList({"stage*", "renamed*", "p*.zmf"}, QDir::Files)) QFile::remove(folder + QLatin1Char('/') + name);
    for (const QString& name : QDir(outside).entryList({"hard*", "moved*"}, QDir::Files)) QFile::remove(outside + QLatin1Char('/') + name);
    for (QChar drive : {QLatin1Char('L'), QLatin1Char('K')}) PathModel::setDriveRoot(drive, QString());
    PathModel::setShareRoot(QString());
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
