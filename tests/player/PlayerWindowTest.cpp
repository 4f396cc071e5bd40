// The real player offscreen over the real control and manager: a generated content file opened
// from the command line, a hover that shows the link on the status line, a click that reaches a
// recorded browser launcher, the recent lists of the open road and the bookmark road.

#include "interfaces/Zelmarin.h"
#include "interfaces/ZelmarinMan.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"
#include "player/shell/BookmarkWindow.h"
#include "player/shell/LinkPanel.h"
#include "player/shell/OpenRoad.h"
#include "player/shell/PlayerWindow.h"
#include "tests/control/PanelCheck.h"
#include "tests/manager/ContentWriter.h"
#include "tests/support/NativeInput.h"
#include "tests/support/RecordedBrowser.h"
#include "tests/support/TestNeeds.h"
#include "tools/mediagen/ClipGenerator.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zm;
using namespace zm::player;
using namespace zmtest;

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    WaitLoop loop;
    loop.setPollInterval(10);
    return loop.wait(timeoutMs, done);
}

constexpr int kWidth = 160, kHeight = 120, kFrames = 100;

// The recorded start of the browser with the door's link.
QString doorStart() { return zmtest::RecordedBrowser::program() + QStringLiteral(" http://example.org/door.html"); }

void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class PlayerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ClassRegistry::find(QString::fromLatin1(manager::ProgID_ZelmarinMan))) ZM_MISSING() << "the manager library is not built";
        mediagen::ClipSpec clipSpec;
        clipSpec.width = kWidth, clipSpec.height = kHeight, clipSpec.frames = kFrames;
        const QString clip = mediagen::ClipGenerator::ensure(clipSpec);
        if (clip.isEmpty()) ZM_MISSING() << "no test clip on this machine";
        ASSERT_TRUE(QFile::copy(clip, dir.filePath(QStringLiteral("clip.avi"))));
        ContentSpec content;
        content.videoUrl = QStringLiteral("clip.avi");
        content.objects = {{QStringLiteral("door"), QRect(20, 20, 40, 40), actLinkToHTML, QStringLiteral("http://example.org/door.html"),
                            QStringLiteral("The front door")}};
        for (const char* name : {"c.zmf", "d.zmf"}) ASSERT_TRUE(writeContent(dir.filePath(QString::fromLatin1(name)), content));
        PlayerWindow::setProgramFolder(dir.path());
        // A desktop whose default browser is a recorded launcher.
        zmtest::RecordedBrowser::install();
        BrowserHandoff::setLauncher([this](const ProgramLauncher::Command& c, QString*) {
            launched << c.program + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '));
            return true;
        });
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmarin"), QStringLiteral("zmPlayer")).clear();
        QFile::remove(PlayerWindow::bookmarkFilePath());
        window = std::make_unique<PlayerWindow>();
        ASSERT_TRUE(window->load());
        window->show();
        sink = EventSink::create([this](DispId id, Args&) {
            events << id;
            if (qEnvironmentVariableIsSet("ZM_TRACE")) qDebug() << "event" << id << prompts.texts();
        });
        connection = std::make_unique<EventConnection>(window->control(), kZelmarinEvents, sink.get());
    }
    void TearDown() override
    {
        connection.reset();
        window.reset();
        BrowserHandoff::setLauncher({});
        Pump::run();
    }
    int count(DispId id) const { return int(events.count(id)); }
    std::int32_t position()
    {
        Variant v;
        getProperty(window->control(), ZelmarinDispId::MediaPosition, v);
        return v.asLong();
    }
    // A video pixel as a point of the window: the video shows in the canvas the manager placed in
    // the control's video pane.
    QPoint windowPoint(QPoint video)
    {
        QWidget* pane = window->controlWidget()->findChild<QWidget*>(QStringLiteral("picVideo"));
        QWidget* shown = pane->childAt(pane->rect().center());
        if (!shown) shown = pane;
        return shown->mapTo(window.get(), QPoint(video.x() * shown->width() / kWidth, video.y() * shown->height() / kHeight));
    }
    void hoverAndClick(QPoint video)
    {
        Args none;
        putProperty(window->control(), ZelmarinDispId::EnableHotSpotEffects, Variant(true));
        invoke(window->control(), ZelmarinDispId::MediaRun, InvokeKind::Method, none, nullptr);
        ASSERT_TRUE(waitFor([&] { return position() > 100; }));
        zmtest::mouseMoveAt(window.get(), windowPoint(QPoint(5, 100)));
        Pump::run();
        zmtest::mouseMoveAt(window.get(), windowPoint(video));
        ASSERT_TRUE(waitFor([&] { return count(ZelmarinEvent::MouseOverHotSpot) > 0; }));
        zmtest::mouseClickAt(window.get(), windowPoint(video));
        ASSERT_TRUE(waitFor([&] { return count(ZelmarinEvent::LinkToHTML) > 0; }));
    }

    QTemporaryDir dir;
    ScriptedPrompts& prompts = *static_cast<ScriptedPrompts*>(Prompts::installedPrompts());
    std::unique_ptr<PlayerWindow> window;
    ComPtr<EventSink> sink;
    std::unique_ptr<EventConnection> connection;
    QList<DispId> events;
    QStringList launched;
};

}  // namespace

TEST_F(PlayerWindowTest, CommandLineOpenHoverShowsTheLinkAndAClickReachesTheBrowser)
{
    EXPECT_TRUE(window->firstOpenPending());
    EXPECT_FALSE(window->windowSizable());
    window->openCommandLine(OpenRoad::commandLineName({"zmPlayer", "\"c.zmf\""}));  // relative: from the program folder
    EXPECT_EQ(window->openWaitState(), 1);
    EXPECT_FALSE(window->firstOpenPending());
    EXPECT_TRUE(window->windowSizable());
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("picLogo"))->isVisible());
    EXPECT_TRUE(window->site()->visible());
    EXPECT_TRUE(window->toolItem(QStringLiteral("Restore"))->isEnabled());
    EXPECT_FALSE(window->toolItem(QStringLiteral("PlayBack"))->isEnabled());
    EXPECT_EQ(window->recentFiles().Count(), 0);  // the command line records nothing
    EXPECT_EQ(window->statusText(), QString());
    // The window fits the video at its own size, at least the minimum wide.
    EXPECT_GE(window->width() * 15, window->minWidth());

    hoverAndClick(QPoint(40, 40));
    EXPECT_TRUE(launched.contains(doorStart())) << launched.join('\n').toStdString();
    EXPECT_EQ(window->lastHandOff(), QStringLiteral("browser:") + zmtest::RecordedBrowser::program());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('\n').toStdString();
}

TEST_F(PlayerWindowTest, TheControlPanelShowsWholeAtEverySizeTheWindowAllows)
{
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    ASSERT_EQ(window->openWaitState(), 1);
    QWidget* client = window->centralWidget();
    const int tpp = window->metrics().tppX;
    const QSize fitted = window->size();
    const QSize smallest(window->minWidth() / tpp, window->minHeight() / tpp);
    // Fitted to the video, the smallest the window allows, wide, tall and large; each with the
    // position controls hidden and shown.
    const QSize sizes[] = {fitted, smallest, QSize(smallest.width(), 700), QSize(900, smallest.height()), QSize(1000, 800), QSize(400, 330)};
    for (bool position : {false, true}) {
        putProperty(window->control(), ZelmarinDispId::ShowPositionControls, Variant(position));
        for (const QSize& size : sizes) {
            SCOPED_TRACE(testing::Message() << position << " " << size.width() << "x" << size.height());
            window->resize(size);
            Pump::run();
            EXPECT_EQ(panelFaults(window->controlWidget(), client).join(QLatin1Char('\n')).toStdString(), "");
            // The panel follows the window: centred under the video, which fills the control.
            const QWidget* panel = window->controlWidget()->findChild<QWidget*>(QStringLiteral("picControl"));
            const QWidget* video = window->controlWidget()->findChild<QWidget*>(QStringLiteral("picVideo"));
            EXPECT_EQ(video->width(), window->controlWidget()->width());
            EXPECT_LE(std::abs(panel->x() - (video->width() - panel->width()) / 2), 1);
        }
    }
    // Restoring the video's own size fits the window around it again, the panel whole.
    window->toolBarClick(QStringLiteral("Restore"));
    Pump::run();
    EXPECT_EQ(panelFaults(window->controlWidget(), client).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(PlayerWindowTest, TheStatusBarShowsAsABarFromTheStart)
{
    // Empty, the bar shows one sunken panel a line of text high across the window, before and
    // after the first open, and keeps that height when a link is shown in it.
    QStatusBar* bar = window->statusBar();
    Pump::run();
    const auto panelOf = [&]() -> const QLabel* {
        for (const QLabel* l : bar->findChildren<QLabel*>())
            if (l->isVisible() && l->frameShadow() == QFrame::Sunken) return l;
        return nullptr;
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const QLabel* panel = panelOf();
        ASSERT_TRUE(panel);
        EXPECT_GE(panel->height(), bar->fontMetrics().height());
        EXPECT_GE(panel->width(), bar->width() - 16);
        EXPECT_EQ(bar->geometry().bottom(), window->rect().bottom());
    };
    check("before the open");
    const int height = bar->height();
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    Pump::run();
    check("after the open");
    EXPECT_EQ(bar->height(), height);
    EXPECT_LE(window->controlWidget()->mapTo(window.get(), QPoint(0, window->controlWidget()->height())).y(), bar->y());
    window->onMouseOverHotSpot(QStringLiteral("http://example.org/door.html"));
    Pump::run();
    check("with a link");
    EXPECT_EQ(bar->height(), height);
    EXPECT_EQ(panelOf()->text(), QStringLiteral("http://example.org/door.html"));
}

TEST_F(PlayerWindowTest, AHoverPutsTheLinkOnTheStatusLineAndOptionOffHandsNothingOn)
{
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    window->openUrlOnClick = false;
    hoverAndClick(QPoint(40, 40));
    EXPECT_EQ(window->statusText(), QStringLiteral("http://example.org/door.html"));
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(window->lastHandOff(), QStringLiteral("off"));
}

TEST_F(PlayerWindowTest, BookInsertAddsABookmarkBesidesOpeningTheLink)
{
    QStringList added;
    window->setBookmarkAdder([&](const QString& file, const QString& obj, const QString&, const QString& link, std::int32_t) {
        added << file + QLatin1Char('|') + obj + QLatin1Char('|') + link;
        return added.size() == 1;
    });
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    window->toolItem(QStringLiteral("BookInsert"))->trigger();
    hoverAndClick(QPoint(40, 40));
    EXPECT_EQ(added, QStringList({dir.filePath(QStringLiteral("c.zmf")) + QStringLiteral("|door|http://example.org/door.html")}));
    EXPECT_EQ(launched.size(), 1);
    // The status line said "Bookmark for door is added." before the hand-off cleared it.
}

TEST_F(PlayerWindowTest, OpenDialogRecordsOnlyWhatOpenedAndAFailureLeavesNothingPending)
{
    prompts.answerFile(dir.filePath(QStringLiteral("missing.zmf")));
    window->openFileCommand();
    EXPECT_EQ(window->openWaitState(), 2);
    EXPECT_EQ(window->pendingPath(), QString());
    prompts.clear();
    // A later open that no dialog started records nothing.
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    EXPECT_EQ(window->recentFiles().Count(), 0);

    prompts.answerFile(dir.filePath(QStringLiteral("d.zmf")));
    window->openFileCommand();
    ASSERT_EQ(window->recentFiles().Count(), 1);
    EXPECT_EQ(window->recentFiles().at(1), dir.filePath(QStringLiteral("d.zmf")));
    EXPECT_EQ(window->recentDirs().at(1), dir.path() + QLatin1Char('/'));
    ASSERT_FALSE(prompts.dialogs().empty());
    EXPECT_EQ(prompts.dialogs().back().title, QStringLiteral("Open Zelmarin File"));
}

TEST_F(PlayerWindowTest, BookmarkRoadSeeksTheSameFileReopensAnotherAndNeverSeeksAfterAFailure)
{
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    auto mark = ClassRegistry::create<_cPlayBmkItem>(QStringLiteral("Favlist.cPlayBmkItem"));
    ASSERT_TRUE(mark);
    mark->Setzmf_Name(dir.filePath(QStringLiteral("c.zmf")));
    mark->Setzmf_Position(2000);
    const int opens = count(ZelmarinEvent::OpenComplete);
    window->onGoToBookmark(mark.get());
    EXPECT_EQ(count(ZelmarinEvent::OpenComplete), opens);  // the same file: a seek only
    EXPECT_EQ(position(), 2000);

    mark->Setzmf_Name(dir.filePath(QStringLiteral("d.zmf")));
    mark->Setzmf_Position(1200);
    window->onGoToBookmark(mark.get());
    EXPECT_EQ(count(ZelmarinEvent::OpenComplete), opens + 1);
    EXPECT_EQ(window->openWaitState(), 1);
    EXPECT_EQ(position(), 1200);

    mark->Setzmf_Name(dir.filePath(QStringLiteral("gone.zmf")));
    mark->Setzmf_Position(3000);
    const int errors = count(ZelmarinEvent::Error);
    window->onGoToBookmark(mark.get());
    // The control reports the failure (and may reload what it had, raising OpenComplete after
    // the Error): the bookmark's position is not sought.
    EXPECT_EQ(count(ZelmarinEvent::Error), errors + 1);
    EXPECT_NE(position(), 3000);
}

TEST_F(PlayerWindowTest, AFailedBookmarkSaveAtExitIsToldAndTheExitGoesOn)
{
    // A file where the bookmark folder should be: the save cannot succeed.
    const QString folder = QFileInfo(PlayerWindow::bookmarkFilePath()).absolutePath();
    QDir(folder).removeRecursively();
    writeText(folder, "in the way");
    prompts.clear();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts.texts().size(), 1) << prompts.texts().join('\n').toStdString();
    QFile::remove(folder);
}

TEST_F(PlayerWindowTest, TheBookmarkWindowAddsAClickedLinkAndReopensIt)
{
    window->openCommandLine(dir.filePath(QStringLiteral("c.zmf")));
    window->toolItem(QStringLiteral("BookInsert"))->trigger();
    hoverAndClick(QPoint(40, 40));
    auto* books = window->bookmarkWindow();
    ASSERT_TRUE(books);
    books->beforeShow();
    books->selectKey(QStringLiteral("RootI001"));
    ASSERT_EQ(books->selectedKey(), QStringLiteral("RootI001"));
    EXPECT_EQ(books->linkShown(), QStringLiteral("http://example.org/door.html"));
    EXPECT_EQ(books->descriptionShown(), QStringLiteral("The front door"));

    // Another file is loaded; opening the bookmark with "load the original zelmarin" ticked
    // reopens its content file and hands its link to the browser.
    window->openCommandLine(dir.filePath(QStringLiteral("d.zmf")));
    launched.clear();
    books->alsoLoad()->setChecked(true);
    const int opens = count(ZelmarinEvent::OpenComplete);
    books->openUrl();
    EXPECT_EQ(count(ZelmarinEvent::OpenComplete), opens + 1);
    Variant name;
    getProperty(window->control(), ZelmarinDispId::FileName, name);
    EXPECT_EQ(name.asString(), dir.filePath(QStringLiteral("c.zmf")));
    EXPECT_EQ(launched, QStringList({doorStart()}));

    // The status line's first panel is a button while a link is shown: raised under the pointer,
    // inset while pressed, and its release opens the link in a new browser.
    launched.clear();
    books->alsoLoad()->setChecked(false);
    books->show();
    LinkPanel* panel = books->linkPanel();
    ASSERT_TRUE(panel->created());
    QWidget* face = panel->panelWidget();
    const QPoint middle = face->rect().center();
    QMouseEvent hover(QEvent::MouseMove, QPointF(middle), face->mapToGlobal(QPointF(middle)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(face, &hover);  // a move without a button, as the tracked pointer gives
    EXPECT_EQ(panel->bevel(), BevelType::Raised);
    QTest::mousePress(face, Qt::LeftButton, {}, middle);
    EXPECT_EQ(panel->bevel(), BevelType::Insert);
    QTest::mouseRelease(face, Qt::LeftButton, {}, middle);
    EXPECT_EQ(panel->bevel(), BevelType::Raised);
    EXPECT_EQ(launched, QStringList({doorStart()}));
    // With a folder selected there is no link, and the panel is no button.
    books->selectKey(QStringLiteral("Root"));
    EXPECT_FALSE(panel->active());
    QTest::mouseClick(face, Qt::LeftButton, {}, middle);
    EXPECT_EQ(launched.size(), 1);
    books->selectKey(QStringLiteral("RootI001"));

    // The bookmark reaches the file at exit.
    window->close();
    QFile file(PlayerWindow::bookmarkFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("door"));
}
