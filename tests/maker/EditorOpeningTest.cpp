// How the program opens its first editing window: a content file named on the command line opens
// in a window of its own size inside the frame, with its video.

#include "maker/editor/EditingWindow.h"
#include "maker/shell/MakerStartup.h"
#include "maker/shell/SingleInstance.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"
#include "tools/mediagen/ClipGenerator.h"
#include "tests/support/TestNeeds.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace zm;
using namespace zm::maker;

namespace {

// Starts the program with a content file for a generated MJPEG AVI clip on the command line. The
// test checks that the first editing window opens in the frame's MDI area visible, in the normal
// state and at 760 by 460, with its video loaded and no prompts, and that a second file opened
// with FileOpenProc gets the same state and size. A fixture test then checks that a new window
// opens normal at that size whether the default window state is 0 or 1.
TEST(EditorOpening, AFileOnTheCommandLineOpensInAWindowOfItsOwnSize)
{
    if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "a library of the program is not in this build";
    mediagen::ClipSpec clipSpec;
    clipSpec.container = mediagen::Container::AviMjpeg;
    clipSpec.frames = 40;
    QString error;
    // ensure returns the clip's path, or an empty path with the reason written to error.
    const QString clip = mediagen::ClipGenerator::ensure(clipSpec, &error);
    ASSERT_FALSE(clip.isEmpty()) << error.toStdString();
    QTemporaryDir dir;
    const QString content = zmtest::writeContentFile(dir.filePath("a.zmf"), clip);

    ScriptedPrompts prompts;
    SingleInstance instance(QStringLiteral("zmMakerOpeningTest"));
    const StartResult result = startMaker(content, instance, [](FrameWindow& frame) {
        // Installed in the start callback, so the windows the frame opens are EditingWindows,
        // which the cast below relies on.
        EditingWindow::install(frame);
        frame.resize(1100, 800);  // an area with room for the window
    });
    ASSERT_TRUE(result.frame);
    const QList<QMdiSubWindow*> windows = result.frame->mdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 1);
    QMdiSubWindow* sub = windows.front();
    auto* w = static_cast<EditingWindow*>(sub->widget());
    // The video loads after the window appears, so the test polls for up to 15 seconds.
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->videoLoaded(); }, 15000));
    EXPECT_TRUE(sub->isVisible());
    // The mask keeps only the minimised and maximised bits, so other state flags do not affect the
    // check.
    EXPECT_EQ(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    EXPECT_EQ(w->size(), QSize(760, 460));
    EXPECT_TRUE(prompts.shown().empty());

    // A file opened later opens the same way.
    result.frame->FileOpenProc(zmtest::writeContentFile(dir.filePath("b.zmf"), clip));
    ASSERT_EQ(result.frame->mdiArea()->subWindowList().size(), 2);
    QMdiSubWindow* second = result.frame->mdiArea()->subWindowList().back();
    EXPECT_EQ(second->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
    EXPECT_EQ(second->widget()->size(), QSize(760, 460));
}

class EditorNewWindow : public zmtest::FrameFixture {};

TEST_F(EditorNewWindow, ANewWindowInTheNormalStateHasItsOwnSize)
{
    EditingWindow::install(*frame);
    frame->resize(1100, 800);
    for (const int state : {0, 1}) {  // a minimised default opens normal
        // Set before FileNewProc, so each new window is opened under that default.
        frame->DefaultWindowState = state;
        frame->FileNewProc();
        QMdiSubWindow* sub = frame->mdiArea()->subWindowList().back();
        EXPECT_EQ(sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState) << state;
        EXPECT_EQ(sub->widget()->size(), QSize(760, 460)) << state;
    }
}

}  // namespace
