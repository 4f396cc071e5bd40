// zmdemo as a user runs it: it answers --help and refuses other options without writing a file,
// and the content file it writes gives its text time to be read.

#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/demo/DemoScene.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zm;

namespace {

// exitCode stays -1 when the program does not finish or crashes, so every expectation on the code
// fails then.
struct DemoRun {
    int exitCode = -1;
    QByteArray output, errors;
};

// Runs the program in the given folder, so a relative file argument is written there and nowhere
// else.
DemoRun runDemo(const QString& folder, const QStringList& arguments)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(ZM_DEMO_PROGRAM), arguments);
    DemoRun run;
    // A run over 60 s or an abnormal exit returns the defaults, with no output kept.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = program.exitCode();
    run.output = program.readAllStandardOutput();
    run.errors = program.readAllStandardError();
    return run;
}

// Hidden and system files are listed too, so no stray file escapes the check. Folders are not
// listed.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System); }

}  // namespace

TEST(ZmDemoTest, HelpIsAnsweredAndOtherOptionsAreRefusedWithoutWritingAnything)
{
    struct Case {
        QStringList arguments;
        bool answered;       // exit code 0 and the text on standard output; else refused, on standard error
        // Text that must appear on the stream chosen by answered.
        const char* says;
    };
    // An unknown option is named without its dashes, even when a valid file is also given. No
    // argument, or two files, gives the usage text as a refusal.
    const Case cases[] = {
        {{QStringLiteral("--help")}, true, "Usage:"},
        {{QStringLiteral("-h")}, true, "FILE.zmf"},
        {{QStringLiteral("--bogus"), QStringLiteral("x.zmf")}, false, "Unknown option 'bogus'"},
        {{QStringLiteral("x.zmf"), QStringLiteral("-q")}, false, "Unknown option 'q'"},
        {{}, false, "Usage:"},
        {{QStringLiteral("a.zmf"), QStringLiteral("b.zmf")}, false, "Usage:"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const DemoRun run = runDemo(dir.path(), c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        if (c.answered)
            EXPECT_EQ(run.exitCode, 0) << what << run.errors.toStdString();
        else
            EXPECT_GT(run.exitCode, 0) << what;
        EXPECT_TRUE((c.answered ? run.output : run.errors).contains(c.says)) << what << "\n" << run.output.toStdString() << run.errors.toStdString();
        // Even the refused runs that name a .zmf file must leave the folder empty.
        EXPECT_EQ(filesIn(dir.path()), QStringList()) << what;
    }
}

TEST(ZmDemoTest, TheDemoContentShowsItsTextForSeconds)
{
    QTemporaryDir dir;
    const DemoRun run = runDemo(dir.path(), {QStringLiteral("demo.zmf")});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // The run writes the content file and a video next to it, and nothing else.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("demo.avi"), QStringLiteral("demo.zmf")}));

    // The content file is read back through the automation class: set FileName, call Read, then
    // count the objects.
    ComPtr<IDispatch> doc = ClassRegistry::create<IDispatch>(QStringLiteral("zmData.cZmFile"));
    ASSERT_TRUE(doc);
    put(doc.get(), QStringLiteral("FileName"), Variant(dir.filePath(QStringLiteral("demo.zmf"))));
    ASSERT_TRUE(call(doc.get(), QStringLiteral("Read")).asBoolean());
    const int objects = get(doc.get(), QStringLiteral("ObjNum")).asLong();
    ASSERT_EQ(objects, int(demo::DemoScene::objects().size()));
    int texts = 0;
    // Objects are numbered from 1 and indexed with a short.
    for (int i = 1; i <= objects; ++i) {
        ComPtr<IDispatch> object = call(doc.get(), QStringLiteral("GetObjectByIndex"), {Variant(short(i))}).asObject();
        ComPtr<IDispatch> action = get(object.get(), QStringLiteral("Action")).asObject();
        if (get(action.get(), QStringLiteral("ActionID")).asLong() != 6) continue;  // a text
        ++texts;
        // A display time of 0 closes the text at the first tick of the sub-window's timer.
        EXPECT_GE(get(action.get(), QStringLiteral("DisplayTime")).asLong(), 3000);
        // The text's action must carry a link.
        EXPECT_FALSE(get(action.get(), QStringLiteral("Link")).asString().isEmpty());
        // Its own place inside the video, not the default lower right quarter that cuts the line.
        const QRect window(get(action.get(), QStringLiteral("WindowLeft")).asLong(), get(action.get(), QStringLiteral("WindowTop")).asLong(),
                           get(action.get(), QStringLiteral("WindowWidth")).asLong(), get(action.get(), QStringLiteral("WindowHeight")).asLong());
        EXPECT_FALSE(window.isEmpty());
        // The window must lie inside the demo scene's frame.
        EXPECT_TRUE(QRect(0, 0, demo::DemoScene::kWidth, demo::DemoScene::kHeight).contains(window));
    }
    // Exactly one object of the scene is a text.
    EXPECT_EQ(texts, 1);
    // The program prints the text's display time, and it must match the scene's constant.
    EXPECT_TRUE(run.output.contains("(shown " + QByteArray::number(demo::DemoScene::kTextTime) + " ms)")) << run.output.toStdString();
}
