// The frame window: untitled numbering, Open and its recent lists, merged menus, the tool bar.

#include "maker/shell/FrameDispatch.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/RecentMenus.h"
#include "maker/shell/StandInDocument.h"
#include "maker/shell/TestPageDialog.h"
#include "platform/ui/Canvas.h"
#include "platform/system/ScriptedPrompts.h"
#include "tests/maker/MakerTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace zm;
using namespace zm::maker;

namespace {

// Frame tests share the fixture's frame and temporary folder, plus two helpers for reading and
// closing document windows.
class Frame : public zmtest::FrameFixture {
protected:
    // Window titles, in the order OpenedForms lists them.
    QStringList titles() const
    {
        QStringList t;
        for (DocumentWindow* d : frame->OpenedForms()) t << d->windowTitle();
        return t;
    }
    // Closes the MDI sub-window that holds the document, then runs the deferred deletes so the
    // window is gone from OpenedForms before the next check.
    void closeDocument(DocumentWindow* doc)
    {
        doc->parentWidget()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Untitled1 and Untitled2 are opened, and Untitled1 is closed; the next New must be Untitled3, so
// the counter only goes up and a freed number is never given out again.
TEST_F(Frame, UntitledNamesAreNeverReused)
{
    frame->FileNewProc();
    frame->FileNewProc();
    closeDocument(frame->OpenedForms().front());
    frame->FileNewProc();
    EXPECT_EQ(titles(), QStringList({"Corvane Zelmarin - Untitled2.zmf", "Corvane Zelmarin - Untitled3.zmf"}));
    EXPECT_EQ(frame->OpenedForms().back()->zmfile()->FileName(), "Untitled3.zmf");
    // The frame's new windows are StandInDocument, so the cast gives access to the untitled and
    // save-as flags.
    EXPECT_TRUE(static_cast<StandInDocument*>(frame->OpenedForms().back())->isUntitled());
    EXPECT_TRUE(static_cast<StandInDocument*>(frame->OpenedForms().back())->promptSaveAs());
    EXPECT_FALSE(frame->OpenedForms().back()->zmfile()->Changed());
}

// With DefaultWindowState 1, a new window is expected to be neither minimised nor maximised; with
// 2 it is maximised.
TEST_F(Frame, NewWindowsTakeTheDefaultStateButNeverMinimised)
{
    frame->DefaultWindowState = 1;
    frame->FileNewProc();
    EXPECT_FALSE(frame->mdiArea()->subWindowList().back()->isMinimized());
    EXPECT_FALSE(frame->mdiArea()->subWindowList().back()->isMaximized());
    frame->DefaultWindowState = 2;
    frame->FileNewProc();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().back()->isMaximized());
}

// Opening a replaces the unchanged Untitled1; the deferred delete must run before the titles list
// shows only a.
TEST_F(Frame, OpenReplacesOnlyAnUnchangedUntitled1)
{
    const QString a = zmtest::writeContentFile(dir.filePath("a.zmf"));
    const QString b = zmtest::writeContentFile(dir.filePath("b.zmf"));
    frame->FileNewProc();
    frame->FileOpenProc(a);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(titles(), QStringList({"Corvane Zelmarin - " + a}));

    // Untitled2 and b join a, giving three windows.
    frame->FileNewProc();  // Untitled2: never replaced
    frame->FileOpenProc(b);
    EXPECT_EQ(titles().size(), 3);

    // In a separate frame, a changed Untitled1 is kept beside the opened file; its flag is cleared
    // afterwards so that closing the frame at the end has no unsaved change to ask about.
    auto fresh = std::make_unique<FrameWindow>();
    fresh->FileNewProc();
    fresh->OpenedForms().front()->zmfile()->SetChanged(true);
    fresh->FileOpenProc(a);
    EXPECT_EQ(fresh->OpenedForms().size(), 2);
    fresh->OpenedForms().front()->zmfile()->SetChanged(false);
}

// An empty path makes FileOpenProc show the open dialog, and the scripted answer picks a; both the
// file and its folder, with a trailing slash, go into the recent lists.
TEST_F(Frame, OpeningRecordsTheFileAndItsFolderAndListsTheObjects)
{
    const QString a = zmtest::writeContentFile(dir.filePath("a.zmf"), "/videos/a.avi");
    ScriptedPrompts prompts;
    prompts.answerFile(a);
    frame->FileOpenProc(QString());
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].title, "Open Zelmarin Content File");
    EXPECT_EQ(prompts.dialogs()[0].filter, "Zelmarin (*.zmf)|*.zmf");
    EXPECT_EQ(frame->RecentFiles.entries(), QStringList({a}));
    EXPECT_EQ(frame->RecentDirs.entries(), QStringList({dir.path() + "/"}));
    auto* doc = static_cast<StandInDocument*>(frame->OpenedForms().front());
    EXPECT_EQ(doc->objectList()->count(), 1);
    EXPECT_EQ(doc->videoPane()->property("text").toString(), "/videos/a.avi");
    // Button 2 is the save button, so it turns on once a document is open.
    EXPECT_TRUE(frame->toolButton(2)->isEnabled());
}

// A file with junk content and a missing file both get the same warning, no window and no recent
// entry.
TEST_F(Frame, AFileThatCannotBeReadGetsNoWindowAndNoRecentEntry)
{
    QFile junk(dir.filePath("junk.zmf"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not content");
    junk.close();
    ScriptedPrompts prompts;
    frame->FileOpenProc(junk.fileName());
    frame->FileOpenProc(dir.filePath("missing.zmf"));
    EXPECT_EQ(prompts.texts(), QStringList({'"' + junk.fileName() + "\" is not a valid Zelmarin File.",
                                            '"' + dir.filePath("missing.zmf") + "\" is not a valid Zelmarin File."}));
    EXPECT_EQ(prompts.shown()[0].style, vbExclamation);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->OpenedForms().isEmpty());
    EXPECT_EQ(frame->RecentFiles.Count(), 0);
    EXPECT_EQ(frame->RecentDirs.Count(), 0);
}

// When the dialog's choice cannot be read, the dialog is shown again, so two dialogs lead to one
// opened file; a cancelled dialog, the nullopt answer, opens nothing.
TEST_F(Frame, CancelledOrUnreadableChoicesInTheOpenDialog)
{
    const QString a = zmtest::writeContentFile(dir.filePath("a.zmf"));
    ScriptedPrompts prompts;
    prompts.answerFile(dir.filePath("missing.zmf"));
    prompts.answerFile(a);
    frame->FileOpenProc(QString());
    EXPECT_EQ(prompts.dialogs().size(), 2u);
    EXPECT_EQ(frame->OpenedForms().size(), 1);
    prompts.answerFile(std::nullopt);
    frame->FileOpenProc(QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->OpenedForms().size(), 1);
}

// With both lists empty, every file item is hidden and the folder submenu is disabled.
TEST_F(Frame, RecentMenusOfTheFrameAndEveryWindow)
{
    RecentMenus* menus = frame->recentMenus();
    frame->UpdateRecentfileMenu();
    EXPECT_FALSE(menus->fileItem(1)->isVisible());
    EXPECT_FALSE(menus->fileItem(6)->isVisible());
    EXPECT_FALSE(menus->dirsPopup()->isEnabled());

    // The last file set is listed first, and a long path is shortened in the middle with " ... ";
    // the frame's menus and each document's menus must show the same items.
    for (int i = 1; i <= 5; ++i) frame->RecentDirs.SetRecentFile(QStringLiteral("/d%1/").arg(i));
    frame->RecentFiles.SetRecentFile("/short.zmf");
    frame->RecentFiles.SetRecentFile("/a very long folder name that goes on/file.zmf");
    frame->FileNewProc();
    RecentMenus* docMenus = frame->OpenedForms().front()->recentMenus();
    for (RecentMenus* m : {menus, docMenus}) {
        EXPECT_EQ(m->fileItem(1)->text(), "&1 /a very long fo ... t goes on/file.zmf");
        EXPECT_EQ(m->fileItem(2)->text(), "&2 /short.zmf");
        EXPECT_FALSE(m->fileItem(3)->isVisible());
        EXPECT_TRUE(m->fileItem(6)->isVisible());
        EXPECT_TRUE(m->dirsPopup()->isEnabled());
        EXPECT_EQ(m->dirItem(3)->text(), "&3 /d3/");
        EXPECT_TRUE(m->dirItem(3)->isVisible());
    }
}

// A folder item shows the open dialog started in that folder, which is cancelled here; a file item
// opens its file directly, without a dialog.
TEST_F(Frame, RecentItemsOpenTheirFileOrAskInTheirFolder)
{
    const QString a = zmtest::writeContentFile(dir.filePath("a.zmf"));
    frame->RecentFiles.SetRecentFile(a);
    frame->RecentDirs.SetRecentFile("/recent/folder/");
    frame->UpdateRecentfileMenu();
    ScriptedPrompts prompts;
    prompts.answerFile(std::nullopt);
    frame->recentMenus()->dirItem(1)->trigger();
    ASSERT_EQ(prompts.dialogs().size(), 1u);
    EXPECT_EQ(prompts.dialogs()[0].directory, "/recent/folder/");
    frame->recentMenus()->fileItem(1)->trigger();
    ASSERT_EQ(frame->OpenedForms().size(), 1);
    EXPECT_EQ(frame->OpenedForms().front()->windowTitle(), "Corvane Zelmarin - " + a);
}

// With no document, the menu bar holds only File and Help; the active document adds Window and
// Test between them, and closing it takes them away again.
TEST_F(Frame, MenusComeFromTheActiveWindowAndHiddenShortcutsNeverAct)
{
    auto titlesOfMenuBar = [this] {
        QStringList t;
        for (QAction* a : frame->menuBar()->actions()) t << a->text();
        return t;
    };
    EXPECT_EQ(titlesOfMenuBar(), QStringList({"&File", "&Help"}));
    frame->FileNewProc();
    DocumentWindow* doc = frame->OpenedForms().front();
    EXPECT_EQ(titlesOfMenuBar(), QStringList({"&File", "&Window", "&Test", "&Help"}));

    // A hidden action keeps its shortcut, but Ctrl+K must not trigger it, while the visible Ctrl+J
    // action triggers once; the frame has to be active for key clicks to reach the shortcuts.
    int hiddenRuns = 0;
    QAction* hidden = doc->menus().front()->addAction("Hidden");
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    hidden->setVisible(false);
    QObject::connect(hidden, &QAction::triggered, [&] { ++hiddenRuns; });
    int shownRuns = 0;
    QAction* shown = doc->menus().front()->addAction("Shown");
    shown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    QObject::connect(shown, &QAction::triggered, [&] { ++shownRuns; });
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::keyClick(frame.get(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(frame.get(), Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(hiddenRuns, 0);
    EXPECT_EQ(shownRuns, 1);

    closeDocument(doc);
    EXPECT_EQ(titlesOfMenuBar(), QStringList({"&File", "&Help"}));
}

// Without a document, buttons 2 to 5 are disabled; 3 to 5 are enabled by hand so the clicks below
// reach the editor.
TEST_F(Frame, ShapeButtonsActAsOneGroupOnTheActiveEditor)
{
    frame->DrawCoolBar();
    frame->InitCoolBar();
    frame->UpdateToolBarState();
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(frame->toolButton(i)->isEnabled()) << i;
    frame->FileNewProc();
    for (int i = 3; i <= 5; ++i) frame->toolButton(i)->setEnabled(true);
    const auto editor = frame->OpenedForms().front()->ZelEdit();
    ASSERT_TRUE(editor);

    // Buttons 3 and 4 set CurShape 1 and 2, and each click unchecks the other button; clicking the
    // checked button again sets shape 0 and unchecks it.
    frame->toolButton(3)->click();
    EXPECT_EQ(editor->CurShape(), 1);
    frame->toolButton(4)->click();
    EXPECT_FALSE(frame->toolButton(3)->isChecked());
    EXPECT_TRUE(frame->toolButton(4)->isChecked());
    EXPECT_EQ(editor->CurShape(), 2);
    EXPECT_EQ(editor->SelectedItem(), 0);
    frame->toolButton(4)->click();
    EXPECT_FALSE(frame->toolButton(4)->isChecked());
    EXPECT_EQ(editor->CurShape(), 0);

    // The hotspot editor releases the buttons by name through the frame.
    frame->toolButton(5)->click();
    // Looked up by name through the frame's dispatch, sbtnToolBar(5) returns the button as an
    // object, and setting its Checked property to false unchecks the real button; index 12 is out
    // of range and gives VBE_SUBSCRIPT.
    Variant button;
    Args index{Variant(std::int16_t(5))};
    ASSERT_EQ(invokeByName(frame->dispatch().get(), "sbtnToolBar", InvokeKind::PropertyGet, index, &button), S_OK);
    ASSERT_EQ(putProperty(button.asObject().get(), QStringLiteral("Checked"), Variant(false)), S_OK);
    EXPECT_FALSE(frame->toolButton(5)->isChecked());
    Args outside{Variant(std::int16_t(12))};
    EXPECT_EQ(invokeByName(frame->dispatch().get(), "sbtnToolBar", InvokeKind::PropertyGet, outside, &button), VBE_SUBSCRIPT);

    closeDocument(frame->OpenedForms().front());
    for (int i = 2; i <= 5; ++i) EXPECT_FALSE(frame->toolButton(i)->isEnabled()) << i;
}

// An editor from the class registry draws a shape with mouse down, move and up on a canvas;
// passing the frame's dispatch to MouseUpHook should uncheck button 4.
TEST_F(Frame, TheHotspotEditorReleasesTheShapeButtonsThroughTheFrame)
{
    Canvas canvas;
    canvas.resize(320, 240);
    QImage frameImage(320, 240, QImage::Format_RGB32);
    frameImage.fill(Qt::darkGreen);
    canvas.presentFrame(frameImage);
    const auto editor = ClassRegistry::create<zeledit::I_cZelEdit>(QString::fromLatin1(zeledit::ProgId_cZelEdit));
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->SetWindow(Variant(canvas.handle())), S_OK);
    frame->toolButton(4)->setEnabled(true);
    frame->toolButton(4)->click();
    ASSERT_TRUE(frame->toolButton(4)->isChecked());
    ASSERT_EQ(editor->setCurShape(2), S_OK);
    EXPECT_EQ(editor->MouseDownHook(1, 0, 20, 20), S_OK);
    EXPECT_EQ(editor->MouseMoveHook(1, 0, 90, 80), S_OK);
    EXPECT_EQ(editor->MouseUpHook(1, 0, 90, 80, frame->dispatch().get()), S_OK);
    EXPECT_FALSE(frame->toolButton(4)->isChecked());
}

// The save button writes the active document to its file; reading the file again proves the
// description reached the disk.
TEST_F(Frame, TheSaveButtonSavesTheActiveDocument)
{
    const QString a = zmtest::writeContentFile(dir.filePath("a.zmf"));
    frame->FileOpenProc(a);
    DocumentWindow* doc = frame->OpenedForms().front();
    doc->zmfile()->GetObjectByName("Car")->SetDescription("saved by the button");
    doc->zmfile()->SetChanged(true);
    frame->toolButton(2)->click();
    EXPECT_FALSE(doc->zmfile()->Changed());
    auto reread = zmtest::newDocument();
    reread->SetFileName(a);
    bool ok = false;
    reread->Read(&ok);
    EXPECT_EQ(reread->GetObjectByName("Car")->Description(), "saved by the button");
}

TEST_F(Frame, TheTestPageIsProposedOncePerWindowAndChecksItsBoxesTheFirstTimeOnly)
{
    frame->FileNewProc();
    auto* doc = static_cast<StandInDocument*>(frame->OpenedForms().front());
    std::vector<std::pair<QString, bool>> seen;
    for (int i = 0; i < 2; ++i)
        onModal([&seen](QDialog& d) {
            auto& page = static_cast<NewTestPage&>(d);
            seen.emplace_back(page.FNameText->text(), page.Check[0]->isChecked());
            return int(QDialog::Rejected);
        });
    doc->createTestPage();
    doc->zmfile()->SetFileName("/elsewhere/renamed.zmf");
    doc->createTestPage();
    EXPECT_EQ(seen, (std::vector<std::pair<QString, bool>>{{"Test_Untitled1.htm", true}, {"Test_Untitled1.htm", false}}));
    doc->zmfile()->SetChanged(false);
}

// After a save, an edit in the property sheet marks the document changed again; Cancel in the save
// prompt keeps the window open, and Yes saves before closing, which the reread link confirms.
TEST_F(Frame, SaveThenAPropertyEditStillAsksBeforeClosing)
{
    const QString a = zmtest::writeContentFile(dir.filePath("a.zmf"));
    frame->FileOpenProc(a);
    auto* doc = static_cast<StandInDocument*>(frame->OpenedForms().front());
    doc->FileSaveProc();
    EXPECT_FALSE(doc->zmfile()->Changed());
    onModal([](QDialog& d) {
        auto& sheet = static_cast<PropertySheet&>(d);
        sheet.txtURL->setText("http://example.org/");
        sheet.cmdOK->click();
        return int(QDialog::Accepted);
    });
    doc->editObject("Car");
    EXPECT_TRUE(doc->zmfile()->Changed());
    ScriptedPrompts prompts;
    prompts.answer(vbCancel);
    EXPECT_FALSE(doc->parentWidget()->close());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "Save changes to '" + a + "'?");
    prompts.answer(vbYes);
    EXPECT_TRUE(doc->parentWidget()->close());
    auto reread = zmtest::newDocument();
    reread->SetFileName(a);
    bool ok = false;
    reread->Read(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(reread->GetObjectByName("Car")->Action()->Link(), "http://example.org/");
}

TEST_F(Frame, ExitClosesTheFrameItself)
{
    frame->FileNewProc();
    frame->File_Exit();
    EXPECT_FALSE(frame->isVisible());
}

// The sheet and the picker load when first asked for, and closing the frame unloads both.
TEST_F(Frame, ClosingTheFrameUnloadsTheSheetAndPicker)
{
    frame->dialogs().propertySheet();
    frame->dialogs().bookmarkPicker();
    frame->close();
    EXPECT_FALSE(frame->dialogs().propertySheetLoaded());
    EXPECT_FALSE(frame->dialogs().bookmarkPickerLoaded());
}

// With an empty help file, an information box explains that there is no help.
TEST_F(Frame, HelpWithoutAHelpFileSaysSo)
{
    ScriptedPrompts prompts;
    frame->setHelpFile(QString());
    frame->HelpHelpProc();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].text, "Unable to display Help Contents. There is no Help associated with this project.");
    EXPECT_EQ(prompts.shown()[0].style, vbInformation);
    EXPECT_EQ(prompts.shown()[0].title, "Zelmarin Maker");
}

// Arrange(2) splits the viewport width between the two windows; Arrange(1) starts the second
// window half way down.
TEST_F(Frame, TileAndCascade)
{
    frame->DefaultWindowState = 0;
    frame->FileNewProc();
    frame->FileNewProc();
    frame->Arrange(2);
    const auto windows = frame->mdiArea()->subWindowList();
    const int half = frame->mdiArea()->viewport()->width() / 2;
    EXPECT_EQ(windows[0]->geometry().width(), half);
    EXPECT_EQ(windows[1]->geometry().left(), half);
    frame->Arrange(1);
    EXPECT_EQ(windows[1]->geometry().top(), frame->mdiArea()->viewport()->height() / 2);
}

}  // namespace
