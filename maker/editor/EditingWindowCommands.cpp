// The editing window's menus and commands: lists, hotspots to key frames, objects, the Edit,
// View, Window and Test menus.

#include "maker/editor/EditingWindow.h"

#include "maker/editor/FrameArithmetic.h"
#include "maker/editor/KeyFrameImages.h"
#include "maker/editor/KeyFrameRefiner.h"
#include "maker/editor/VideoDisplay.h"
#include "maker/shell/FrameWindow.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/RecentMenus.h"
#include "maker/shell/TestPage.h"
#include "maker/shell/cZelmarin.h"
#include "platform/system/Prompts.h"
#include "platform/ui/Canvas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <cmath>

namespace zm::maker {

namespace {

// Maps action ids 1 to 8 to the action column's text. Id 0 and anything outside that range give an
// empty string, so an object whose action id is 0 shows a blank action column. For example, 3
// gives "Video".
QString actionText(int id)
{
    static const char* const names[] = {"", "HTML", "ZMF", "Video", "Audio", "Image", "Text", "Jump", "Exec"};
    return id >= 1 && id <= 8 ? QString::fromLatin1(names[id]) : QString();
}

// Shape values 1 to 3 index the table directly. Shape 0 and values outside that range give empty
// text, so the shape column stays blank.
QString shapeText(int shape)
{
    static const char* const names[] = {"", "Rectangle", "Ellipse", "Parallelogram"};
    return shape >= 1 && shape <= 3 ? QString::fromLatin1(names[shape]) : QString();
}

// Unlike actions and shapes, effect 0 has its own "(None)" text. Only negative values or values
// above 8 give an empty string.
QString effectText(int effect)
{
    static const char* const names[] = {"(None)", "Outline", "Highlight", "Dark", "gray", "Negative", "Red", "Green", "Blue"};
    return effect >= 0 && effect <= 8 ? QString::fromLatin1(names[effect]) : QString();
}

// Holds the KeyFrameImages value that picks a key-frame row's icon. keyFrameContextMenu reads it
// back and compares it with 4 to tell end frames from key frames.
constexpr int kIconRole = Qt::UserRole + 1;  // 3 key frame, 4 end frame
// On object rows this role holds the action's link. On key-frame rows it holds the owning object's
// name, which the key-frame commands use to find the object again.
constexpr int kTagRole = Qt::UserRole;

// Returns the file's objects in collection order. The collection is 1-based, so i runs from 1 to
// Count. Items that fail to fetch or are not objects are skipped, so the result can be shorter
// than Count. A null collection gives an empty vector.
std::vector<ComPtr<zmdata::_cObject>> objectsOf(zmdata::_cZmFile& file)
{
    std::vector<ComPtr<zmdata::_cObject>> out;
    const auto objects = file.Objects();
    for (std::int32_t i = 1; objects && i <= objects->Count(); ++i) {
        Variant item;
        if (failed(objects->Item(Variant(i), &item))) continue;
        if (auto o = item.asUnknown().query<zmdata::_cObject>()) out.push_back(o);
    }
    return out;
}

}  // namespace

// --- Menus -------------------------------------------------------------------------------------

void EditingWindow::buildMenus()
{
    // The menus get no parent here. menus_ keeps all seven, and menu(title) looks them up by
    // title.
    QMenu* file = new QMenu(QStringLiteral("&File"));
    QAction* a = file->addAction(QStringLiteral("&New"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(a, &QAction::triggered, &frame_, &FrameWindow::FileNewProc);
    a = file->addAction(QStringLiteral("&Open..."));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // FileOpenProc takes a path, so the action goes through a lambda that passes an empty string.
    connect(a, &QAction::triggered, &frame_, [this] { frame_.FileOpenProc(QString()); });
    connect(file->addAction(QStringLiteral("Close")), &QAction::triggered, this, &EditingWindow::FileCloseProc);
    file->addSeparator();
    a = file->addAction(QStringLiteral("Save"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(a, &QAction::triggered, this, &EditingWindow::FileSaveProc);
    a = file->addAction(QStringLiteral("Save &As..."));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(a, &QAction::triggered, this, &EditingWindow::FileSaveAsProc);
    file->addSeparator();
    connect(file->addAction(QStringLiteral("Open &Video")), &QAction::triggered, this, [this] { OpenVideoProc(QString()); });
    file->addSeparator();
    // The export item starts disabled. It is evaluated again each time the File menu opens, in the
    // aboutToShow handler further down.
    fileExport_ = file->addAction(QStringLiteral("Create RealVideo..."));
    fileExport_->setEnabled(false);
    connect(fileExport_, &QAction::triggered, this, &EditingWindow::FileExportStreamProc);
    file->addSeparator();
    // RecentMenus is built on the File menu before Exit is added. A chosen directory is passed on
    // as an index into frame_.RecentDirs.
    recent_ = new RecentMenus(file, this);
    connect(recent_, &RecentMenus::recentFileChosen, this, &EditingWindow::openRecentFile);
    connect(recent_, &RecentMenus::recentDirChosen, &frame_, [this](int i) { frame_.FileOpenInDirProc(frame_.RecentDirs.at(i)); });
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, &frame_, &FrameWindow::File_Exit);

    QMenu* edit = new QMenu(QStringLiteral("&Edit"));
    QAction* del = edit->addAction(QStringLiteral("&Delete"));
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    // The Delete shortcut is added to this window with a widget-with-children context, so the key
    // fires only while focus is inside this editing window.
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(del);
    // The focused widget picks the deletion. A line edit deletes its text, the canvas deletes the
    // selected hotspot, the object list deletes the selected object and the key-frame list deletes
    // the selected key frames. Focus anywhere else deletes nothing.
    connect(del, &QAction::triggered, this, [this] {
        QWidget* focus = QApplication::focusWidget();
        if (auto* text = qobject_cast<QLineEdit*>(focus)) text->del();
        if (focus == boundCanvas_) HotSpotDeleteProc();
        else if (focus == lvwObject_) DeleteObjectProc();
        else if (focus == lvwKeyFrame_) DeleteSelectedKeyframes();
    });
    // The message covers a trigger while no object row is selected, in which case nothing is
    // opened.
    QAction* editObject = edit->addAction(QStringLiteral("Edit &Object..."));
    connect(editObject, &QAction::triggered, this, [this] {
        const QString name = selectedObjectName();
        if (name.isEmpty()) {
            msgBox(QStringLiteral("Unresovle error in edit.\rNo object is selected."), vbCritical, kAppTitle);
            return;
        }
        editObjectProperties(name);
    });
    edit->addSeparator();
    connect(edit->addAction(QStringLiteral("&Set Tolerance")), &QAction::triggered, this, [this] {
        // BusyGuard keeps busy_ set while the tolerance dialog is up and releases it when the
        // lambda returns.
        const BusyGuard busy(busy_);
        frame_.dialogs().showTolerance();
    });
    // Both items are switched off first and then enabled according to focus, so any other focused
    // widget leaves both disabled. Any focused tree widget with a selected row enables both items,
    // and the canvas enables Delete only while a hotspot is selected.
    connect(edit, &QMenu::aboutToShow, this, [this, del, editObject] {
        del->setEnabled(false);
        editObject->setEnabled(false);
        QWidget* focus = QApplication::focusWidget();
        if (auto* text = qobject_cast<QLineEdit*>(focus)) del->setEnabled(text->hasSelectedText());
        else if (auto* list = qobject_cast<QTreeWidget*>(focus)) {
            const bool selected = !list->selectedItems().isEmpty();
            del->setEnabled(selected);
            editObject->setEnabled(selected);
        } else if (focus == boundCanvas_) del->setEnabled(editor_ && editor_->SelectedHotspot());
    });

    // runItems_ is filled at slots 1 to 4 so that each slot's index is the value the action passes
    // to mn_Run_Click. The captions and keys are read at i - 1.
    QMenu* run = new QMenu(QStringLiteral("&Run"));
    const char* const runCaptions[] = {"&Run", "&Pause", "Back", "Step"};
    const Qt::Key runKeys[] = {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8};
    for (int i = 1; i <= 4; ++i) {
        runItems_[i] = run->addAction(QString::fromLatin1(runCaptions[i - 1]));
        runItems_[i]->setShortcut(QKeySequence(runKeys[i - 1]));
        connect(runItems_[i], &QAction::triggered, this, [this, i] { mn_Run_Click(i); });
    }
    // The four run commands follow videoLoaded_ each time the menu opens.
    connect(run, &QMenu::aboutToShow, this, [this] {
        for (int i = 1; i <= 4; ++i) runItems_[i]->setEnabled(videoLoaded_);
    });

    QMenu* view = new QMenu(QStringLiteral("&View"));
    // Both view toggles start checked. Each toggle passes its new checked state to the visibility
    // of the frame window's cool-bar panel or status bar.
    viewToolBar_ = view->addAction(QStringLiteral("ToolBar"));
    viewStatusBar_ = view->addAction(QStringLiteral("Status Bar"));
    for (QAction* item : {viewToolBar_, viewStatusBar_}) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    connect(viewToolBar_, &QAction::triggered, this, [this](bool on) { frame_.CoolBarPanel()->setVisible(on); });
    connect(viewStatusBar_, &QAction::triggered, this, [this](bool on) { frame_.statusBar()->setVisible(on); });
    view->addSeparator();
    a = view->addAction(QStringLiteral("&Refresh Video"));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(a, &QAction::triggered, this, &EditingWindow::VideoRefreshProc);

    QMenu* window = new QMenu(QStringLiteral("&Window"));
    // The mode passed to frame_.Arrange is the item's position in this list: 0 for Cascade up to 3
    // for Arrange Icons.
    const char* const arrange[] = {"&Cascade", "Tile &Horizontal", "Tile &Vertical", "&Arrange Icons"};
    for (int mode = 0; mode < 4; ++mode)
        connect(window->addAction(QString::fromLatin1(arrange[mode])), &QAction::triggered, &frame_, [this, mode] { frame_.Arrange(mode); });
    // The frame window relists its windows into this menu every time it opens.
    connect(window, &QMenu::aboutToShow, this, [this, window] { frame_.listWindows(*window); });

    QMenu* test = new QMenu(QStringLiteral("&Test"));
    testPage_ = test->addAction(QStringLiteral("&Create Test Home Page"));
    connect(testPage_, &QAction::triggered, this, &EditingWindow::createTestPage);
    // Creating a test page is offered whenever the video display is in any state other than
    // NoMedia.
    connect(test, &QMenu::aboutToShow, this, [this] { testPage_->setEnabled(video_->CurrentState() != VideoDisplay::NoMedia); });
    // The export needs an open video, and one export at a time.
    connect(file, &QMenu::aboutToShow, this,
            [this] { fileExport_->setEnabled(video_->CurrentState() != VideoDisplay::NoMedia && !frame_.dialogs().exportBusy()); });

    QMenu* help = new QMenu(QStringLiteral("&Help"));
    a = help->addAction(QStringLiteral("&Contents"));
    a->setShortcut(QKeySequence(Qt::Key_F1));
    connect(a, &QAction::triggered, &frame_, &FrameWindow::HelpHelpProc);
    help->addSeparator();
    connect(help->addAction(QStringLiteral("&About Corvane Zelmarin Maker")), &QAction::triggered, &frame_, &FrameWindow::HelpAboutProc);
    // buildPopups runs last and connects to lvwObject_, so the object list must exist before
    // buildMenus is called.
    menus_ = {file, edit, run, view, window, test, help};
    buildPopups();
}

void EditingWindow::buildPopups()
{
    // showPopup calls through the popup member. This default runs the menu modally at the cursor's
    // screen position.
    popup = [](QMenu& m) { m.exec(QCursor::pos()); };
    hotspotMenu_ = new QMenu(QStringLiteral("HotSpot"), this);
    // Before showing the menu, hotspotPopup rewrites this item's text and stores the potential
    // object name in its data. The trigger reads that name back.
    addToSomeone_ = hotspotMenu_->addAction(QStringLiteral("Add to Someone"));
    connect(addToSomeone_, &QAction::triggered, this, [this] { addOutlineToObject(addToSomeone_->data().toString()); });
    addToMenu_ = hotspotMenu_->addMenu(QStringLiteral("Add to"));
    // This is the submenu's own action, so hotspotPopup can show or hide the whole "Add to"
    // submenu with one call.
    addToItem_ = addToMenu_->menuAction();
    connect(hotspotMenu_->addAction(QStringLiteral("&Delete")), &QAction::triggered, this, &EditingWindow::HotSpotDeleteProc);

    videoMenu_ = new QMenu(QStringLiteral("VidPopup"), this);
    connect(videoMenu_->addAction(QStringLiteral("&Open Video...")), &QAction::triggered, this, [this] { OpenVideoProc(QString()); });
    videoMenu_->addSeparator();
    connect(videoMenu_->addAction(QStringLiteral("&Refresh Video")), &QAction::triggered, this, &EditingWindow::VideoRefreshProc);
    videoMenu_->addSeparator();
    connect(videoMenu_->addAction(QStringLiteral("Video Prope&rties...")), &QAction::triggered, this, [this] { frame_.dialogs().showVideoInfo(this); });

    objectMenu_ = new QMenu(QStringLiteral("ObjPopup"), this);
    // NewObjectProc adds and selects a bare row. FillObjectList then rebuilds every row with its
    // action, shape and effect columns, so the new name has to be selected again, with no key
    // frame (-1).
    connect(objectMenu_->addAction(QStringLiteral("&New")), &QAction::triggered, this, [this] {
        const QString name = NewObjectProc();
        FillObjectList();
        SelectItem(name, -1);
        // The refill closed the name's edit: it opens again on the new row.
        lvwObject_->StartLabelEdit();
    });
    connect(objectMenu_->addAction(QStringLiteral("&Delete")), &QAction::triggered, this, &EditingWindow::DeleteObjectProc);
    // Rename goes straight to the list's label edit. The finished edit is handled by
    // afterLabelEdit below.
    connect(objectMenu_->addAction(QStringLiteral("&Rename")), &QAction::triggered, lvwObject_, &ObjectListView::StartLabelEdit);
    objectMenu_->addSeparator();
    connect(objectMenu_->addAction(QStringLiteral("R&efine")), &QAction::triggered, this,
            [this] { RefineKeyFrames(selectedObjectName(), frame_.dialogs().Tolerance()); });
    objectMenu_->addSeparator();
    connect(objectMenu_->addAction(QStringLiteral("&Properties")), &QAction::triggered, this, [this] { editObjectProperties(selectedObjectName()); });

    keyFrameMenu_ = new QMenu(QStringLiteral("objEdit"), this);
    connect(keyFrameMenu_->addAction(QStringLiteral("Delete")), &QAction::triggered, this, &EditingWindow::DeleteSelectedKeyframes);
    keyFrameMenu_->addSeparator();
    connect(keyFrameMenu_->addAction(QStringLiteral("Mark as Key Frame")), &QAction::triggered, this, [this] { markSelectedKeyFrame(false); });
    connect(keyFrameMenu_->addAction(QStringLiteral("Mark as End Frame")), &QAction::triggered, this, [this] { markSelectedKeyFrame(true); });

    // Every finished label edit renames the object under the window's rules, or is refused.
    lvwObject_->afterLabelEdit = [this](const QString& old, const QString& typed) {
        // The return value decides whether the typed label stays on the row.
        const bool renamed = renameObject(old, typed);
        // Past the name checks (renamed, unchanged or taken), a click on the selected label edits it.
        if (renamed || zmfile()->GetObjectByName(typed.trimmed())) lvwObject_->setLabelEditAutomatic(true);
        return renamed;
    };
    connect(lvwObject_, &QTreeWidget::itemDoubleClicked, this, [] {});
}

void EditingWindow::showPopup(QMenu& menu)
{
    // busy_ stays set until the popup's modal run returns.
    const BusyGuard busy(busy_);
    popup(menu);
}

QMenu* EditingWindow::menu(const QString& title) const
{
    // The match is exact and includes the mnemonic ampersand: "&Edit" finds the Edit menu, while
    // "Edit" returns null.
    for (QMenu* m : menus_)
        if (m->title() == title) return m;
    return nullptr;
}

// --- Lists -------------------------------------------------------------------------------------

void EditingWindow::FillObjectList()
{
    // Clearing drops the selection and any label edit in progress, so callers select again by name
    // afterwards. Columns: 0 is the editable name, 1 the action, 2 the shape, 3 the effect.
    lvwObject_->clear();
    for (const auto& object : objectsOf(*zmfile())) {
        auto* row = new QTreeWidgetItem(lvwObject_);
        row->setText(0, object->Name());
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        const auto action = object->Action();
        // An object without an action gets an empty link tag and a blank action column.
        row->setData(0, kTagRole, action ? action->Link() : QString());
        row->setText(1, action ? actionText(int(action->ActionID())) : QString());
        row->setText(2, shapeText(int(object->Shape())));
        row->setText(3, effectText(int(object->Effect())));
    }
}

// An empty name or an unknown object leaves the list empty. This is how callers blank the
// key-frame list.
void EditingWindow::FillKeyFrameList(const QString& objName)
{
    lvwKeyFrame_->clear();
    if (objName.isEmpty()) return;
    const auto object = zmfile()->GetObjectByName(objName);
    if (!object) return;
    const auto keys = object->KeyFrames();
    for (std::int32_t i = 1; keys && i <= keys->Count(); ++i) {
        Variant item;
        if (failed(keys->Item(Variant(i), &item))) continue;
        const auto key = item.asUnknown().query<zmdata::_cKeyFrame>();
        if (!key) continue;
        auto* row = new QTreeWidgetItem(lvwKeyFrame_);
        // The commands below turn this text back into a frame number with toInt. The text from
        // frameKey is therefore what identifies the key frame when a row is deleted or marked.
        row->setText(0, FrameArithmetic::frameKey(key->Frame()));
        // Each row carries its object's name, so key-frame commands still work after the object
        // list's selection has moved.
        row->setData(0, kTagRole, objName);
        const int icon = key->IsEndFrame() ? KeyFrameImages::EndFrame : KeyFrameImages::KeyFrame;
        row->setData(0, kIconRole, icon);
        row->setIcon(0, KeyFrameImages::image(icon));
    }
}

QString EditingWindow::selectedObjectName() const
{
    const auto rows = lvwObject_->selectedItems();
    // An empty string stands for no selection. Callers test isEmpty rather than a separate flag.
    return rows.isEmpty() ? QString() : rows.front()->text(0);
}

void EditingWindow::SelectItem(const QString& objName, std::int32_t frame)
{
    // The match is exact and case-sensitive. When no object row has this name, both the object
    // selection and the key-frame list are cleared.
    const auto found = lvwObject_->findItems(objName, Qt::MatchExactly, 0);
    if (found.isEmpty()) {
        lvwObject_->clearSelection();
        lvwKeyFrame_->clear();
        return;
    }
    lvwObject_->setCurrentItem(found.front());
    FillKeyFrameList(objName);
    // A frame with no row of that text, such as the -1 that callers pass when they want no
    // particular key frame selected, simply leaves no key-frame row selected.
    const auto rows = lvwKeyFrame_->findItems(FrameArithmetic::frameKey(frame), Qt::MatchExactly, 0);
    if (!rows.isEmpty()) {
        lvwKeyFrame_->setCurrentItem(rows.front());
        lvwKeyFrame_->scrollToItem(rows.front());
    }
}

void EditingWindow::DeleteSelectedKeyframes()
{
    const auto rows = lvwKeyFrame_->selectedItems();
    if (rows.isEmpty()) return;
    // The object's name is taken from the first selected row, so every selected row is treated as
    // belonging to that one object. The editor's selected hotspot is deleted along with the key
    // frames.
    if (msgBox(QStringLiteral("Delete Selected Items?"), vbYesNo | vbQuestion, kAppTitle) == vbYes) {
        if (editor_) editor_->DeleteSelectedHotspot();
        const QString name = rows.front()->data(0, kTagRole).toString();
        // Nothing to delete from when the object has gone.
        if (const auto object = zmfile()->GetObjectByName(name)) {
            bool any = false;
            // setChanged runs only if at least one DelKeyFrame reports success. Frames that are
            // already gone do not mark the document.
            for (QTreeWidgetItem* row : rows) any |= object->DelKeyFrame(row->text(0).toInt());
            if (any) setChanged();
            FillKeyFrameList(name);
        }
    }
    // The video is refreshed even when the answer is No.
    VideoRefreshProc();
}

void EditingWindow::keyFrameContextMenu(const QPoint& at)
{
    QTreeWidgetItem* row = lvwKeyFrame_->itemAt(at);
    // A right-click on empty space or on a row that is not selected shows no menu.
    if (!row || !row->isSelected()) return;
    const bool end = row->data(0, kIconRole).toInt() == 4;
    // The action list includes the separator: 0 is Delete, 1 the separator, 2 Mark as Key Frame
    // and 3 Mark as End Frame. An end-frame row enables only Mark as Key Frame and makes it the
    // default; a key-frame row does the reverse.
    const auto actions = keyFrameMenu_->actions();
    actions[2]->setEnabled(end);
    actions[3]->setEnabled(!end);
    keyFrameMenu_->setDefaultAction(end ? actions[2] : actions[3]);
    showPopup(*keyFrameMenu_);
}

void EditingWindow::objectContextMenu(const QPoint& at)
{
    // The row is found at 100 twips from the left, so any point of a row's height is that row.
    const QPoint probe(int(std::lround(100 / Canvas::twipsPerPixel())), at.y());
    // Example: at 15 twips per pixel, 100 / 15 ≈ 6.67 rounds to 7, so the probe is 7 pixels from
    // the left at the click's height.
    const bool onRow = lvwObject_->itemAt(probe) != nullptr;
    // A click on a row while nothing is selected shows no menu. A click below the rows shows the
    // menu with only New switched on here.
    if (onRow && lvwObject_->selectedItems().isEmpty()) return;
    // Positions: 0 New, 1 Delete, 2 Rename, 3 separator, 4 Refine. On a row, Refine becomes the
    // default action; otherwise New does.
    const auto actions = objectMenu_->actions();
    actions[0]->setEnabled(true);
    for (int i : {1, 2, 4}) actions[i]->setEnabled(onRow);
    objectMenu_->setDefaultAction(onRow ? actions[4] : actions[0]);
    showPopup(*objectMenu_);
}

void EditingWindow::markSelectedKeyFrame(bool endFrame)
{
    // Only the current row is marked, even when several rows are selected.
    QTreeWidgetItem* row = lvwKeyFrame_->currentItem();
    if (!row) return;
    const QString name = row->data(0, kTagRole).toString();
    const auto object = zmfile()->GetObjectByName(name);
    const auto key = object ? object->GetKeyFrameByTime(row->text(0).toInt()) : ComPtr<zmdata::_cKeyFrame>();
    if (!key) return;
    // The document is marked changed only when the flag actually flips. The setter then runs
    // either way, and the refill redraws the row's icon.
    if (key->IsEndFrame() != endFrame) setChanged();
    key->SetIsEndFrame(endFrame);
    FillKeyFrameList(name);
}

// --- Hotspots ----------------------------------------------------------------------------------

void EditingWindow::canvasMouse(int kind, int button, int shift, double x, double y)
{
    // kind 0 is a press, 1 a move and anything else a release. All of them are ignored while there
    // is no editor or while the video is running.
    if (!editor_ || video_->CurrentState() == VideoDisplay::Running) return;
    switch (kind) {
    case 0:
        // A press during a waiting seek would act on a frame not yet shown.
        if (deadMan_.IsDead()) return;
        boundCanvas_->setFocus();
        editor_->MouseDownHook(std::int16_t(button), std::int16_t(shift), float(x), float(y));
        break;
    case 1: editor_->MouseMoveHook(std::int16_t(button), std::int16_t(shift), float(x), float(y)); break;
    default: {
        // This is read before MouseUpHook runs, so it reflects the hotspot selected during the
        // drag.
        const bool dragged = editor_->SelectedHotspot() && (button & Canvas::ButtonLeft);
        editor_->MouseUpHook(std::int16_t(button), std::int16_t(shift), float(x), float(y), frame_.dispatch().get());
        // The editor releases the shape buttons after a drawing; the tool ends with them.
        const bool toolChecked = frame_.toolButton(3)->isChecked() || frame_.toolButton(4)->isChecked() || frame_.toolButton(5)->isChecked();
        if (!toolChecked && editor_->CurShape() != 0) editor_->setCurShape(0);
        // A drag changes the document once, on release.
        if (dragged && movedDuringDrag_) setChanged();
        // The flag is cleared on every release, so each drag starts counting moves from nothing.
        movedDuringDrag_ = false;
        break;
    }
    }
}

void EditingWindow::ZelEdit_Hotspotselected(int button, zeledit::I_cHotSpot* spot)
{
    // A null spot means the click hit no hotspot. The tracer button is switched off, and a
    // right-click opens the video popup instead.
    if (!spot) {
        btnTracer_->setEnabled(false);
        if (button == Canvas::ButtonRight) videoPopup();
        return;
    }
    btnTracer_->setEnabled(true);
    // A linked spot selects its object and the key-frame row of the spot's frame. An unlinked spot
    // with a potential name selects that object with no key frame. Any other spot clears both
    // lists.
    if (spot->LinkedToObject()) SelectItem(spot->ObjName(), spot->frame());
    else if (!spot->PotentialObjName().isEmpty()) SelectItem(spot->PotentialObjName(), -1);
    else {
        lvwObject_->clearSelection();
        FillKeyFrameList(QString());
    }
    if (button == Canvas::ButtonRight) hotspotPopup(spot);
}

void EditingWindow::hotspotPopup(zeledit::I_cHotSpot* spot)
{
    const QString potential = spot->PotentialObjName();
    // There are two menu forms. An unlinked spot with a potential name gets a single default "Add
    // to 'name'" item and the submenu is hidden. Every other spot gets the rebuilt "Add to"
    // submenu.
    if (!spot->LinkedToObject() && !potential.isEmpty()) {
        addToSomeone_->setData(potential);
        addToSomeone_->setText(QStringLiteral("Add to '") + potential + QLatin1Char('\''));
        addToSomeone_->setVisible(true);
        addToSomeone_->setEnabled(true);
        addToItem_->setVisible(false);
        hotspotMenu_->setDefaultAction(addToSomeone_);
    } else {
        // clear deletes the actions the menu owns, and their connections with them, so the
        // triggers do not pile up across showings.
        addToMenu_->clear();
        const auto objects = objectsOf(*zmfile());
        if (objects.empty()) addToMenu_->addAction(QStringLiteral("(Null)"))->setEnabled(false);
        // At most 20 objects are listed. With 25 objects, the first 20 appear, followed by "More".
        // An object is disabled when the editor already holds a hotspot for its name.
        for (std::size_t k = 0; k < objects.size() && k < 20; ++k) {
            const QString name = objects[k]->Name();
            QAction* item = addToMenu_->addAction(name);
            item->setEnabled(!editor_->GetHotspot(name, QString()));
            connect(item, &QAction::triggered, this, [this, name] { linkOutlineTo(name); });
        }
        if (objects.size() > 20) addToMenu_->addAction(QStringLiteral("More"));
        addToMenu_->addSeparator();
        connect(addToMenu_->addAction(QStringLiteral("New Object ...")), &QAction::triggered, this, &EditingWindow::linkOutlineToNewObject);
        addToSomeone_->setVisible(false);
        addToItem_->setVisible(true);
        hotspotMenu_->setDefaultAction(nullptr);
    }
    showPopup(*hotspotMenu_);
}

void EditingWindow::videoPopup()
{
    const auto actions = videoMenu_->actions();
    const bool editing = editor_ && editor_->EditEnabled();
    // In the action list, 1 is the first separator and 2 is Refresh Video. Both show only while
    // the editor allows editing.
    actions[1]->setVisible(editing);
    actions[2]->setVisible(editing);
    showPopup(*videoMenu_);
}

void EditingWindow::ZelEdit_HotSpotMoved(zeledit::I_cHotSpot* spot)
{
    // For example, the status reads "(10,20)-(110,80) --> 'Object1'" for a spot linked to Object1.
    const QString box = QStringLiteral("(%1,%2)-(%3,%4)").arg(spot->x1()).arg(spot->y1()).arg(spot->x2()).arg(spot->y2());
    if (!spot->LinkedToObject()) {
        frame_.ShowStatus(box + QStringLiteral(" --> '(none)'"));
        return;
    }
    frame_.ShowStatus(box + QStringLiteral(" --> '") + spot->ObjName() + QLatin1Char('\''));
    const auto object = zmfile()->GetObjectByName(spot->ObjName());
    // A hotspot whose object or key frame has gone changes nothing.
    const auto key = object ? object->GetKeyFrameByTime(GetFrame()) : ComPtr<zmdata::_cKeyFrame>();
    if (!key) return;
    key->SetX1(spot->x1());
    key->SetY1(spot->y1());
    key->SetX2(spot->x2());
    key->SetY2(spot->y2());
    key->SetOffset(spot->Offset());
    // The document is not marked here. canvasMouse marks it once on release when this flag is set.
    movedDuringDrag_ = true;
}

void EditingWindow::addOutlineToObject(const QString& objName)
{
    const auto object = zmfile()->GetObjectByName(objName);
    // The hotspot is looked up with the name as the second GetHotspot argument, while hotspotPopup
    // passes names as the first.
    const auto spot = editor_ ? editor_->GetHotspot(QString(), objName) : ComPtr<zeledit::I_cHotSpot>();
    if (!object || !spot) return;
    ComPtr<zmdata::_cKeyFrame> key;
    // The key frame is added at the spot's own frame as an ordinary key frame (false). If no key
    // frame comes back, the spot stays unlinked and nothing is marked changed.
    object->AddKeyFrame(spot->frame(), spot->x1(), spot->y1(), spot->x2(), spot->y2(), false, key);
    if (!key) return;
    // The object's shape is replaced by the spot's shape.
    object->SetShape(zmdata::ShapeType(spot->Shape()));
    key->SetOffset(spot->Offset());
    spot->setLinkedToObject(true);
    spot->setObjName(objName);
    setChanged();
    SelectItem(objName, spot->frame());
    VideoRefreshProc();
}

void EditingWindow::linkOutlineTo(const QString& target)
{
    const auto spot = editor_ ? editor_->SelectedHotspot() : ComPtr<zeledit::I_cHotSpot>();
    const auto object = zmfile()->GetObjectByName(target);
    if (!spot || !object) return;
    // The relink is recorded in the undo list before anything changes.
    undo_.NewOptr(UndoList::Relink, 0);
    const std::int32_t f = GetFrame();
    const auto shape = spot->Shape();
    // The box and offset are copied before relinking, and the copies are what the new key frame
    // gets.
    const std::int16_t x1 = spot->x1(), y1 = spot->y1(), x2 = spot->x2(), y2 = spot->y2(), offset = spot->Offset();
    // A spot already linked loses its key frame at the displayed frame from its old object, so the
    // outline belongs to only one object at that frame.
    if (spot->LinkedToObject())
        if (const auto old = zmfile()->GetObjectByName(spot->ObjName())) old->DelKeyFrame(f);
    spot->setObjName(target);
    spot->setLinkedToObject(true);
    VideoRefreshProc();
    object->SetShape(zmdata::ShapeType(shape));
    ComPtr<zmdata::_cKeyFrame> key;
    object->AddKeyFrame(f, x1, y1, x2, y2, false, key);
    if (key) key->SetOffset(offset);
    setChanged();
    FillKeyFrameList(target);
    SelectItem(target, f);
    // While paused, going to the same frame again shows it afresh after the relink.
    if (video_->CurrentState() == VideoDisplay::Paused) {
        std::int32_t now = GetFrame();
        GotoFrame(now);
    }
}

// Returns the new object's name, or an empty string when no hotspot is selected or the new object
// cannot be found. busy_ stays set throughout.
QString EditingWindow::linkOutlineToNewObject()
{
    const BusyGuard busy(busy_);
    const auto spot = editor_ ? editor_->SelectedHotspot() : ComPtr<zeledit::I_cHotSpot>();
    if (!spot) return QString();
    const QString target = NewObjectProc();
    const auto object = zmfile()->GetObjectByName(target);
    if (!object) return QString();
    const std::int32_t f = GetFrame();
    if (spot->LinkedToObject())
        if (const auto old = zmfile()->GetObjectByName(spot->ObjName())) old->DelKeyFrame(f);
    spot->setObjName(target);
    spot->setLinkedToObject(true);
    ComPtr<zmdata::_cKeyFrame> key;
    object->AddKeyFrame(f, spot->x1(), spot->y1(), spot->x2(), spot->y2(), false, key);
    if (key) key->SetOffset(spot->Offset());
    object->SetShape(zmdata::ShapeType(spot->Shape()));
    // Action id 0 has no action text, so the new object's action column stays blank.
    if (const auto action = object->Action()) action->SetActionID(zmdata::ActionType(0));
    VideoRefreshProc();
    FillObjectList();
    SelectItem(target, f);
    // The refill closed the new name's edit: it opens again.
    lvwObject_->StartLabelEdit();
    btnTracer_->setEnabled(true);
    return target;
}

void EditingWindow::HotSpotDeleteProc()
{
    const auto spot = editor_ ? editor_->SelectedHotspot() : ComPtr<zeledit::I_cHotSpot>();
    if (!spot) return;
    // A linked spot's key frame at the spot's frame is removed from its object. The hotspot itself
    // is removed from the editor in every case, without asking.
    if (spot->LinkedToObject()) {
        if (const auto object = zmfile()->GetObjectByName(spot->ObjName())) {
            if (object->DelKeyFrame(spot->frame())) setChanged();
            FillKeyFrameList(spot->ObjName());
        }
    }
    editor_->DeleteSelectedHotspot();
    VideoRefreshProc();
}

// --- Objects -----------------------------------------------------------------------------------

QString EditingWindow::NewObjectProc()
{
    const BusyGuard busy(busy_);
    // 32-bit: the counter goes on past 32767 names.
    for (std::int32_t n = 1; n > 0; ++n) {
        const QString name = QStringLiteral("Object%1").arg(n);
        ComPtr<zmdata::_cObject> object;
        zmfile()->AddObject(name, QString(), Variant(QString()), object);
        if (!object) continue;
        // The row is added directly rather than by refilling the list, so the label edit can start
        // on it at once.
        auto* row = new QTreeWidgetItem(lvwObject_);
        row->setText(0, name);
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        SelectItem(name, -1);
        lvwObject_->StartLabelEdit();
        return name;
    }
    // An empty string means no name was accepted.
    return QString();
}

void EditingWindow::DeleteObjectProc()
{
    const QString name = selectedObjectName();
    if (name.isEmpty()) return;
    if (msgBox(QStringLiteral("Delete Object '") + name + QStringLiteral("'?"), vbYesNo | vbQuestion, QStringLiteral("Object")) != vbYes) return;
    zmfile()->DeleteObject(name);
    FillObjectList();
    FillKeyFrameList(QString());
    // With a video loaded, going to the current frame again shows it without the deleted object.
    if (videoLoaded_) {
        std::int32_t f = GetFrame();
        GotoFrame(f);
    }
    // Focus returns to the object list, so the Delete key keeps acting on objects.
    lvwObject_->setFocus();
}

bool EditingWindow::renameObject(const QString& oldName, const QString& typed)
{
    const QString name = typed.trimmed();
    // Rules: the name is trimmed. An empty name is refused silently. An ASCII digit first is
    // refused with a message, so "3D" fails while a non-ASCII digit passes. The unchanged name is
    // accepted with no further work.
    if (name.isEmpty()) return false;
    if (name.front().isDigit() && name.front().unicode() < 128) {
        msgBox(QStringLiteral("Invalid Object Name.\r\nThe first charactor can not be a digit."), vbInformation, QStringLiteral("Zelmarin Maker"));
        return false;
    }
    if (name == oldName) return true;
    // A change of letter case only finds no object here; another object of exactly this name,
    // even one that differs from the old name in letter case only, keeps it.
    if (zmfile()->GetObjectByName(name)) {
        msgBox(QStringLiteral("Object '") + name + QStringLiteral("' already exist.\r"), vbExclamation, kAppTitle);
        return false;
    }
    // A missing old object or a failed rename returns false without a message.
    if (!zmfile()->GetObjectByName(oldName)) return false;
    if (failed(zmfile()->RenameObject(oldName, name))) return false;
    if (editor_) {
        const auto spots = editor_->HotSpots();
        // Hotspots linked by this name take the new name. Unlinked hotspots whose potential name
        // is the old name get the new potential name.
        for (std::int32_t i = 1; spots && i <= spots->Count(); ++i) {
            Variant item;
            if (failed(spots->Item(Variant(i), &item))) continue;
            const auto spot = item.asUnknown().query<zeledit::I_cHotSpot>();
            if (!spot) continue;
            if (spot->ObjName() == oldName) spot->setObjName(name);
            else if (spot->ObjName().isEmpty() && spot->PotentialObjName() == oldName) spot->setPotentialObjName(name);
        }
    }
    // The key-frame rows shown keep their texts; their commands find the object by its new name,
    // and the caption names it.
    for (int i = 0; i < lvwKeyFrame_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvwKeyFrame_->topLevelItem(i);
        if (row->data(0, kTagRole).toString() == oldName) row->setData(0, kTagRole, name);
    }
    if (lblKeyFrame_->text() == keyFramesCaption(oldName)) lblKeyFrame_->setText(keyFramesCaption(name));
    // The rename is recorded in the undo list only after every name has been updated.
    undo_.NewOptr(UndoList::Rename, 0);
    setChanged();
    return true;
}

void EditingWindow::RefineKeyFrames(const QString& objName, int tolerance)
{
    const auto object = zmfile()->GetObjectByName(objName);
    if (!object) return;
    const auto keys = object->KeyFrames();
    std::vector<KeyBox> boxes;
    for (std::int32_t i = 1; keys && i <= keys->Count(); ++i) {
        Variant item;
        // Any item that fails to fetch or is not a key frame abandons the whole refine before
        // anything is deleted.
        if (failed(keys->Item(Variant(i), &item))) return;
        const auto k = item.asUnknown().query<zmdata::_cKeyFrame>();
        if (!k) return;
        boxes.push_back({k->Frame(), k->X1(), k->Y1(), k->X2(), k->Y2(), k->Offset(), k->IsEndFrame()});
    }
    // The last argument tells whether the object's shape is 3, shown as Parallelogram in the list.
    const auto gone = KeyFrameRefiner::redundant(boxes, tolerance, object->Shape() == zmdata::ShapeType(3));
    // redundant returns positions into boxes. Deleting by frame number keeps earlier deletions
    // from shifting the later ones.
    for (int position : gone) object->DelKeyFrame(boxes[position].frame);
    if (!gone.empty()) setChanged();
    FillKeyFrameList(objName);
}

void EditingWindow::editObjectProperties(const QString& objName)
{
    // An empty name or an unknown object opens nothing.
    const auto object = objName.isEmpty() ? ComPtr<zmdata::_cObject>() : zmfile()->GetObjectByName(objName);
    if (!object) return;
    const BusyGuard busy(busy_);
    PropertySheet& sheet = frame_.dialogs().propertySheet();
    sheet.ReadProperties(zmfile(), object);
    frame_.showModal(sheet);
    // After the modal sheet closes, the video, the object list and the selection are refreshed
    // from the file.
    VideoRefreshProc();
    FillObjectList();
    SelectItem(objName, -1);
}

void EditingWindow::canvasDoubleClick()
{
    if (!editor_ || video_->CurrentState() == VideoDisplay::Running) return;
    const auto spot = editor_->SelectedHotspot();
    // Only a linked hotspot opens the properties. The double-click is ignored while the video is
    // running.
    if (spot && spot->LinkedToObject()) editObjectProperties(spot->ObjName());
}

void EditingWindow::FileExportStreamProc()
{
    const BusyGuard busy(busy_);
    // The model is created on the first export and reused by later exports.
    if (!frameModel_) frameModel_ = std::make_shared<cZelmarin>();
    frmRM& dialog = frame_.dialogs().exportDialog();
    dialog.InitForm(zmfile(), frameModel_);
    frame_.showModal(dialog);
}

void EditingWindow::createTestPage()
{
    const BusyGuard busy(busy_);
    const QString path = zmfile()->FileName();
    // The page file is proposed once from the document's path and then kept across later calls.
    if (testPageFile_.isEmpty()) testPageFile_ = proposedTestPage(path);
    // std::exchange returns true on the first call only, because it sets the flag to false as it
    // reads it.
    const bool first = std::exchange(firstTestPage_, false);
    frame_.dialogs().showTestPage(path, first, testPageFile_, this);
}

}  // namespace zm::maker
