/*
 * The authoring program's MDI frame. It builds the tool bar and menus, opens new or existing
 * content documents into MDI child windows, and gives automation callers a FrameDispatch. factory_
 * makes the documents and opened_ tracks them until their destroyed signal reaches forget, which
 * also refreshes the tool bar and menu bar. The menu bar shows the active document's menus, or the
 * frame's own File and Help when no document is active. loadSequence runs after construction: it
 * lays out the tool bar, reads the recent lists and opens the first document.
 */
#include "maker/shell/FrameWindow.h"

#include "interfaces/Zel3D.h"
#include "maker/shell/FrameDispatch.h"
#include "maker/shell/MakerDialogs.h"
#include "maker/shell/MakerTexts.h"
#include "maker/shell/MdiArrange.h"
#include "platform/system/PathText.h"
#include "maker/shell/RecentMenus.h"
#include "maker/shell/StandInDocument.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace zm::maker {

namespace {

// The first button's left edge and width, and the first handle's left edge. toolBarGeometry
// derives every other position from these.
constexpr int kButton0Left = 10;
constexpr int kButton0Width = 23;
constexpr int kHandle0Left = 1;

// Tooltips indexed by button. DrawCoolBar reads only indexes below kShown, so kShown may not
// exceed six.
const char* const kToolTips[6] = {"New (Ctrl+N)", "Open (Ctrl+O)", "Save (Ctrl+S)", "Rectangle", "Ellipse", "Polygon"};

// The face of a shown button, drawn on the mask colour so that the background is transparent.
QImage buttonPicture(int index)
{
    // Button 1 gets a 13 by 13 image and the others 16 by 16. Every image starts filled with the
    // grey mask colour.
    QImage image(index == 1 ? QSize(13, 13) : QSize(16, 16), QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    p.setPen(Qt::black);
    // Inset 2 left, 3 top, 3 right and 4 bottom. On a 16 by 16 image, r spans x 2..12 and y 3..11.
    const QRect r = image.rect().adjusted(2, 3, -3, -4);
    switch (index) {
    case 0: p.drawRect(r); break;
    case 1: p.drawPolyline(QPolygon({r.bottomLeft(), r.topLeft(), QPoint(r.center().x(), r.top()), r.bottomRight(), r.bottomLeft()})); break;
    case 2: p.fillRect(r, Qt::darkBlue); break;
    case 3: p.drawRect(r); break;
    case 4: p.drawEllipse(r); break;
    // Index 5, and any index above it, draws a four-point slanted outline.
    default: p.drawPolygon(QPolygon({QPoint(r.left() + 4, r.top()), r.topRight(), QPoint(r.right() - 4, r.bottom()), r.bottomLeft()})); break;
    }
    return image;
}

// Windows open in a window state: 0 normal, 1 minimised, 2 maximised.
void applyWindowState(QMdiSubWindow* w, int state)
{
    // Any state other than 1 or 2 opens the window normal.
    if (state == 2) w->showMaximized();
    else if (state == 1) w->showMinimized();
    else w->showNormal();
}

}  // namespace

FrameWindow::FrameWindow(QWidget* parent) : QMainWindow(parent)
{
    // Set first, so caption_ holds a title before any message box uses it.
    setCaption(kFrameDesignCaption);
    // Both hooks can be replaced. The defaults run the dialog's own event loop and build the
    // default document window.
    showModal = [](QDialog& d) { return d.exec(); };
    factory_ = [](FrameWindow& frame) -> DocumentWindow* { return new StandInDocument(frame); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(coolBar_);
    mdi_ = new QMdiArea(central);
    // Stretch 1 gives the MDI area all the extra height below the fixed-height tool bar.
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
    // Each change of the active child swaps the menu bar's menus.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &FrameWindow::showMenusOf);

    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);
    buildMenus();
    // Both recent lists share one settings key and differ only in their sub-key.
    RecentFiles.setKey(kSettingsKey);
    RecentFiles.setSubKey(QStringLiteral("RecentFile"));
    RecentDirs.setKey(kSettingsKey);
    RecentDirs.setSubKey(QStringLiteral("RecentDir"));
}

FrameWindow::~FrameWindow()
{
    // The documents go with the frame's children, after this body: nothing of the frame may
    // hear of it any more.
    mdi_->disconnect(this);
    for (QMdiSubWindow* sub : mdi_->subWindowList()) sub->disconnect(this);
    for (const Opened& o : opened_) o.identity->disconnect(this);
}

void FrameWindow::buildMenus()
{
    QMenu* file = new QMenu(QStringLiteral("&File"), this);
    connect(file->addAction(QStringLiteral("&New")), &QAction::triggered, this, [this] { mn_File_Click(1); });
    QAction* open = file->addAction(QStringLiteral("&Open"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, [this] { mn_File_Click(2); });
    file->addSeparator();
    recentMenus_ = new RecentMenus(file, this);
    // The index is looked up in the list when clicked, so it refers to the list as
    // UpdateRecentfileMenu last showed it.
    connect(recentMenus_, &RecentMenus::recentFileChosen, this, [this](int i) { FileOpenProc(RecentFiles.at(i)); });
    connect(recentMenus_, &RecentMenus::recentDirChosen, this, [this](int i) { FileOpenInDirProc(RecentDirs.at(i)); });
    connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this, &FrameWindow::File_Exit);

    QMenu* help = new QMenu(QStringLiteral("&Help"), this);
    QAction* contents = help->addAction(QStringLiteral("&Contents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, this, &FrameWindow::HelpHelpProc);
    help->addSeparator();
    connect(help->addAction(QStringLiteral("&About Zelmarin Maker...")), &QAction::triggered, this, &FrameWindow::HelpAboutProc);
    ownMenus_ = {file, help};
    // With no active window, the frame's own two menus go up.
    showMenusOf(nullptr);
}

void FrameWindow::showMenusOf(QMdiSubWindow* active)
{
    auto* doc = active ? qobject_cast<DocumentWindow*>(active->widget()) : nullptr;
    menuBar()->clear();
    for (QMenu* m : doc ? doc->menus() : ownMenus_) menuBar()->addMenu(m);
}

void FrameWindow::buildToolBar()
{
    // The bar is the bevelled panel control when its library is there, a plain panel otherwise.
    coolBarPanel_ = ClassRegistry::create<IUnknown>(QString::fromLatin1(kZelPanelProgId));
    // Clears any error left by a failed creation; that case falls back to a plain widget without a
    // message.
    clearErrorInfo();
    const auto panel = coolBarPanel_.query<IControlWidget>();
    // A panel that gives no widget also falls back to a plain QWidget.
    coolBar_ = panel && panel->widget() ? panel->widget() : new QWidget;
    coolBar_->setParent(this);
    for (QWidget*& h : handles_) h = new QFrame(coolBar_);
    for (QWidget*& s : splitters_) {
        auto* f = new QFrame(coolBar_);
        f->setFrameShape(QFrame::VLine);
        f->setFrameShadow(QFrame::Sunken);
        s = f;
    }
    for (int i = 0; i < ToolBarGeometry::kButtons; ++i) {
        buttons_[i] = new Pushpad(coolBar_);
        controls_[i] = PushpadControl::wrap(buttons_[i]);
        // Buttons 3 to 5 are the shape tools and toggle; the others act as push buttons.
        if (i >= 3 && i <= 5) buttons_[i]->setStyle(Pushpad::Style::Toggle);
        // i is captured by value, so each button reports its own index.
        connect(buttons_[i], &Pushpad::pushpadClicked, this, [this, i] { toolBarClick(i); });
    }
}

void FrameWindow::DrawCoolBar()
{
    const ToolBarGeometry g = toolBarGeometry(kButton0Left, kButton0Width, kHandle0Left);
    // Every splitter is hidden, and only the first is shown again.
    for (QWidget* s : splitters_) s->hide();
    for (int i = 0; i < ToolBarGeometry::kSplitters; ++i) splitters_[i]->setGeometry(g.splitters[i]);
    splitters_[0]->show();
    for (int i = 0; i < ToolBarGeometry::kButtons; ++i) {
        buttons_[i]->setGeometry(g.buttons[i]);
        // Buttons from kShown on keep their geometry but stay hidden and get no picture.
        buttons_[i]->setVisible(i < ToolBarGeometry::kShown);
        if (i < ToolBarGeometry::kShown) {
            buttons_[i]->setPicture(buttonPicture(i));
            buttons_[i]->setToolTip(QString::fromLatin1(kToolTips[i]));
        }
    }
    // Each handle is 3 pixels wide, sits 2 pixels down, and is as tall as the first button.
    handles_[0]->setGeometry(kHandle0Left, 2, 3, g.buttons[0].height());
    handles_[1]->setGeometry(g.handle1Left, 2, 3, g.buttons[0].height());
    coolBar_->setFixedHeight(g.barHeight);
}

void FrameWindow::InitCoolBar()
{
    // Only New, Open and Save start enabled; the shape tools wait for a document.
    for (int i = 0; i < ToolBarGeometry::kShown; ++i) buttons_[i]->setEnabled(i < 3);
}

void FrameWindow::UpdateToolBarState()
{
    // While any document is open the buttons are left as they are. With none, Save and the three
    // shape tools are disabled.
    if (!OpenedForms().isEmpty()) return;
    for (int i = 2; i <= 5; ++i) buttons_[i]->setEnabled(false);
}

void FrameWindow::toolBarClick(int index)
{
    switch (index) {
    case 0: FileNewProc(); break;
    case 1: FileOpenProc(QString()); break;
    case 2:
        // Save acts on the active document only; with none, the click does nothing.
        if (DocumentWindow* doc = activeDocument()) doc->FileSaveProc();
        break;
    case 3:
    case 4:
    case 5: setShapeTool(index); break;
    default: break;
    }
}

void FrameWindow::setShapeTool(int index)
{
    DocumentWindow* doc = activeDocument();
    const auto editor = doc ? doc->ZelEdit() : ComPtr<zeledit::I_cZelEdit>();
    // The toggle has already flipped when the click arrives, so checked means this tool was just
    // chosen.
    if (buttons_[index]->isChecked()) {
        for (int other = 3; other <= 5; ++other)
            if (other != index) buttons_[other]->setChecked(false);
        if (editor) {
            // Buttons 3, 4 and 5 send shapes 1, 2 and 3. Releasing a button sends 0.
            editor->setCurShape(static_cast<std::int16_t>(index - 2));
            editor->setSelectedItem(0);
        }
    } else if (editor) {
        editor->setCurShape(0);
    }
}

QList<DocumentWindow*> FrameWindow::OpenedForms() const
{
    QList<DocumentWindow*> list;
    for (const Opened& o : opened_) list.append(o.window);
    return list;
}

DocumentWindow* FrameWindow::activeDocument() const
{
    QMdiSubWindow* w = mdi_->activeSubWindow();
    // With no active child, the current one is used, but only when some child exists.
    if (!w && !mdi_->subWindowList().isEmpty()) w = mdi_->currentSubWindow();
    return w ? qobject_cast<DocumentWindow*>(w->widget()) : nullptr;
}

DocumentWindow* FrameWindow::newDocument()
{
    DocumentWindow* doc = factory_(*this);
    // However the window is destroyed, its destroyed signal removes it from opened_.
    connect(doc, &QObject::destroyed, this, &FrameWindow::forget);
    return doc;
}

QMdiSubWindow* FrameWindow::addDocument(DocumentWindow* doc)
{
    QMdiSubWindow* w = mdi_->addSubWindow(doc);
    // Both the child frame and the document are deleted on close. That fires destroyed and so
    // forget.
    w->setAttribute(Qt::WA_DeleteOnClose);
    doc->setAttribute(Qt::WA_DeleteOnClose);
    // forget matches on the QObject pointer that destroyed sends, so that pointer is stored as the
    // identity.
    opened_.append(Opened{doc, doc});
    return w;
}

void FrameWindow::forget(QObject* doc)
{
    opened_.removeIf([doc](const Opened& o) { return o.identity == doc; });
    // Refreshes the buttons and menus once the list no longer holds the window.
    UpdateToolBarState();
    showMenusOf(mdi_->activeSubWindow());
}

void FrameWindow::FileNewProc()
{
    DocumentWindow* doc = newDocument();
    const auto file = doc->zmfile();
    file->SetFileName(untitled_.next());
    file->SetChanged(false);
    // A minimised default opens new documents normal; states 0 and 2 pass through unchanged.
    const int state = DefaultWindowState == 1 ? 0 : DefaultWindowState;
    QMdiSubWindow* w = addDocument(doc);
    applyWindowState(w, state);
    // A new document has no file, so its first save asks for a name.
    doc->setPromptSaveAs(true);
    doc->setIsUntitled(true);
    UpdateRecentfileMenu();
    doc->setWindowTitle(kDocumentCaptionPrefix + file->FileName());
    setCaption(kFrameCaption);
}

bool FrameWindow::isUntouchedFirstUntitled(DocumentWindow* doc)
{
    // True only for a window titled with the first untitled name whose content is unchanged.
    return doc->windowTitle() == kDocumentCaptionPrefix + QStringLiteral("Untitled1.zmf") && !doc->zmfile()->Changed();
}

void FrameWindow::FileOpenProc(const QString& zmFileName)
{
    QString path = zmFileName;
    // Held by unique_ptr until it is added, so every early return deletes it. Its destroyed signal
    // then reaches forget, which finds nothing to remove.
    std::unique_ptr<DocumentWindow> doc(newDocument());
    if (!path.isEmpty()) {
        // A file that cannot be read gets no window and no place in the recent lists: a later
        // save of the empty document would overwrite it.
        if (!doc->FileRead(path)) return;
    } else {
        for (;;) {
            FileDialogRequest request;
            request.title = QStringLiteral("Open Zelmarin Content File");
            request.filter = QStringLiteral("Zelmarin (*.zmf)|*.zmf");
            request.filterIndex = 1;
            // The folder set by FileOpenInDirProc is used once and then cleared, so later dialogs
            // do not start there.
            request.directory = std::exchange(openDialogFolder_, QString());
            const auto chosen = Prompts::current().openFile(request);
            // Cancel or an empty answer ends the open without a window.
            if (!chosen || chosen->isEmpty()) return;
            path = *chosen;
            // A file that cannot be read brings the dialog back instead of ending the open.
            if (doc->FileRead(path)) break;
        }
    }
    const QList<DocumentWindow*> open = OpenedForms();
    bool replaced = false;
    // A lone untouched Untitled1 is closed and replaced by the opened file. If its close is
    // refused, both windows stay.
    if (open.size() == 1 && isUntouchedFirstUntitled(open.front())) {
        QWidget* sub = open.front()->parentWidget();
        if (sub && sub->close()) {
            // Deletion on close happens later, so forget is called now; otherwise opened_ would
            // still count the old window. The later destroyed signal then finds nothing.
            forget(open.front());
            replaced = true;
        }
    }
    DocumentWindow* window = doc.release();
    QMdiSubWindow* w = addDocument(window);
    w->show();
    // The new window takes the left edge at x 0 and keeps its own y.
    if (replaced) w->move(0, w->y());
    setCaption(kFrameCaption);
    window->setWindowTitle(kDocumentCaptionPrefix + path);
    RecentFiles.SetRecentFile(path);
    // The file's folder goes into the recent-folder list the same way the file goes into the
    // recent-file list.
    RecentDirs.SetRecentFile(DirOfPath(path));
    UpdateRecentfileMenu();
    window->FillObjectList();
    // Opens the video the content names; an empty name makes the window ask for one.
    window->OpenVideoProc(window->zmfile()->DesignTimeVideo());
    buttons_[2]->setEnabled(true);
}

void FrameWindow::FileOpenInDirProc(const QString& dirName)
{
    // Read and cleared by the next open dialog.
    openDialogFolder_ = dirName;
    FileOpenProc(QString());
}

void FrameWindow::UpdateRecentfileMenu()
{
    recentMenus_->update(RecentFiles, RecentDirs);
    // Each open document's own recent items are rebuilt too; windows without any are skipped.
    for (DocumentWindow* doc : OpenedForms())
        if (RecentMenus* m = doc->recentMenus()) m->update(RecentFiles, RecentDirs);
}

void FrameWindow::mn_File_Click(int index)
{
    if (index == 1) FileNewProc();
    else if (index == 2) FileOpenProc(QString());
}

void FrameWindow::HelpHelpProc()
{
    // helpFile_ is set in loadSequence, so it is empty only before that call.
    if (helpFile_.isEmpty()) {
        msgBox(QStringLiteral("Unable to display Help Contents. There is no Help associated with this project."), vbInformation,
               caption_);
        return;
    }
    // The desktop's viewer opens the help file.
    if (!QFileInfo::exists(helpFile_) || !QDesktopServices::openUrl(QUrl::fromLocalFile(helpFile_)))
        msgBox(QStringLiteral("Cannot open the help file %1.").arg(helpFile_), vbOKOnly, kAppTitle);
}

void FrameWindow::HelpAboutProc()
{
    dialogs().showAbout();
}

void FrameWindow::File_Exit()
{
    // The frame closes itself; no keystroke goes to whatever window has the focus.
    close();
}

void FrameWindow::setCaption(const QString& caption)
{
    caption_ = caption;
    setWindowTitle(caption);
}

void FrameWindow::ShowStatus(const QString& text)
{
    status_->setText(text);
}

QString FrameWindow::statusText() const
{
    return status_->text();
}

void FrameWindow::Arrange(int mode)
{
    QList<QMdiSubWindow*> windows;
    // Minimised windows are left out of tiling; only mode 3 places them.
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (!w->isMinimized()) windows.append(w);
    const QRect area = mdi_->viewport()->rect();
    // Mode 0 cascades; modes 1 and 2 tile, with mode 1 passing true to tileRects; mode 3 lines up
    // the minimised windows. Any other mode does nothing.
    switch (mode) {
    case 0: mdi_->cascadeSubWindows(); break;
    case 1:
    case 2: {
        const auto rects = tileRects(int(windows.size()), area, mode == 1);
        for (qsizetype i = 0; i < windows.size(); ++i) {
            // Shown normal first, so a maximised window takes its tile rectangle.
            windows[i]->showNormal();
            windows[i]->setGeometry(rects[std::size_t(i)]);
        }
        break;
    }
    case 3: {
        QList<QMdiSubWindow*> icons;
        std::vector<QSize> sizes;
        for (QMdiSubWindow* w : mdi_->subWindowList())
            if (w->isMinimized()) {
                icons.append(w);
                sizes.push_back(w->size());
            }
        const auto rects = iconRects(sizes, area);
        // Only each rectangle's top left is used; minimised windows keep their size.
        for (qsizetype i = 0; i < icons.size(); ++i) icons[i]->move(rects[std::size_t(i)].topLeft());
        break;
    }
    default: break;
    }
}

void FrameWindow::listWindows(QMenu& menu)
{
    // Items added here carry this property, so the next call removes exactly these and leaves the
    // menu's other items.
    static constexpr char kListed[] = "zmWindowList";
    for (QAction* a : menu.actions())
        if (a->property(kListed).toBool()) {
            menu.removeAction(a);
            a->deleteLater();
        }
    QMdiSubWindow* active = mdi_->activeSubWindow() ? mdi_->activeSubWindow() : mdi_->currentSubWindow();
    const auto add = [&](QAction* a) {
        a->setProperty(kListed, true);
        return a;
    };
    // The separator is tagged too, so it goes away with the list.
    if (!opened_.isEmpty()) add(menu.addSeparator());
    for (qsizetype i = 0; i < opened_.size(); ++i) {
        auto* sub = qobject_cast<QMdiSubWindow*>(opened_[i].window->parentWidget());
        if (!sub) continue;
        QString title = opened_[i].window->windowTitle();
        // Numbered from 1. An & in a title is doubled so it shows literally: "A&B.zmf" becomes "&1
        // A&&B.zmf".
        QAction* item = add(menu.addAction(QStringLiteral("&%1 ").arg(i + 1) + title.replace(QLatin1Char('&'), QStringLiteral("&&"))));
        item->setCheckable(true);
        item->setChecked(sub == active);
        // The window may close while the item lives. The guarded pointer makes a later click do
        // nothing.
        const QPointer<QMdiSubWindow> target(sub);
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdi_->setActiveSubWindow(target);
        });
    }
}

void FrameWindow::loadSequence(const QString& commandLine)
{
    // Documents opened by this sequence, and new ones later, open maximised.
    DefaultWindowState = 2;
    DrawCoolBar();
    InitCoolBar();
    helpFile_ = QCoreApplication::applicationDirPath() + QStringLiteral("/zmMaker.hlp");
    RecentFiles.ReadFromRegister();
    RecentDirs.ReadFromRegister();
    UpdateToolBarState();
    UpdateRecentfileMenu();
    // Without a command line a new untitled document opens; otherwise the whole line is taken as
    // the path.
    if (commandLine.isEmpty()) FileNewProc();
    else FileOpenProc(commandLine);
    ShowStatus(QStringLiteral("Ready"));
}

ComPtr<IDispatch> FrameWindow::dispatch()
{
    // Created on first request and kept, so callers share one object.
    if (!dispatch_) dispatch_ = FrameDispatch::create(*this);
    return dispatch_;
}

MakerDialogs& FrameWindow::dialogs()
{
    if (!dialogs_) dialogs_ = std::make_unique<MakerDialogs>(*this);
    return *dialogs_;
}

void FrameWindow::closeEvent(QCloseEvent* e)
{
    // The property sheet, the bookmark picker and the export dialog go first; then every editing
    // window runs its own closing, which may keep it (and so the frame) open.
    if (dialogs_) dialogs_->unloadForClose();
    // closing_ is true only while the children close, and is restored on every return.
    const QScopedValueRollback closing(closing_, true);
    mdi_->closeAllSubWindows();
    // A child that refused to close keeps the frame open.
    if (!mdi_->subWindowList().isEmpty()) {
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace zm::maker
