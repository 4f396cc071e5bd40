// The editing window on generated clips: positioning shows the frame it reports, the open
// errors, press and hold, the document and its save rules, the lists and the object commands.

#include "maker/editor/FrameArithmetic.h"
#include "maker/editor/SliderDrag.h"
#include "maker/shell/MakerTexts.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/EditorTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>

using namespace zm;
using namespace zm::maker;

namespace {

// Gives the editing-window tests their own gtest suite name over the shared fixture.
class Editor : public zmtest::EditorFixture {};

// Collects one column's text from each top-level row, in list order.
QStringList rowTexts(QTreeWidget* list, int column = 0)
{
    QStringList t;
    for (int i = 0; i < list->topLevelItemCount(); ++i) t << list->topLevelItem(i)->text(column);
    return t;
}

// Every positioning command must agree in four places: GetFrame, the bar code on the canvas, the
// frame text box and the slider.
TEST_F(Editor, EveryPositioningCommandShowsTheFrameItReports)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 40));
    // openClip builds 40 frames at 25 frames a second.
    EXPECT_EQ(w->gVideoFrames, 40);
    EXPECT_EQ(w->gVideoFrameRate, 25);
    EXPECT_EQ(w->GetFrame(), 1);
    EXPECT_EQ(shownFrame(*w), 1);

    struct Step {
        const char* what;
        std::function<void()> act;
        int frame;
    };
    // Typed and slider values go through the same rounding and clamping as FrameArithmetic.
    // GotoFrame also writes the frame it settled on back into its argument, which is why "goto 0"
    // finds 1 there.
    const std::vector<Step> steps = {
        {"goto 17", [&] { std::int32_t f = 17; w->GotoFrame(f); }, 17},
        {"step", [&] { w->mn_Run_Click(4); }, 18},
        {"back", [&] { w->mn_Run_Click(3); }, 17},
        {"typed 2.5", [&] { w->typeFrame("2.5"); }, 2},
        {"typed past the end", [&] { w->typeFrame("500"); }, 40},
        {"step at the end stays", [&] { w->mn_Run_Click(4); }, 40},
        {"slider", [&] { w->positionSliderMoved(9); }, 9},
        {"slider past its end", [&] { w->positionSliderMoved(41); }, 40},
        {"goto 0", [&] { std::int32_t f = 0; w->GotoFrame(f); EXPECT_EQ(f, 1); }, 1},
        {"back at frame 1", [&] { w->mn_Run_Click(3); }, 1},
        {"refresh", [&] { std::int32_t f = 33; w->GotoFrame(f); w->VideoRefreshProc(); }, 33},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(w->GetFrame(), s.frame) << s.what;
        EXPECT_EQ(shownFrame(*w), s.frame) << s.what;
        EXPECT_EQ(w->txtFrame()->text(), QString::number(s.frame)) << s.what;
        EXPECT_EQ(w->sldVideoPosition()->value(), s.frame) << s.what;
    }
    EXPECT_EQ(w->sldVideoPosition()->maximum(), 40);
    // Every accepted seek presents exactly one frame.
    Canvas* canvas = w->ActiveMovie1()->canvas();
    // frameSerial counts presented frames. Each target differs from the frame shown before it, and
    // after the 30 ms wait the count must have grown by exactly one: not zero, and not a second
    // repaint.
    for (std::int32_t target : {3, 9, 40, 1}) {
        const std::uint64_t before = canvas->frameSerial();
        std::int32_t f = target;
        w->GotoFrame(f);
        QTest::qWait(30);
        EXPECT_EQ(canvas->frameSerial(), before + 1) << target;
    }
    const VideoFacts facts = w->videoFacts();
    EXPECT_EQ(facts.currentState, 1);
    // 160 is the generated clip's width in pixels.
    EXPECT_EQ(facts.width, 160);
    EXPECT_EQ(facts.frames, 40);
    // Left changed, the document would raise the save question when the window closes, as
    // SaveRules shows.
    w->zmfile()->SetChanged(false);
}

// PositionChange fires while GotoFrame(20) is still waiting for its frame. The handler's own seek
// to 30 must be refused and must report the frame currently held in both the argument and the text
// box.
TEST_F(Editor, ASeekAskedDuringAnotherWaitLeavesTheVideoAndDrawsTheShownFrame)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 40));
    std::int32_t f = 10;
    w->GotoFrame(f);
    // A seek inside a running wait is refused: the hotspots drawn are those of the frame shown.
    bool inner = false;
    QMetaObject::Connection c = QObject::connect(w->ActiveMovie1(), &VideoDisplay::PositionChange, w, [&] {
        // The flag limits the nested seek to the first signal, so later PositionChange signals run
        // nothing.
        if (inner) return;
        inner = true;
        std::int32_t other = 30;
        w->GotoFrame(other);
        EXPECT_EQ(other, w->GetFrame());
        EXPECT_EQ(w->txtFrame()->text(), QString::number(w->GetFrame()));
    });
    f = 20;
    w->GotoFrame(f);
    // The handler is disconnected before the checks, so that no later seek triggers it.
    QObject::disconnect(c);
    EXPECT_TRUE(inner);
    EXPECT_EQ(shownFrame(*w), 20);
    EXPECT_EQ(w->txtFrame()->text(), "20");
    EXPECT_EQ(w->GetFrame(), 20);
}

TEST_F(Editor, OpenErrorsAreToldByCodeAndKeepTheVideoAndItsFacts)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 40));
    // A rate unlike the clip's lets the test see that a failed open leaves the document's facts
    // alone.
    w->zmfile()->SetVideoFrameRate(12.5f);
    const float rate = w->zmfile()->VideoFrameRate();
    const QString missing = dir.filePath("gone.avi");
    const QString junk = dir.filePath("junk.avi");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' make a file that exists but cannot be decoded, in contrast to the missing
    // one.
    f.write(QByteArray(4096, 'x'));
    f.close();
    // ScriptedPrompts collects the message boxes instead of showing them.
    ScriptedPrompts prompts;
    std::vector<std::int16_t> codes;
    QObject::connect(w->ActiveMovie1(), &VideoDisplay::Error, w, [&](std::int16_t code, const QString&, const QString&, bool*) { codes.push_back(code); });
    for (const QString& path : {missing, junk}) {
        const std::size_t told = codes.size();
        w->OpenVideoProc(path);
        // The test waits for each path's own code before opening the next, so the codes arrive in
        // path order.
        ASSERT_TRUE(QTest::qWaitFor([&] { return codes.size() > told; }, 10000)) << path.toStdString();
    }
    EXPECT_EQ(codes, (std::vector<std::int16_t>{VideoDisplay::ErrorMissingFile, VideoDisplay::ErrorUndecodable}));
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].text, "Can't open the video \"" + missing + "\".\r\nIt's either missing or corrupt");
    EXPECT_EQ(prompts.shown()[0].style, vbCritical);
    // The open video and the document's video facts stay.
    EXPECT_EQ(w->videoFacts().frames, 40);
    EXPECT_FLOAT_EQ(w->zmfile()->VideoFrameRate(), rate);
    std::int32_t g = 5;
    w->GotoFrame(g);
    EXPECT_EQ(shownFrame(*w), 5);

    // A second open before the first reported supersedes it, silently.
    codes.clear();
    prompts.clear();
    // Two file names set back to back, with no wait between them. The first is reported only as
    // superseded, so only the undecodable one brings a message box.
    w->ActiveMovie1()->setFileName(missing);
    w->ActiveMovie1()->setFileName(junk);
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.size() == 2; }, 10000));
    EXPECT_EQ(codes, (std::vector<std::int16_t>{VideoDisplay::ErrorSuperseded, VideoDisplay::ErrorUndecodable}));
    EXPECT_EQ(prompts.shown().size(), 1u);
    w->zmfile()->SetChanged(false);
}

TEST_F(Editor, PressAndHoldStepsWithItsClock)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 40));
    // The fake clock records each wait asked for. Its onSleep may release the button from inside
    // the wait.
    auto clock = std::make_unique<zmtest::FakeHoldClock>();
    auto* c = clock.get();
    w->setHoldClock(std::move(clock));
    std::int32_t f = 30;
    w->GotoFrame(f);

    // A click shorter than the hold delay: one step, no pause.
    c->onSleep = [&](int) { w->stepButtonUp(1); };
    w->stepButtonDown(1);
    EXPECT_EQ(w->GetFrame(), 29);
    EXPECT_EQ(c->sleeps, std::vector<int>({500}));

    // Held back at speed 3: one step at once, then 6 frames per 200 ms until the release.
    c->sleeps.clear();
    int ticks = 0;
    // The release comes in the third wait. The trace is: the press steps from 29 to 28; after the
    // 500 ms wait the frame goes to 22, and after the first 200 ms wait to 16. The release in the
    // second 200 ms wait ends the hold before another step.
    c->onSleep = [&](int) {
        if (++ticks == 3) w->stepButtonUp(1);
    };
    w->stepButtonDown(1);
    EXPECT_EQ(c->sleeps, std::vector<int>({500, 200, 200}));
    EXPECT_EQ(w->GetFrame(), 28 - 6 - 6);
    EXPECT_EQ(shownFrame(*w), 16);
    EXPECT_FALSE(w->StepHeld);
    EXPECT_FALSE(w->IsRunMode);
    w->zmfile()->SetChanged(false);
}

TEST_F(Editor, HeldStepPlaysUntilReleasedAndTheEndOfTheStreamLeavesRunMode)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 40));
    auto clock = std::make_unique<zmtest::FakeHoldClock>();
    w->setHoldClock(std::move(clock));
    std::int32_t f = 20;
    w->GotoFrame(f);
    // The release comes while the preview runs.
    QTimer::singleShot(300, w, [w] { w->stepButtonUp(2); });
    w->stepButtonDown(2);
    EXPECT_FALSE(w->IsRunMode);
    EXPECT_GT(w->GetFrame(), 21);
    EXPECT_EQ(shownFrame(*w), w->GetFrame());

    // Played to its end, the preview ends by itself.
    f = 35;
    w->GotoFrame(f);
    // The 8 s timer only stops a preview that failed to end by itself, so the test cannot hang.
    // Frames 35 to 40 take well under that.
    QTimer::singleShot(8000, w, [w] { if (w->IsRunMode) w->mn_Run_Click(2); });
    w->mn_Run_Click(1);
    EXPECT_FALSE(w->IsRunMode);
    EXPECT_EQ(w->ActiveMovie1()->CurrentState(), VideoDisplay::Paused);
    EXPECT_TRUE(w->btnPlay(1)->isEnabled());
    w->zmfile()->SetChanged(false);
}

TEST_F(Editor, ObjectListTextsAndRenames)
{
    EditingWindow* w = newWindow();
    auto file = w->zmfile();
    auto a = zmtest::addObject(*file, "Alpha");
    // Alpha gets a non-default action, shape and effect; Beta keeps the defaults. Columns 1 to 3
    // show the names of these, and Beta's action column stays empty.
    a->Action()->SetActionID(zmdata::ActionType(2));
    a->SetShape(zmdata::ShapeType(3));
    a->SetEffect(zmdata::EffectType(4));
    auto b = zmtest::addObject(*file, "Beta");
    b->Action()->SetActionID(zmdata::ActionType(0));
    ComPtr<zmdata::_cKeyFrame> k;
    a->AddKeyFrame(1, 0, 0, 5, 5, false, k);
    a->AddKeyFrame(25, 0, 0, 5, 5, true, k);
    // Frame 100000 shows that the key-frame column keeps six digits rather than cutting to five.
    a->AddKeyFrame(100000, 0, 0, 5, 5, false, k);
    w->FillObjectList();
    EXPECT_EQ(rowTexts(w->lvwObject(), 0), QStringList({"Alpha", "Beta"}));
    EXPECT_EQ(rowTexts(w->lvwObject(), 1), QStringList({"ZMF", ""}));
    EXPECT_EQ(rowTexts(w->lvwObject(), 2), QStringList({"Parallelogram", "Rectangle"}));
    EXPECT_EQ(rowTexts(w->lvwObject(), 3), QStringList({"gray", "Outline"}));
    w->FillKeyFrameList("Alpha");
    EXPECT_EQ(rowTexts(w->lvwKeyFrame()), QStringList({"00001", "00025", "100000"}));
    // An empty name clears the key-frame list, and an unknown name in SelectItem leaves nothing
    // selected.
    w->FillKeyFrameList("");
    EXPECT_EQ(w->lvwKeyFrame()->topLevelItemCount(), 0);
    w->SelectItem("Nobody", -1);
    EXPECT_TRUE(w->lvwObject()->selectedItems().isEmpty());

    struct Rename {
        const char* from;
        const char* typed;
        bool accepted;
        const char* message;
    };
    // The typed name is trimmed, so "  Gamma  " is accepted as Gamma. A blank name is refused
    // without a message box. A leading digit and an existing name are each refused with a box. A
    // change only in case is accepted, and so is the same name, which changes nothing.
    const std::vector<Rename> renames = {
        {"Alpha", "  Gamma  ", true, nullptr},
        {"Gamma", "   ", false, nullptr},
        {"Gamma", "9lives", false, "Invalid Object Name.\r\nThe first charactor can not be a digit."},
        {"Gamma", "Beta", false, "Object 'Beta' already exist.\r"},
        {"Gamma", "GAMMA", true, nullptr},
        {"GAMMA", "GAMMA", true, nullptr},
    };
    for (const Rename& r : renames) {
        ScriptedPrompts prompts;
        file->SetChanged(false);
        EXPECT_EQ(w->renameObject(r.from, r.typed), r.accepted) << r.typed;
        EXPECT_EQ(prompts.texts(), r.message ? QStringList({r.message}) : QStringList()) << r.typed;
        // The document is marked changed only by an accepted rename to a different name.
        EXPECT_EQ(file->Changed(), r.accepted && QString(r.from) != QString(r.typed)) << r.typed;
    }
    EXPECT_TRUE(file->GetObjectByName("GAMMA"));
    EXPECT_FALSE(file->GetObjectByName("Alpha"));
    file->SetChanged(false);
}

TEST_F(Editor, ObjectCommandsNameDeleteAndMarkAndMissingSelectionsDoNothing)
{
    EditingWindow* w = newWindow();
    auto file = w->zmfile();
    zmtest::addObject(*file, "Object2");
    w->FillObjectList();
    // New names take the lowest free number, so Object2 being taken gives Object1 and then
    // Object3.
    EXPECT_EQ(w->NewObjectProc(), "Object1");
    EXPECT_EQ(w->NewObjectProc(), "Object3");
    EXPECT_TRUE(file->Changed());

    // Nothing selected: the commands do nothing.
    w->lvwObject()->clearSelection();
    w->lvwKeyFrame()->clear();
    w->DeleteObjectProc();
    w->DeleteSelectedKeyframes();
    w->markSelectedKeyFrame(true);
    w->HotSpotDeleteProc();
    w->addOutlineToObject("Nobody");
    w->linkOutlineTo("Nobody");
    w->RefineKeyFrames("Nobody", 3);
    w->editObjectProperties("Nobody");

    ScriptedPrompts prompts;
    w->SelectItem("Object3", -1);
    // The answer No keeps the object. The same question is asked again before Yes deletes it.
    prompts.answer(vbNo);
    w->DeleteObjectProc();
    EXPECT_TRUE(file->GetObjectByName("Object3"));
    prompts.answer(vbYes);
    w->SelectItem("Object3", -1);
    w->DeleteObjectProc();
    EXPECT_FALSE(file->GetObjectByName("Object3"));
    EXPECT_EQ(prompts.texts(), QStringList({"Delete Object 'Object3'?", "Delete Object 'Object3'?"}));
    EXPECT_EQ(prompts.shown()[0].title, "Object");

    auto o = file->GetObjectByName("Object1");
    ComPtr<zmdata::_cKeyFrame> k;
    o->AddKeyFrame(5, 0, 0, 5, 5, false, k);
    o->AddKeyFrame(9, 0, 0, 5, 5, false, k);
    file->SetChanged(false);
    // SelectItem with a frame also selects that key frame's row. Marking it sets its end flag and
    // marks the document changed.
    w->SelectItem("Object1", 9);
    w->markSelectedKeyFrame(true);
    EXPECT_TRUE(o->GetKeyFrameByTime(9)->IsEndFrame());
    EXPECT_TRUE(file->Changed());
    file->SetChanged(false);
    w->SelectItem("Object1", 5);
    prompts.clear();
    prompts.answer(vbYes);
    w->DeleteSelectedKeyframes();
    EXPECT_EQ(prompts.texts(), QStringList({"Delete Selected Items?"}));
    EXPECT_FALSE(o->GetKeyFrameByTime(5));
    EXPECT_TRUE(file->Changed());
    file->SetChanged(false);
}

TEST_F(Editor, ActivationEnablesTheShapeToolsOnlyWithAVideo)
{
    EditingWindow* a = newWindow();
    ASSERT_TRUE(openClip(*a, 40));
    EditingWindow* b = newWindow();
    const auto activate = [&](EditingWindow* w) {
        frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        QApplication::processEvents();
    };
    activate(b);
    // Window b has no video, so the rectangle tool is off while b is active. It comes back on when
    // window a, which has a video, is activated.
    EXPECT_FALSE(frame->toolButton(3)->isEnabled());
    activate(a);
    EXPECT_TRUE(frame->toolButton(3)->isEnabled());
    EXPECT_TRUE(frame->toolButton(5)->isEnabled());
    // Minimising a subwindow records state 1 as the frame's default window state.
    a->parentWidget()->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(frame->DefaultWindowState, 1);
    a->zmfile()->SetChanged(false);
}

TEST_F(Editor, PopupStates)
{
    EditingWindow* w = newWindow();
    QStringList shown;
    // The popup hook replaces showing the menu; it only records the menu's title.
    w->popup = [&](QMenu& m) { shown << m.title(); };
    auto file = w->zmfile();
    auto car = zmtest::addObject(*file, "Car");
    ComPtr<zmdata::_cKeyFrame> k;
    car->AddKeyFrame(1, 0, 0, 5, 5, false, k);
    car->AddKeyFrame(9, 0, 0, 5, 5, true, k);
    w->FillObjectList();
    // The window is shown so that visualItemRect gives real row positions for the menu requests.
    w->show();
    QApplication::processEvents();
    // Encodes each menu entry as '-' for a separator, '1' for enabled and '0' for disabled.
    const auto enabled = [](QMenu* m) {
        QString e;
        for (QAction* a : m->actions()) e += a->isSeparator() ? QLatin1Char('-') : a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return e;
    };
    struct KeyCase {
        std::int32_t frame;
        const char* states;
        int defaultIndex;
    };
    // On frame 1, a normal key frame, and on frame 9, an end frame, the last two entries swap
    // their enabled states and the default action moves between them.
    for (const KeyCase c : {KeyCase{1, "1-01", 3}, KeyCase{9, "1-10", 2}}) {
        w->SelectItem("Car", c.frame);
        QTreeWidgetItem* row = w->lvwKeyFrame()->currentItem();
        ASSERT_TRUE(row);
        emit w->lvwKeyFrame()->customContextMenuRequested(w->lvwKeyFrame()->visualItemRect(row).center());
        EXPECT_EQ(enabled(w->keyFrameMenu()), c.states) << c.frame;
        EXPECT_EQ(w->keyFrameMenu()->defaultAction(), w->keyFrameMenu()->actions()[c.defaultIndex]) << c.frame;
    }
    // The object pop-up over a row and over no row ("&Properties" always enabled).
    QTreeWidgetItem* carRow = w->lvwObject()->topLevelItem(0);
    emit w->lvwObject()->customContextMenuRequested(w->lvwObject()->visualItemRect(carRow).center());
    EXPECT_EQ(enabled(w->objectMenu()), "111-1-1");
    EXPECT_EQ(w->objectMenu()->defaultAction(), w->objectMenu()->actions()[4]);
    // A point near the bottom of the viewport, below the only row, asks for the menu over no row.
    // Only the first and last entries stay enabled there, and the default moves to the first.
    emit w->lvwObject()->customContextMenuRequested(QPoint(5, w->lvwObject()->viewport()->height() - 2));
    EXPECT_EQ(enabled(w->objectMenu()), "100-0-1");
    EXPECT_EQ(w->objectMenu()->defaultAction(), w->objectMenu()->actions()[0]);
    EXPECT_EQ(shown, QStringList({"objEdit", "objEdit", "ObjPopup", "ObjPopup"}));
    file->SetChanged(false);
}

TEST_F(Editor, SaveRules)
{
    ScriptedPrompts prompts;
    EditingWindow* w = newWindow();
    auto file = w->zmfile();
    zmtest::addObject(*file, "Car");
    // An untitled document's Save asks for a name; cancelling keeps it untitled and open.
    prompts.answerFile(std::nullopt);
    w->FileSaveProc();
    EXPECT_TRUE(w->IsUntitled);
    EXPECT_TRUE(file->Changed());
    // Closing a changed document: Yes asks to save, the file dialog is cancelled, and so the close
    // is refused and the window stays.
    prompts.answer(vbYes);
    prompts.answerFile(std::nullopt);
    EXPECT_FALSE(w->parentWidget()->close());
    EXPECT_EQ(frame->OpenedForms().size(), 1);

    // Save As to a new name (that does not exist yet) writes it and names the window.
    const QString a = dir.filePath("new.zmf");
    prompts.answerFile(a);
    w->FileSaveProc();
    EXPECT_FALSE(w->IsUntitled);
    EXPECT_FALSE(file->Changed());
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(w->windowTitle(), "Zelmarin File - " + a);
    EXPECT_EQ(frame->RecentFiles.entries().value(0), a);

    // A save that fails keeps the old file byte for byte and the window open.
    QFile old(a);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    w->NewObjectProc();
    const QString unwritable = dir.filePath("no-such-folder/a.zmf");
    // The folder does not exist, so the write fails.
    EXPECT_FALSE(w->FileWrite(unwritable));
    prompts.answer(vbYes);
    EXPECT_FALSE(w->parentWidget()->close());
    EXPECT_EQ(frame->OpenedForms().size(), 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    old.close();
    // Pointing the document back at the file written earlier lets the save that the final close
    // asks for succeed, and the window then closes.
    file->SetFileName(a);
    EXPECT_TRUE(file->Changed());
    prompts.answer(vbYes);
    EXPECT_TRUE(w->parentWidget()->close());
}

TEST_F(Editor, SaveAsFromTheFileMenuWritesTheNewFileAndNamesTheWindowByIt)
{
    ScriptedPrompts prompts;
    EditingWindow* w = newWindow();
    const QString first = dir.filePath("first.zmf");
    // The first save writes the file whose bytes must stay untouched by the later Save As.
    prompts.answerFile(first);
    w->FileSaveProc();
    ASSERT_TRUE(QFile::exists(first));
    QFile old(first);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();

    zmtest::addObject(*w->zmfile(), "Car");
    const QString second = dir.filePath("second.zmf");
    prompts.answerFile(second);
    QAction* saveAs = nullptr;
    for (QAction* a : w->menu("&File")->actions())
        if (a->text() == "Save &As...") saveAs = a;
    ASSERT_TRUE(saveAs);
    saveAs->trigger();
    // Both the editing window and its subwindow take the new name. The frame keeps its own
    // caption, and the new file heads the recent list.
    EXPECT_EQ(w->windowTitle(), "Zelmarin File - " + second);
    EXPECT_EQ(w->parentWidget()->windowTitle(), "Zelmarin File - " + second);
    EXPECT_EQ(frame->Caption(), "Zelmarin Maker");
    EXPECT_EQ(frame->RecentFiles.entries().value(0), second);
    EXPECT_EQ(w->zmfile()->FileName(), second);
    EXPECT_FALSE(w->zmfile()->Changed());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);
    old.close();
    QFile written(second);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("Car"));

    // A cancelled Save As changes nothing.
    prompts.answerFile(std::nullopt);
    saveAs->trigger();
    EXPECT_EQ(w->windowTitle(), "Zelmarin File - " + second);
    EXPECT_EQ(w->zmfile()->FileName(), second);
}

TEST_F(Editor, RecentFilesAreCheckedExactly)
{
    EditingWindow* w = newWindow();
    const QString real = zmtest::writeContentFile(dir.filePath("real.zmf"));
    const QString pattern = dir.filePath("re*.zmf");
    // The recent entry is a wildcard that real.zmf would match. It must be reported missing,
    // because the path is checked as written and not expanded.
    frame->RecentFiles.SetRecentFile(pattern);
    ScriptedPrompts prompts;
    // Entry 1 is the first of the recent list.
    w->openRecentFile(1);
    EXPECT_EQ(prompts.texts(), QStringList({'"' + pattern + "\" doesn't exist."}));
    EXPECT_EQ(frame->OpenedForms().size(), 1);
    frame->RecentFiles.SetRecentFile(real);
    w->openRecentFile(1);
    // The untouched untitled window gives its place to the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frame->OpenedForms().size(), 1);
    EXPECT_EQ(frame->OpenedForms().front()->windowTitle(), kDocumentCaptionPrefix + real);
}

TEST_F(Editor, ResizingDuringThePreviewPausesItWhole)
{
    EditingWindow* w = newWindow();
    // 200 frames at 25 frames a second last 8 s. Finishing in under 3 s shows that the resize
    // ended the preview rather than the clip's end.
    ASSERT_TRUE(openClip(*w, 200));
    QTimer::singleShot(150, w, [w] { w->parentWidget()->resize(w->parentWidget()->size() + QSize(40, 30)); });
    // A preview that did not end would run into this bound.
    QTimer::singleShot(6000, w, [w] { if (w->IsRunMode) w->mn_Run_Click(2); });
    QElapsedTimer clock;
    clock.start();
    w->mn_Run_Click(1);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(w->IsRunMode);
    EXPECT_EQ(w->ActiveMovie1()->CurrentState(), VideoDisplay::Paused);
    EXPECT_EQ(w->btnPlay(0)->text(), "Play");
    w->zmfile()->SetChanged(false);
}

TEST_F(Editor, ASliderDragPausesAndTheReleaseRunsThePreviewAgainOnceNoSeekWaits)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 200));
    QSlider* slider = w->sldVideoPosition();
    // The press point, 4 pixels from the slider's left at half its height, is where the test
    // expects the handle to be caught.
    const QPoint handle(4, slider->height() / 2);
    // A press on the slider while the preview runs pauses it.
    QTimer::singleShot(150, w, [&] { QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle); });
    QTimer::singleShot(6000, w, [w] { if (w->IsRunMode) w->mn_Run_Click(2); });
    w->mn_Run_Click(1);
    EXPECT_FALSE(w->IsRunMode);
    EXPECT_EQ(w->ActiveMovie1()->CurrentState(), VideoDisplay::Paused);
    EXPECT_TRUE(w->sliderDrag().dragging());

    // Released while a seek of the drag still waits for its frame (and goes on waiting past
    // several of the timer's tries): the preview runs again once that wait is over.
    bool releasedWhileWaiting = false;
    // The release is sent while the drag's seek to 30 still waits for its frame;
    // DeadMan().IsDead() reports true then. Waiting through three resume intervals inside that
    // wait, the preview must not start again.
    QMetaObject::Connection c = QObject::connect(w->ActiveMovie1(), &VideoDisplay::PositionChange, w, [&] {
        if (releasedWhileWaiting) return;
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, handle);
        releasedWhileWaiting = w->DeadMan().IsDead();
        QTest::qWait(3 * SliderDrag::kResumeIntervalMs);
        EXPECT_FALSE(w->IsRunMode);
    });
    w->positionSliderMoved(30);
    QObject::disconnect(c);
    EXPECT_TRUE(releasedWhileWaiting);
    EXPECT_FALSE(w->sliderDrag().dragging());
    bool resumed = false;
    // Polls every 20 ms for the preview starting again, and stops it as soon as it has, so that
    // the test ends paused.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, w, [&] {
        if (!w->IsRunMode) return;
        resumed = true;
        w->mn_Run_Click(2);
    });
    watch.start(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resumed; }, 5000));
    watch.stop();
    // Once the preview has resumed, the resume timer has nothing left to retry and is stopped.
    EXPECT_FALSE(w->sliderDrag().resumeTimer().isActive());

    // A press without the preview pauses a stopped video, and its release runs nothing.
    w->ActiveMovie1()->Stop();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(w->ActiveMovie1()->CurrentState(), VideoDisplay::Paused);
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_FALSE(w->sliderDrag().resumeTimer().isActive());
    EXPECT_FALSE(w->IsRunMode);
}

TEST_F(Editor, ClosingWhileTheVideoRunsIsRefused)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(openClip(*w, 40));
    // The document is marked unchanged first, so that the final close raises no save question.
    w->zmfile()->SetChanged(false);
    ScriptedPrompts prompts;
    // The close attempt runs from a timer inside the running preview. It must be refused with the
    // message, and the video is then paused so the last close succeeds.
    QTimer::singleShot(100, w, [&] {
        EXPECT_FALSE(w->parentWidget()->close());
        w->mn_Run_Click(2);
    });
    w->mn_Run_Click(1);
    EXPECT_EQ(prompts.texts(), QStringList({"You must first pause the video before you can exit."}));
    EXPECT_TRUE(w->parentWidget()->close());
}

// Lists the layout's rectangles in a fixed order, so that one comparison covers the whole layout
// and a failure shows every field.
std::vector<QRect> rects(const EditorGeometry& g)
{
    return {g.pnlVideo, g.picVideoBack, g.videoArea, g.pnlControl, g.pnlPlaySpeed, g.ImgMainSplit, g.PicMainSplit,
            g.pnlObject, g.lblObject, g.lvwObject, g.imgSplitter, g.picSplitter, g.lblKeyFrame, g.lvwKeyFrame};
}

TEST_F(Editor, DraggingTheSplittersLaysThePanesOutAsTheModelDoes)
{
    EditingWindow* w = newWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // The model works in twips. t is the twips per pixel, never below 1, and pixels() divides by
    // it to give widget pixels.
    const int t = std::max(int(std::lround(Canvas::twipsPerPixel())), 1);
    const EditorLayout layout(t, t);
    const auto pixels = [t](const QRect& r) { return QRect(r.left() / t, r.top() / t, r.width() / t, r.height() / t); };
    QWidget* pnlObject = w->lvwObject()->parentWidget();

    struct Case {
        const char* what;
        bool main;
        // An odd numbered line falls inside this struct's fields; the splitterLeft field uses 0
        // for no fixed position, a positive value for a position in twips from the left, and a
        // negative value for that distance back from the object pane's right edge.
        int dx;            // pixels the mouse moves from the grip's middle
        int splitterLeft;  // where the grip ends, twips (0: as the model says)
    };
    const std::vector<Case> cases = {
        {"main splitter to the right", true, 40, 0},
        {"main splitter past the video pane's minimum", true, -2000, 60 + 3735 + 240},
        {"list splitter to the far right", false, 2000, -310},
        {"list splitter to the far left", false, -2000, 310},
        {"list splitter back to the middle", false, 60, 0},
    };
    for (const Case& c : cases) {
        QWidget* grip = c.main ? w->ImgMainSplit() : w->imgSplitter();
        QWidget* bar = c.main ? w->PicMainSplit() : w->picSplitter();
        const QPoint from(grip->width() / 2, grip->height() / 2);
        const QPoint to = from + QPoint(c.dx, 0);

        // What the model makes of the same drag.
        EditorGeometry expect = w->geometryModel();
        int drop = 0;
        if (c.main) {
            const QRect& g = expect.ImgMainSplit;
            // The moving bar is half as wide as the main grip and 20 shorter.
            expect.PicMainSplit = QRect(g.left(), g.top(), g.width() / 2, g.height() - 20);
            drop = layout.mainSplitterBar(to.x() * t + g.left(), w->width() * t);
            // After the drop, the main layout may push the splitter further than the clamped drop.
            // In the second case, the drop clamped at 120 ends at 4035, so the bar's final place
            // comes from MainSizeControls.
            expect.PicMainSplit.moveLeft(layout.MainSizeControls(expect, drop, w->width() * t, QSize()));
        } else {
            const QRect& g = expect.imgSplitter;
            expect.picSplitter = QRect(g.left(), g.top(), g.width(), g.height() - 20);
            // The list splitter is clamped against the object pane's width, not the window's.
            drop = EditorLayout::listSplitterBar(to.x() * t + g.left(), expect.pnlObject.width());
            expect.picSplitter.moveLeft(drop);
            layout.SizeControls(expect, drop);
        }

        QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, from);
        EXPECT_TRUE(w->SplitterDragging) << c.what;
        EXPECT_TRUE(bar->isVisible()) << c.what;
        const QRect listsBefore = w->lvwKeyFrame()->geometry();
        QMouseEvent move(QEvent::MouseMove, to, grip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grip, &move);
        // Only the bar follows the mouse; the panes wait for the release.
        EXPECT_EQ(bar->x(), drop / t) << c.what;
        EXPECT_EQ(w->lvwKeyFrame()->geometry(), listsBefore) << c.what;
        QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, to);

        EXPECT_FALSE(w->SplitterDragging) << c.what;
        EXPECT_FALSE(bar->isVisible()) << c.what;
        EXPECT_EQ(rects(w->geometryModel()), rects(expect)) << c.what;
        const EditorGeometry& g = w->geometryModel();
        if (c.splitterLeft > 0) {
            EXPECT_EQ((c.main ? g.ImgMainSplit : g.imgSplitter).left(), c.splitterLeft) << c.what;
        } else if (c.splitterLeft < 0) {
            EXPECT_EQ(g.imgSplitter.left(), g.pnlObject.width() + c.splitterLeft) << c.what;
        }
        // The widgets stand where the model puts them.
        EXPECT_EQ(pnlObject->geometry(), pixels(g.pnlObject)) << c.what;
        EXPECT_EQ(w->lvwObject()->geometry(), pixels(g.lvwObject)) << c.what;
        EXPECT_EQ(w->lvwKeyFrame()->geometry(), pixels(g.lvwKeyFrame)) << c.what;
        EXPECT_EQ(w->ActiveMovie1()->geometry(), pixels(g.videoArea)) << c.what;
        EXPECT_EQ(grip->geometry(), pixels(c.main ? g.ImgMainSplit : g.imgSplitter)) << c.what;
    }
    // The main splitter's drop moved the object pane, which moved its lists with it.
    EXPECT_EQ(w->geometryModel().lvwKeyFrame.left(), w->geometryModel().imgSplitter.left() + w->geometryModel().picSplitter.width());
    w->zmfile()->SetChanged(false);
}

}  // namespace

namespace {

// The Window menu below its four arrangements lists the open editing windows in the order of
// opening, checks the active one and activates the one chosen, maximised windows included.
TEST_F(Editor, TheWindowMenuListsTheOpenWindowsAndActivatesTheChosenOne)
{
    // The test runs once with normal windows (state 0) and once with maximised ones (state 2). The
    // three windows open last-to-active, so round 0 starts on window 2; choosing the first entry
    // makes window 0 active for round 1. All three are closed unchanged, and the test waits for
    // the frame to empty before the next state.
    for (const int state : {0, 2}) {
        SCOPED_TRACE(state == 2 ? "maximised" : "normal");
        frame->DefaultWindowState = std::int16_t(state);
        const std::vector<EditingWindow*> windows = {newWindow(), newWindow(), newWindow()};
        const auto sub = [&](int i) { return qobject_cast<QMdiSubWindow*>(windows[std::size_t(i)]->parentWidget()); };
        const auto listed = [&](int from) {
            QMenu* menu = windows[std::size_t(from)]->menu("&Window");
            emit menu->aboutToShow();
            return menu->actions();
        };
        for (int round = 0; round < 2; ++round) {
            const int active = round == 0 ? 2 : 0;
            ASSERT_EQ(frame->mdiArea()->activeSubWindow(), sub(active));
            const auto actions = listed(active);
            // The menu holds four arrangements, a separator, and one entry per open window.
            ASSERT_EQ(actions.size(), 4 + 1 + 3);
            EXPECT_TRUE(actions[4]->isSeparator());
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(actions[5 + i]->text(), QStringLiteral("&%1 ").arg(i + 1) + windows[std::size_t(i)]->windowTitle());
                EXPECT_EQ(actions[5 + i]->isChecked(), i == active) << i;
            }
            // Choosing the first activates it; the next opening of the menu checks it.
            actions[5]->trigger();
            EXPECT_EQ(frame->mdiArea()->activeSubWindow(), sub(0));
            EXPECT_EQ(sub(0)->isMaximized(), state == 2);
        }
        for (EditingWindow* w : windows) {
            w->zmfile()->SetChanged(false);
            w->parentWidget()->close();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->OpenedForms().isEmpty(); }, 5000));
    }
}

}  // namespace
