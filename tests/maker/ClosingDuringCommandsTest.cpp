// Closing an editing window, or the whole program, while one of the window's commands waits
// beneath the close (for frames, in a message box, in a dialog or a pop-up menu): the window lives
// until the outermost command has returned and then closes as it was asked to.

#include "maker/shell/MakerDialogs.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/maker/MovingSquareClip.h"
#include "tests/support/TestNeeds.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <utility>

using namespace zm;
using namespace zm::maker;

namespace {

enum class Closer { WindowCloseBox, Program };

// Boxes and dialogs answered from the script. Each lets window events run while it is open, as a
// real one does (deferred deletions included), and the window must live through it; the one whose
// text or title is `closeAt` first asks for the close.
class BoxesThatLetEventsRun : public ScriptedPrompts {
public:
    QString closeAt;
    std::function<void()> close;
    QPointer<EditingWindow> window;

    int messageBox(const QString& text, int style, const QString& title) override
    {
        open(text);
        return ScriptedPrompts::messageBox(text, style, title);
    }
    std::optional<QString> saveFile(const FileDialogRequest& request) override
    {
        open(request.title);
        return ScriptedPrompts::saveFile(request);
    }

    // What a box or dialog's own event loop does meanwhile.
    static void letEventsRun()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    void open(const QString& what)
    {
        if (what == closeAt && close) std::exchange(close, {})();
        letEventsRun();
        EXPECT_TRUE(window) << "deleted under the box " << what.toStdString();
    }
};

class ClosingDuringCommands : public zmtest::EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "the hotspot editor or tracker is not built";
        clip.frames = 30;
        path = zmtest::movingSquareClip(clip);
        ASSERT_FALSE(path.isEmpty());
    }

    // A window on the square's clip with an object "Square" (three equal key frames) whose hotspot
    // is selected at frame 1; the document unchanged.
    EditingWindow* squareWindow()
    {
        frame->show();
        EditingWindow* w = newWindow();
        w->popup = [](QMenu&) {};
        if (!openVideo(*w, path)) return nullptr;
        auto object = zmtest::addObject(*w->zmfile(), "Square");
        const QRect start = clip.at(1);
        ComPtr<zmdata::_cKeyFrame> k;
        for (std::int32_t f : {1, 2, 3})
            object->AddKeyFrame(f, std::int16_t(start.left()), std::int16_t(start.top()), std::int16_t(start.right()), std::int16_t(start.bottom()), false, k);
        w->FillObjectList();
        w->SelectItem("Square", -1);
        std::int32_t f = 1;
        w->GotoFrame(f);
        press(*w, start.center());
        w->zmfile()->SetChanged(false);
        return w;
    }

    zmtest::MovingSquare clip;
    QString path;
};

struct Case {
    const char* what;
    std::vector<int> answers;
    // The box or dialog during which the close is asked; empty: the command asks for it itself.
    QString closeAt;
    // Runs the command; `close` asks for the close (and the window must live through it).
    std::function<void(EditingWindow&, const std::function<void()>& close)> run;
    QStringList boxes;  // every box shown, the close's own included
    bool closes = true;
};

TEST_F(ClosingDuringCommands, TheWindowLivesUntilTheOutermostCommandHasReturnedThenClosesAsAsked)
{
    const QString save = "Save changes";  // to the window's document
    const QString dman = "DMan: Do you really want to quit?";
    const QString trackEnd = "Track End", addKeys = "Add to keyframe list?";
    const QString pause = "You must first pause the video before you can exit.";
    const auto modal = [this](const std::function<void()>& close) {
        onModal([close](QDialog&) {
            close();
            BoxesThatLetEventsRun::letEventsRun();
            return int(QDialog::Rejected);
        });
    };
    const std::vector<Case> cases = {
        {"during a Track run: its boxes come first, then the close asks again",
         {vbNo, vbYes, vbOK, vbYes, vbNo},
         {},
         [](EditingWindow& w, const std::function<void()>& close) {
             w.zmfile()->SetChanged(true);
             QObject::connect(&w, &EditingWindow::trackProgress, &w, [&w, close, once = true](std::int32_t at) mutable {
                 if (at == 4 && std::exchange(once, false)) close();
             });
             w.btnTracer()->click();
         },
         {save, dman, trackEnd, addKeys, save}},
        {"during Track's box \"Track End\"", {vbOK, vbNo}, trackEnd,
         [](EditingWindow& w, const std::function<void()>&) { w.TrackProc(6); }, {trackEnd, addKeys}},
        {"during the run-mode preview: refused while the video runs", {}, {},
         [](EditingWindow& w, const std::function<void()>& close) {
             QTimer::singleShot(50, &w, close);
             QTimer::singleShot(150, &w, [&w] { w.mn_Run_Click(2); });
             w.mn_Run_Click(1);
         },
         {pause},
         false},
        {"during Refine's pop-up menu", {vbNo}, {},
         [](EditingWindow& w, const std::function<void()>& close) {
             w.popup = [close](QMenu& m) {
                 close();
                 BoxesThatLetEventsRun::letEventsRun();
                 for (QAction* a : m.actions())
                     if (a->text() == "R&efine") a->trigger();
             };
             QTreeWidgetItem* row = w.lvwObject()->topLevelItem(0);
             emit w.lvwObject()->customContextMenuRequested(w.lvwObject()->visualItemRect(row).center());
         },
         {save}},
        {"during the Save As dialog", {}, "Save Zelmarin File As",
         [](EditingWindow& w, const std::function<void()>&) { w.FileSaveAsProc(); }, {}},
        {"during the property sheet", {}, {},
         [&modal](EditingWindow& w, const std::function<void()>& close) {
             modal(close);
             w.editObjectProperties("Square");
         },
         {}},
        {"during the export dialog and its progress", {}, {},
         [&modal](EditingWindow& w, const std::function<void()>& close) {
             modal(close);
             w.FileExportStreamProc();
         },
         {}},
    };
    for (const Closer closer : {Closer::WindowCloseBox, Closer::Program}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (closer == Closer::Program ? " (the program's close)" : " (the window's close box)"));
            const QPointer<EditingWindow> w = squareWindow();
            ASSERT_TRUE(w);
            BoxesThatLetEventsRun boxes;
            boxes.window = w;
            for (int a : k.answers) boxes.answer(a);
            boxes.answerFile(dir.filePath("saved.zmf"));
            const auto close = [this, w, closer] {
                ASSERT_TRUE(w);
                if (closer == Closer::Program) frame->close();
                else w->parentWidget()->close();
                BoxesThatLetEventsRun::letEventsRun();
                EXPECT_TRUE(w) << "deleted under its command";
                EXPECT_TRUE(w && w->busy());
            };
            boxes.closeAt = k.closeAt;
            boxes.close = close;
            k.run(*w, close);
            EXPECT_TRUE(w) << "deleted before the command returned";
            if (k.closes) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }, 10000)) << "not closed once the command had returned";
                EXPECT_EQ(frame->isVisible(), closer == Closer::WindowCloseBox);
            } else {
                QTest::qWait(50);
                ASSERT_TRUE(w);
                EXPECT_TRUE(frame->isVisible());
                w->zmfile()->SetChanged(false);
                EXPECT_TRUE(w->parentWidget()->close());
                EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }, 10000));
            }
            QStringList shown = boxes.texts();
            for (QString& text : shown)
                if (text.startsWith(save + " to '")) text = save;
            EXPECT_EQ(shown, k.boxes);
        }
    }
}

// The same through a real X server and window manager: during a Track run the author clicks the
// window's close box, or the close button the window manager puts on the program's frame.
TEST_F(ClosingDuringCommands, OnTheXServerThroughTheCloseBoxes)
{
    // The offscreen run leaves this test out (test_maker_editor's filter).
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) ZM_MISSING() << "no xdotool";
    const auto click = [&](QPoint at) {
        EXPECT_EQ(QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"}), 0);
    };
    for (const Closer closer : {Closer::WindowCloseBox, Closer::Program}) {
        SCOPED_TRACE(closer == Closer::Program ? "the program's close button" : "the window's close box");
        frame->DefaultWindowState = 0;
        const QPointer<EditingWindow> w = squareWindow();
        ASSERT_TRUE(w);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get(), 10000));
        // Framed by the window manager, so that its close button is where it is drawn.
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->frameGeometry().top() < frame->geometry().top(); }, 10000));
        QPoint target;
        if (closer == Closer::WindowCloseBox) {
            QStyleOptionTitleBar title;
            title.initFrom(sub);
            title.subControls = QStyle::SC_All;
            title.titleBarFlags = sub->windowFlags();
            title.titleBarState = int(sub->windowState());
            title.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &title, sub));
            target = sub->mapToGlobal(sub->style()->subControlRect(QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, sub).center());
        } else {
            // The window manager's close button, at the right end of the frame's title bar.
            const QRect outer = frame->frameGeometry(), inner = frame->geometry();
            target = QPoint(outer.right() - (inner.top() - outer.top()) / 2, (outer.top() + inner.top()) / 2);
        }
        w->zmfile()->SetChanged(true);
        const QString name = w->zmfile()->FileName();
        BoxesThatLetEventsRun boxes;
        boxes.window = w;
        for (int a : {vbNo, vbYes, vbOK, vbYes, vbNo}) boxes.answer(a);
        bool clicked = false;
        QObject::connect(w, &EditingWindow::trackProgress, w, [&](std::int32_t at) {
            if (at == 4 && !std::exchange(clicked, true)) click(target);
        });
        w->btnTracer()->click();
        EXPECT_TRUE(w);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w; }, 10000)) << "not closed once the run had returned";
        const QString save = "Save changes to '" + name + "'?";
        EXPECT_EQ(boxes.texts(), QStringList({save, "DMan: Do you really want to quit?", "Track End", "Add to keyframe list?", save}));
        EXPECT_EQ(frame->isVisible(), closer == Closer::WindowCloseBox);
    }
}

}  // namespace
