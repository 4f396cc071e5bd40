// The object and key-frame lists as an author uses them: label edits however they start, the
// rename they carry out as far as the saved file, a new object's name open for typing, the
// object pop-up's states and the key-frame rows' pictures.

#include "maker/editor/KeyFrameImages.h"
#include "maker/editor/ObjectListView.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/Canvas.h"
#include "tests/maker/EditorTestSupport.h"
#include "tests/support/TestNeeds.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace zm;
using namespace zm::maker;

namespace {

// A clip open at frame 1 with the objects "Car" (a key frame at frame 1, its hotspot shown)
// and "Beta".
class ObjectList : public zmtest::EditorFixture {
protected:
    // Tests whose components are missing are reported by ZM_MISSING. Beta gets no key frame, so
    // only Car has a hotspot. The point (40,35) that tests press lies inside Car's rectangle 20,20
    // to 60,50.
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!zmtest::allComponentsRegistered()) ZM_MISSING() << "the hotspot editor is not built";
        w = newWindow();
        // Pop-up menus are not shown; their titles are recorded, so tests check which menu would
        // open and then read or trigger its actions directly.
        w->popup = [this](QMenu& m) { popups << m.title(); };
        ASSERT_TRUE(openClip(*w, 40));
        ComPtr<zmdata::_cKeyFrame> k;
        zmtest::addObject(*w->zmfile(), "Car")->AddKeyFrame(1, 20, 20, 60, 50, false, k);
        zmtest::addObject(*w->zmfile(), "Beta");
        // FillObjectList shows the objects added straight to the document. GotoFrame(1) then shows
        // Car's hotspot.
        w->FillObjectList();
        std::int32_t f = 1;
        w->GotoFrame(f);
        // The flag is cleared after setup, so Changed() afterwards reflects only what the test
        // did.
        w->zmfile()->SetChanged(false);
    }
    void TearDown() override
    {
        // The flag is cleared again so a test's edits leave no unsaved document for
        // EditorFixture's tear-down.
        if (w) w->zmfile()->SetChanged(false);
        EditorFixture::TearDown();
    }

public:
    // The first row whose label is exactly `name`, or null when there is none, since value(0) of
    // an empty list is null.
    QTreeWidgetItem* row(const QString& name) const { return w->lvwObject()->findItems(name, Qt::MatchExactly, 0).value(0); }
    // The open label editor, if any.
    QLineEdit* labelEditor() const
    {
        // The label editor is a QLineEdit placed as the item widget of column 0 of a top-level
        // row.
        for (int i = 0; i < w->lvwObject()->topLevelItemCount(); ++i)
            if (auto* e = qobject_cast<QLineEdit*>(w->lvwObject()->itemWidget(w->lvwObject()->topLevelItem(i), 0))) return e;
        return nullptr;
    }
    QString editedRow() const
    {
        // The label of the row being edited, found by its item widget, or empty when no edit is
        // open.
        for (int i = 0; i < w->lvwObject()->topLevelItemCount(); ++i)
            if (w->lvwObject()->itemWidget(w->lvwObject()->topLevelItem(i), 0)) return w->lvwObject()->topLevelItem(i)->text(0);
        return {};
    }
    // Types into the open editor as an author does (its text starts selected) and ends with Enter.
    void typeName(const QString& text)
    {
        QLineEdit* e = labelEditor();
        ASSERT_TRUE(e) << "no label is open for editing";
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
        // The list commits an edit ended by Enter from its event loop.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !labelEditor(); }, 5000));
    }
    void startWithF2(const QString& name)
    {
        // The list needs the focus for F2 to reach it.
        w->SelectItem(name, -1);
        w->lvwObject()->setFocus();
        QTest::keyClick(w->lvwObject(), Qt::Key_F2);
    }
    void startWithPopup(const QString& name)
    {
        w->SelectItem(name, -1);
        // The context-menu signal is emitted at the row's centre, as a right click there would be,
        // and then the menu's third action is triggered.
        emit w->lvwObject()->customContextMenuRequested(w->lvwObject()->visualItemRect(row(name)).center());
        w->objectMenu()->actions()[2]->trigger();  // "&Rename"
    }
    QStringList addToNames()
    {
        popups.clear();
        // A right press on Car's hotspot opens the HotSpot menu. Its second action's submenu lists
        // the objects a hotspot can be added to, and separators are skipped.
        press(*w, QPoint(40, 35), Qt::RightButton);
        EXPECT_EQ(popups, QStringList({"HotSpot"}));
        QStringList names;
        for (QAction* a : w->hotspotMenu()->actions()[1]->menu()->actions())
            if (!a->isSeparator()) names << a->text();
        return names;
    }
    ComPtr<zmdata::_cZmFile> readBack(const QString& path)
    {
        // A separate document reads the saved file, so the checks see what was written to disk,
        // not the editor's copy.
        auto file = zmtest::newDocument();
        file->SetFileName(path);
        bool ok = false;
        EXPECT_EQ(file->Read(&ok), S_OK);
        EXPECT_TRUE(ok);
        return file;
    }

    EditingWindow* w = nullptr;
    QStringList popups;
};

TEST_F(ObjectList, RenamesByF2AndByThePopupReachTheDocumentTheHotspotAndTheSavedFile)
{
    struct Case {
        const char* how;
        std::function<void(const QString&)> start;
        const char* from;
        const char* typed;
        const char* to;
    };
    const std::vector<Case> cases = {
        {"F2", [this](const QString& n) { startWithF2(n); }, "Car", "  Ball ", "Ball"},
        {"pop-up Rename", [this](const QString& n) { startWithPopup(n); }, "Ball", "Wheel", "Wheel"},
    };
    const QString path = dir.filePath("renamed.zmf");
    ScriptedPrompts prompts;
    prompts.answerFile(path);  // the untitled document's first save asks for its name
    const auto caption = [](const char* name) { return QStringLiteral("Key Frames of \"%1\"").arg(QLatin1String(name)); };
    for (const Case& c : cases) {
        // A click on the row, beside its label, names the object above its key frames.
        QTreeWidget* list = w->lvwObject();
        // The click lands in column 1, beside the label. It selects the row and sets the key-frame
        // caption without opening a label edit.
        const QPoint beside(list->header()->sectionViewportPosition(1) + 5, list->visualItemRect(row(c.from)).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, beside);
        EXPECT_EQ(w->lblKeyFrame()->text(), caption(c.from)) << c.how;
        c.start(c.from);
        ASSERT_EQ(editedRow(), c.from) << c.how;
        typeName(c.typed);
        EXPECT_FALSE(labelEditor()) << c.how;
        // The caption follows the rename at once.
        EXPECT_EQ(w->lblKeyFrame()->text(), caption(c.to)) << c.how;
        EXPECT_EQ(row(c.to) ? row(c.to)->text(0) : QString(), c.to) << c.how;
        EXPECT_TRUE(w->zmfile()->GetObjectByName(c.to)) << c.how;
        EXPECT_FALSE(w->zmfile()->GetObjectByName(c.from)) << c.how;
        EXPECT_TRUE(w->zmfile()->Changed()) << c.how;
        // The key-frame rows shown before the rename still act on the object.
        ASSERT_EQ(w->lvwKeyFrame()->topLevelItemCount(), 1) << c.how;
        w->lvwKeyFrame()->setCurrentItem(w->lvwKeyFrame()->topLevelItem(0));
        w->markSelectedKeyFrame(true);
        EXPECT_TRUE(w->zmfile()->GetObjectByName(c.to)->GetKeyFrameByTime(1)->IsEndFrame()) << c.how;
        w->lvwKeyFrame()->setCurrentItem(w->lvwKeyFrame()->topLevelItem(0));
        w->markSelectedKeyFrame(false);
        // The hotspot menu offers the new name, and a click on the hotspot shows its key frames.
        EXPECT_EQ(addToNames(), QStringList({c.to, "Beta", "New Object ..."})) << c.how;
        press(*w, QPoint(40, 35));
        ASSERT_TRUE(w->ZelEdit()->SelectedHotspot()) << c.how;
        EXPECT_EQ(w->ZelEdit()->SelectedHotspot()->ObjName(), c.to) << c.how;
        EXPECT_EQ(w->selectedObjectName(), c.to) << c.how;
        ASSERT_EQ(w->lvwKeyFrame()->topLevelItemCount(), 1) << c.how;
        EXPECT_EQ(w->lvwKeyFrame()->topLevelItem(0)->text(0), "00001") << c.how;

        // Only the first save asks for a name and gets the scripted answer. The second case saves
        // to the same file without asking, and no message shows during either case, as the last
        // check confirms.
        w->FileSaveProc();
        EXPECT_FALSE(w->zmfile()->Changed()) << c.how;
        const auto saved = readBack(path);
        const auto object = saved->GetObjectByName(c.to);
        ASSERT_TRUE(object) << c.how;
        EXPECT_TRUE(object->GetKeyFrameByTime(1)) << c.how;
        EXPECT_FALSE(saved->GetObjectByName(c.from)) << c.how;
        // Two objects in the file: the rename replaced Car rather than adding an object.
        EXPECT_EQ(saved->Objects()->Count(), 2) << c.how;
    }
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(ObjectList, RefusedNamesKeepTheRowTheDocumentAndTheHotspot)
{
    struct Case {
        const char* typed;
        const char* message;
        int style;
        const char* title;
    };
    // Names starting with a digit draw an information box. An existing name, leading spaces
    // included, draws an exclamation box. A blank name or the unchanged name is dropped silently.
    const std::vector<Case> cases = {
        {"9lives", "Invalid Object Name.\r\nThe first charactor can not be a digit.", vbInformation, "Zelmarin Maker"},
        {"0", "Invalid Object Name.\r\nThe first charactor can not be a digit.", vbInformation, "Zelmarin Maker"},
        {"Beta", "Object 'Beta' already exist.\r", vbExclamation, "Corvane Zelmarin Maker 2.1 beta 1"},
        {"  Beta", "Object 'Beta' already exist.\r", vbExclamation, "Corvane Zelmarin Maker 2.1 beta 1"},
        {"   ", nullptr, 0, nullptr},
        {"Car", nullptr, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh ScriptedPrompts per case, so shown() holds only this case's messages.
        ScriptedPrompts prompts;
        startWithF2("Car");
        typeName(c.typed);
        if (c.message) {
            ASSERT_EQ(prompts.shown().size(), 1u) << c.typed;
            EXPECT_EQ(prompts.shown()[0].text, c.message) << c.typed;
            EXPECT_EQ(prompts.shown()[0].style, c.style) << c.typed;
            EXPECT_EQ(prompts.shown()[0].title, c.title) << c.typed;
        } else {
            EXPECT_TRUE(prompts.shown().empty()) << c.typed;
        }
        // Whatever was typed, the rows, the document, its changed flag and Car's one hotspot stay
        // as they were.
        EXPECT_EQ(w->lvwObject()->topLevelItem(0)->text(0), "Car") << c.typed;
        EXPECT_EQ(w->lvwObject()->topLevelItem(1)->text(0), "Beta") << c.typed;
        EXPECT_TRUE(w->zmfile()->GetObjectByName("Car")) << c.typed;
        EXPECT_FALSE(w->zmfile()->Changed()) << c.typed;
        EXPECT_EQ(w->ZelEdit()->HotSpots()->Count(), 1) << c.typed;
        press(*w, QPoint(40, 35));
        ASSERT_TRUE(w->ZelEdit()->SelectedHotspot()) << c.typed;
        EXPECT_EQ(w->ZelEdit()->SelectedHotspot()->ObjName(), "Car") << c.typed;
    }
}

TEST_F(ObjectList, ANameThatDiffersInLetterCaseOnlyFromAnotherObjectsIsRefused)
{
    // A second object named car makes Car's rename to car a clash with an existing name.
    zmtest::addObject(*w->zmfile(), "car");
    w->FillObjectList();
    w->zmfile()->SetChanged(false);
    ScriptedPrompts prompts;
    // "Car" to "car": another object bears exactly that name, so the hotspot of "Car" stays its.
    startWithF2("Car");
    typeName("car");
    EXPECT_EQ(prompts.texts(), QStringList({"Object 'car' already exist.\r"}));
    EXPECT_EQ(w->lvwObject()->topLevelItem(0)->text(0), "Car");
    EXPECT_TRUE(w->zmfile()->GetObjectByName("Car"));
    EXPECT_EQ(w->ZelEdit()->HotSpots()->Count(), 1);
    press(*w, QPoint(40, 35));
    ASSERT_TRUE(w->ZelEdit()->SelectedHotspot());
    EXPECT_EQ(w->ZelEdit()->SelectedHotspot()->ObjName(), "Car");
    // Letter case alone, with no other object of that name, renames.
    prompts.clear();
    startWithF2("Beta");
    typeName("BETA");
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(w->zmfile()->GetObjectByName("BETA"));
}

TEST_F(ObjectList, AfterALabelEditAClickOnTheSelectedRowsLabelEditsIt)
{
    ObjectListView* list = static_cast<ObjectListView*>(w->lvwObject());
    const auto clickLabel = [&](const QString& name) {
        const QRect r = list->visualItemRect(row(name));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 10, r.center().y()));
    };
    // Twice the double-click interval plus 200 ms (1000 ms for a 400 ms interval) keeps clicks
    // from pairing into a double click, and gives any delayed edit time to open.
    const int settle = 2 * QApplication::doubleClickInterval() + 200;
    w->SelectItem("Car", -1);
    clickLabel("Car");
    QTest::qWait(settle);
    // Before any label edit, a click on the selected row's label opens nothing.
    EXPECT_FALSE(labelEditor()) << "manual before the first edit";

    startWithF2("Beta");
    typeName("Gamma");
    ASSERT_TRUE(w->zmfile()->GetObjectByName("Gamma"));
    // A finished label edit switches the list to automatic label editing. From then on, a click on
    // the selected row's label opens its editor.
    EXPECT_TRUE(list->labelEditAutomatic());
    clickLabel("Gamma");
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelEditor() != nullptr; }, 5000));
    EXPECT_EQ(editedRow(), "Gamma");
    typeName("Delta");
    EXPECT_TRUE(w->zmfile()->GetObjectByName("Delta"));

    // A click elsewhere in the selected row is no click on its label.
    const QRect action = list->visualRect(list->model()->index(list->indexOfTopLevelItem(row("Delta")), 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, action.center());
    QTest::qWait(settle);
    EXPECT_FALSE(labelEditor());
}

TEST_F(ObjectList, ANewObjectOpensItsNameForTyping)
{
    struct Case {
        const char* how;
        std::function<QString()> make;
    };
    // New objects are made three ways: the frame's procedure, the object pop-up's first action
    // with the pointer below the last row, and the last item of the hotspot menu's object submenu
    // after drawing a rectangle at 90,60 to 130,100.
    const std::vector<Case> cases = {
        {"NewObjectProc", [this] { return w->NewObjectProc(); }},
        {"pop-up New",
         [this] {
             emit w->lvwObject()->customContextMenuRequested(QPoint(5, w->lvwObject()->viewport()->height() - 2));
             w->objectMenu()->actions()[0]->trigger();
             return w->selectedObjectName();
         }},
        {"hotspot menu New Object ...",
         [this] {
             drawRectangle(*frame, *w, QPoint(90, 60), QPoint(130, 100));
             press(*w, QPoint(110, 80), Qt::RightButton);
             const auto items = w->hotspotMenu()->actions()[1]->menu()->actions();
             items.back()->trigger();  // "New Object ..."
             return w->selectedObjectName();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each new object is named before the next, so each is Object1 again.
        const QString made = c.make();
        // n numbers the typed names, so the third case leaves Named3.
        ++n;
        EXPECT_EQ(made, "Object1") << c.how;
        EXPECT_EQ(editedRow(), made) << c.how;
        const QString typed = QStringLiteral("Named%1").arg(n);
        typeName(typed);
        EXPECT_TRUE(w->zmfile()->GetObjectByName(typed)) << c.how;
        EXPECT_FALSE(w->zmfile()->GetObjectByName(made)) << c.how;
    }
    // The outline linked to the new object follows its new name.
    press(*w, QPoint(110, 80));
    ASSERT_TRUE(w->ZelEdit()->SelectedHotspot());
    EXPECT_EQ(w->ZelEdit()->SelectedHotspot()->ObjName(), "Named3");
}

TEST_F(ObjectList, ObjectPopupOverARowAndOverNoRow)
{
    // Encodes a menu as one character per action: '-' for a separator, '1' for enabled, '0' for
    // disabled. For example, 111-1-1 is three enabled actions, a separator, an enabled action, a
    // separator and an enabled action.
    const auto states = [](QMenu* m) {
        QString e;
        for (QAction* a : m->actions()) e += a->isSeparator() ? QLatin1Char('-') : a->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return e;
    };
    QTreeWidget* list = w->lvwObject();
    const QRect car = list->visualItemRect(row("Car"));
    struct Case {
        const char* where;
        QPoint at;
        bool selection;
        const char* enabled;   // nullptr: no menu
        int defaultIndex;
    };
    // Over a row with a selection every action is enabled and index 4 is the default. Below the
    // rows only the first and last actions are enabled and index 0 (New) is the default. Over a
    // row with nothing selected no menu opens.
    const std::vector<Case> cases = {
        {"on a row's label", car.center() - QPoint(car.width() / 3, 0), true, "111-1-1", 4},
        {"on the row's last column", QPoint(car.right() - 2, car.top() + 1), true, "111-1-1", 4},
        {"below the last row", QPoint(5, list->viewport()->height() - 2), true, "100-0-1", 0},
        {"below the last row, nothing selected", QPoint(5, list->viewport()->height() - 2), false, "100-0-1", 0},
        {"on a row, nothing selected", car.center(), false, nullptr, -1},
    };
    for (const Case& c : cases) {
        w->SelectItem("Car", -1);
        // Each case starts with Car selected; cases with no selection clear it afterwards.
        if (!c.selection) list->clearSelection();
        popups.clear();
        emit list->customContextMenuRequested(c.at);
        if (!c.enabled) {
            EXPECT_TRUE(popups.isEmpty()) << c.where;
            continue;
        }
        ASSERT_EQ(popups, QStringList({"ObjPopup"})) << c.where;
        EXPECT_EQ(states(w->objectMenu()), c.enabled) << c.where;
        EXPECT_EQ(w->objectMenu()->defaultAction(), w->objectMenu()->actions()[c.defaultIndex]) << c.where;
    }
}

TEST_F(ObjectList, KeyFrameRowsShowTheKeyFrameOrTheEndFramePicture)
{
    const QImage key = KeyFrameImages::image(KeyFrameImages::KeyFrame).toImage();
    const QImage end = KeyFrameImages::image(KeyFrameImages::EndFrame).toImage();
    ASSERT_EQ(key.size(), QSize(16, 16));
    ASSERT_EQ(end.size(), QSize(16, 16));
    EXPECT_NE(key, end);
    // Only the KeyFrame and EndFrame pictures are checked as non-null; id 1 gives a null pixmap.
    EXPECT_TRUE(KeyFrameImages::image(1).isNull());

    auto car = w->zmfile()->GetObjectByName("Car");
    ComPtr<zmdata::_cKeyFrame> k;
    // The true flag adds frame 20 as an end frame, so Car's rows show both pictures.
    car->AddKeyFrame(20, 20, 20, 60, 50, true, k);
    const auto pictureOf = [&](const char* frame) {
        QTreeWidgetItem* r = w->lvwKeyFrame()->findItems(QString::fromLatin1(frame), Qt::MatchExactly).value(0);
        // Rows are found by the frame number padded to five digits. The icon is converted to the
        // key picture's format so the images compare pixel for pixel; a missing row gives a null
        // image that matches neither.
        return r ? r->icon(0).pixmap(16, 16).toImage().convertToFormat(key.format()) : QImage();
    };
    w->SelectItem("Car", 1);
    EXPECT_EQ(pictureOf("00001"), key);
    EXPECT_EQ(pictureOf("00020"), end);
    // Marked as an end frame, the row's picture changes with it.
    w->markSelectedKeyFrame(true);
    EXPECT_EQ(pictureOf("00001"), end);
    w->SelectItem("Car", 20);
    w->markSelectedKeyFrame(false);
    EXPECT_EQ(pictureOf("00020"), key);
}

// The F2 rename typed on a real X server: the pointer and keys go through the server with
// xdotool, into the shown window. Runs where the test program is on the xcb platform.
TEST_F(ObjectList, F2RenameTypedOnTheXServerReachesTheSavedFile)
{
    // The offscreen run leaves this test out (test_maker_editor's filter).
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) ZM_MISSING() << "no xdotool";
    // Each xdotool call runs to completion and must exit with 0; the arguments are printed on
    // failure.
    const auto x = [&](const QStringList& args) { EXPECT_EQ(QProcess::execute(xdotool, args), 0) << args.join(' ').toStdString(); };
    frame->activateWindow();
    // The whole window in view, whatever state the frame opened it in.
    w->parentWidget()->showMaximized();
    QTreeWidget* list = w->lvwObject();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get(), 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible() && !list->visibleRegion().isEmpty(); }, 10000));
    w->SelectItem("Car", -1);
    const QRect r = list->visualItemRect(row("Car"));
    const QPoint at = list->viewport()->mapToGlobal(QPoint(r.left() + 10, r.center().y()));
    // --sync waits until the pointer has reached the point, so the click that follows lands on the
    // label.
    x({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    x({"click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus() && row("Car")->isSelected(); }, 10000));
    x({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelEditor() != nullptr && labelEditor()->hasFocus(); }, 10000));
    // Keys are typed 30 ms apart, and the test waits until the editor holds the text before
    // pressing Return.
    x({"type", "--delay", "30", "Ball"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelEditor() && labelEditor()->text() == "Ball"; }, 10000));
    x({"key", "Return"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->zmfile()->GetObjectByName("Ball") != nullptr; }, 10000));
    EXPECT_EQ(row("Ball") ? row("Ball")->text(0) : QString(), "Ball");

    // A refused name shows the real message box; Enter through the server closes it, and F2 then
    // edits the label again at once.
    Prompts* scripted = Prompts::installedPrompts();
    // With the scripted prompts removed, the refusal shows a real message box. They are put back
    // before the assertion below, so a failure does not leave them removed.
    Prompts::install(nullptr);
    int boxes = 0;
    QTimer dismiss;
    // Every 200 ms, an active modal window gets a Return through the X server and is counted;
    // exactly one box must have been closed this way.
    QObject::connect(&dismiss, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isActiveWindow()) return;
        ++boxes;
        x({"key", "Return"});
    });
    dismiss.start(200);
    x({"key", "F2"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelEditor() && labelEditor()->hasFocus(); }, 10000));
    x({"type", "--delay", "30", "9x"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return labelEditor() && labelEditor()->text() == "9x"; }, 10000));
    x({"key", "Return"});
    const bool closed = QTest::qWaitFor([&] { return boxes == 1 && !labelEditor() && !QApplication::activeModalWidget(); }, 10000);
    dismiss.stop();
    Prompts::install(scripted);
    ASSERT_TRUE(closed);
    EXPECT_EQ(row("Ball") ? row("Ball")->text(0) : QString(), "Ball");
    // F2 reaches the list only once the frame is active again after the box. Escape then closes
    // the editor without a rename.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isActiveWindow(); }, 10000));
    x({"key", "F2"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return labelEditor() != nullptr; }, 10000));
    x({"key", "Escape"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !labelEditor(); }, 10000));

    // New scripted prompts answer the first save's file question with the path read back below.
    ScriptedPrompts prompts;
    const QString path = dir.filePath("typed.zmf");
    prompts.answerFile(path);
    w->FileSaveProc();
    const auto saved = readBack(path);
    EXPECT_TRUE(saved->GetObjectByName("Ball"));
    EXPECT_FALSE(saved->GetObjectByName("Car"));
}

}  // namespace
