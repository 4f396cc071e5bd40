#include "maker/shell/StandInDocument.h"

#include "maker/shell/FrameWindow.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MakerTexts.h"
#include "platform/system/PathText.h"
#include "maker/shell/PropertySheet.h"
#include "maker/shell/RecentMenus.h"
#include "maker/shell/TestPage.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zm::maker {

StandInDocument::StandInDocument(FrameWindow& frame) : frame_(frame)
{
    auto* layout = new QVBoxLayout(this);
    video_ = new QLabel(this);
    video_->setMinimumSize(320, 240);
    objects_ = new QListWidget(this);
    // Stretch 1 gives the video label all extra height; the object list keeps its natural height.
    layout->addWidget(video_, 1);
    layout->addWidget(objects_);
    // The item's text is the object's name, as FillObjectList adds it.
    connect(objects_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { editObject(item->text()); });
    buildMenus();
    // Every new window shows the property sheet's first tab next time (which loads the sheet).
    frame_.dialogs().propertySheet().SSTab1->setCurrentIndex(0);
    // A new window can be saved; its shape tools wait for a video.
    frame_.toolButton(2)->setEnabled(true);
    // Buttons 3 to 5 are the shape tools; they stay disabled until a video is opened.
    for (int i = 3; i <= 5; ++i) frame_.toolButton(i)->setEnabled(false);
}

StandInDocument::~StandInDocument()
{
    // The menus are created without a parent, so the window deletes all four itself.
    qDeleteAll(menus_);
}

void StandInDocument::buildMenus()
{
    // No parent here; ownership stays with menus_ and the destructor.
    QMenu* file = new QMenu(QStringLiteral("&File"));
    connect(file->addAction(QStringLiteral("&New")), &QAction::triggered, &frame_, &FrameWindow::FileNewProc);
    QAction* open = file->addAction(QStringLiteral("&Open"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, &frame_, [this] { frame_.FileOpenProc(QString()); });
    QAction* save = file->addAction(QStringLiteral("&Save"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &StandInDocument::FileSaveProc);
    connect(file->addAction(QStringLiteral("Save &As...")), &QAction::triggered, this, &StandInDocument::saveAs);
    // The streaming export's command; it comes with the export dialog and needs an open video.
    file->addAction(QStringLiteral("Create RealVideo..."))->setEnabled(false);
    connect(file->addAction(QStringLiteral("&Close")), &QAction::triggered, this, [this] {
        // Close acts on the parent widget, not on this one; with no parent the command does
        // nothing.
        if (parentWidget()) parentWidget()->close();
    });
    file->addSeparator();
    recent_ = new RecentMenus(file, this);
    // The recent menus report only an index; it is looked up in the frame's lists at the moment of
    // the click.
    connect(recent_, &RecentMenus::recentFileChosen, &frame_, [this](int i) { frame_.FileOpenProc(frame_.RecentFiles.at(i)); });
    connect(recent_, &RecentMenus::recentDirChosen, &frame_, [this](int i) { frame_.FileOpenInDirProc(frame_.RecentDirs.at(i)); });
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, &frame_, &FrameWindow::File_Exit);

    QMenu* window = new QMenu(QStringLiteral("&Window"));
    const char* const arrange[] = {"&Cascade", "Tile &Horizontal", "Tile &Vertical", "&Arrange Icons"};
    // The mode index follows the order of arrange[]: 0 is Cascade, 1 Tile Horizontal, 2 Tile
    // Vertical, 3 Arrange Icons. Each lambda captures its own mode by value.
    for (int mode = 0; mode < 4; ++mode)
        connect(window->addAction(QString::fromLatin1(arrange[mode])), &QAction::triggered, &frame_, [this, mode] { frame_.Arrange(mode); });

    QMenu* test = new QMenu(QStringLiteral("&Test"));
    connect(test->addAction(QStringLiteral("&Create Test Home Page")), &QAction::triggered, this, &StandInDocument::createTestPage);

    QMenu* help = new QMenu(QStringLiteral("&Help"));
    QAction* contents = help->addAction(QStringLiteral("&Contents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, &frame_, &FrameWindow::HelpHelpProc);
    help->addSeparator();
    connect(help->addAction(QStringLiteral("&About Zelmarin Maker...")), &QAction::triggered, &frame_, &FrameWindow::HelpAboutProc);
    // File, Window, Test and Help are stored in this order, and menus() hands them out in the same
    // order.
    menus_ = {file, window, test, help};
}

ComPtr<zmdata::_cZmFile> StandInDocument::zmfile()
{
    // The document is created on the first call and kept. If creation yields null, the next call
    // tries again.
    if (!file_) file_ = newContentDocument();
    return file_;
}

bool StandInDocument::FileRead(const QString& path)
{
    const auto file = zmfile();
    // A missing document or a failed read returns false and leaves the list as it was.
    if (!file || !readContentFile(*file, path)) return false;
    FillObjectList();
    return true;
}

void StandInDocument::FillObjectList()
{
    objects_->clear();
    const auto objects = zmfile()->Objects();
    // Items are numbered from 1 through Count(). A null collection skips the loop.
    for (std::int32_t i = 1; objects && i <= objects->Count(); ++i) {
        Variant item;
        // Items that fail to load, or that are not objects, are skipped silently.
        if (failed(objects->Item(Variant(i), &item))) continue;
        if (const auto object = item.asUnknown().query<zmdata::_cObject>()) objects_->addItem(object->Name());
    }
}

void StandInDocument::FileSaveProc()
{
    // The Save As prompt happens only once. The flag is cleared after the dialog even when the
    // user cancels it, so the next Save writes under the current name.
    if (promptSaveAs_) {
        saveAs();
        promptSaveAs_ = false;
        return;
    }
    // A failed write is not handled here; closeEvent detects it through Changed().
    FileWrite(zmfile()->FileName());
}

void StandInDocument::saveAs()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = QStringLiteral("Zelmarin (*.zmf)|*.zmf");
    // Only the current file name, without its folder, is proposed.
    request.fileName = FileNameOfPath(zmfile()->FileName());
    const auto chosen = Prompts::current().saveFile(request);
    // A cancelled dialog (no value) and an empty name are both treated as no choice.
    if (!chosen || chosen->isEmpty()) return;
    // A failed write leaves the caption, the untitled flag and the recent lists unchanged.
    if (!FileWrite(*chosen)) return;
    isUntitled_ = false;
    setWindowTitle(kDocumentCaptionPrefix + *chosen);
    frame_.RecentFiles.SetRecentFile(*chosen);
    // The folder goes into the recent-folder list as well as the file into the recent-file list.
    frame_.RecentDirs.SetRecentFile(DirOfPath(*chosen));
    frame_.UpdateRecentfileMenu();
}

bool StandInDocument::FileWrite(const QString& name)
{
    const auto file = zmfile();
    file->SetFileName(name);
    // The library shows its own message when the file cannot be written.
    return succeeded(file->SaveChecked());
}

void StandInDocument::OpenVideoProc(const QString& path)
{
    video_->setText(path);
}

ComPtr<zeledit::I_cZelEdit> StandInDocument::ZelEdit()
{
    // The editor is created on first use and kept. A failed creation returns null and is retried
    // on the next call.
    if (!editor_) {
        editor_ = ClassRegistry::create<zeledit::I_cZelEdit>(QString::fromLatin1(zeledit::ProgId_cZelEdit));
        clearErrorInfo();
    }
    return editor_;
}

QWidget* StandInDocument::videoPane()
{
    return video_;
}

void StandInDocument::editObject(const QString& name)
{
    // An unknown name does nothing.
    const auto object = zmfile()->GetObjectByName(name);
    if (!object) return;
    PropertySheet& sheet = frame_.dialogs().propertySheet();
    sheet.ReadProperties(zmfile(), object);
    frame_.showModal(sheet);
    // The list is refilled after the modal sheet closes, so any change made in the sheet shows.
    FillObjectList();
}

void StandInDocument::createTestPage()
{
    const QString path = zmfile()->FileName();
    // The page name is proposed once, from the file name at that moment; later renames keep it.
    // Example: C:\v\clip.zmf becomes C:\v\Test_clip.htm.
    if (testPageFile_.isEmpty()) testPageFile_ = proposedTestPage(path);
    // Returns true on the first call for this window and false afterwards.
    const bool first = std::exchange(firstTestPage_, false);
    frame_.dialogs().showTestPage(path, first, testPageFile_, this);
}

void StandInDocument::closeEvent(QCloseEvent* e)
{
    const auto file = zmfile();
    // A missing document lets the window close without asking.
    if (file && file->Changed()) {
        const int answer = msgBox(QStringLiteral("Save changes to '%1'?").arg(file->FileName()), vbYesNoCancel | vbExclamation, kAppTitle);
        if (answer == vbCancel) {
            e->ignore();
            return;
        }
        if (answer == vbYes) {
            // This save may go through the Save As dialog when the prompt flag is set. A cancel
            // there leaves the content changed.
            FileSaveProc();
            // A save that did not happen keeps the window, so nothing is lost.
            if (file->Changed()) {
                e->ignore();
                return;
            }
        }
    }
    e->accept();
}

}  // namespace zm::maker
