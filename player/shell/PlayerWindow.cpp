/*
 * Builds and runs the player's main window. The constructor assembles the status panel, menus,
 * tool bar and logo. load then creates the viewing control, wires its events to the handlers,
 * restores options, bookmarks and recent lists, and lays the window out. The remaining methods
 * show the bookmark and options windows at stored positions and wrap control access so that
 * nothing happens without a control. unload saves bookmarks, positions and options once, from
 * closeEvent or the destructor, whichever runs first.
 */
#include "player/shell/PlayerWindow.h"

#include "interfaces/Zelmarin.h"
#include "platform/system/PathText.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/system/Prompts.h"
#include "player/shell/AboutWindow.h"
#include "player/shell/BookmarkKeys.h"
#include "player/shell/BookmarkWindow.h"
#include "player/shell/DeferredStyleIcon.h"
#include "player/shell/FolderList.h"
#include "player/shell/OptionsWindow.h"
#include "player/shell/PlayerArtwork.h"
#include "player/shell/PlayerTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace zm::player {

namespace {

QString& programFolderOverride()
{
    // A function-local static, so setProgramFolder works before any window exists. When it is
    // empty, the application's folder is used.
    static QString folder;
    return folder;
}

// The strip's sunken one-pixel edge: dark along the top and left, light along the bottom and right.
class ToolStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Drawing to width−1 and height−1 keeps the one-pixel edge inside the widget. The light
        // rectangle is drawn first, and the dark top and left lines are drawn over it.
        const int w = width() - 1, h = height() - 1;
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(0, 0, w, h);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, 0, w, 0);
        p.drawLine(0, 0, 0, h);
    }
};

}  // namespace

PlayerWindow::PlayerWindow(QWidget* parent)
    : QMainWindow(parent), handoff_([this](const QString& text, bool repaint) { setStatus(text, repaint); })
{
    setWindowTitle(QString::fromLatin1(kPlayerTitle));
    client_ = new QWidget(this);
    setCentralWidget(client_);
    statusBar()->setSizeGripEnabled(false);
    // The status text sits in one sunken panel across the bar, as high as a line of text whether
    // or not a text is shown, so the empty bar shows as a bar. Long links never widen the window.
    statusPanel_ = new QLabel(statusBar());
    statusPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusPanel_->setTextFormat(Qt::PlainText);
    statusPanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(statusPanel_, 1);
    buildMenus();
    buildToolBar();
    buildLogo();
}

PlayerWindow::~PlayerWindow()
{
    // unload does nothing when closeEvent has already run it. The event connection is dropped
    // before the site closes.
    unload();
    controlEvents_.reset();
    if (site_) site_->close();
}

QString PlayerWindow::programFolder()
{
    return programFolderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programFolderOverride();
}

void PlayerWindow::setProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString PlayerWindow::bookmarkFilePath()
{
    // The program folder is read-only here: the file lives in the per-user data folder.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zelmarin/zmPlayer");
    return dir + QLatin1Char('/') + QString::fromLatin1(kBookmarkFile);
}

void PlayerWindow::buildMenus()
{
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu_->addAction(QStringLiteral("&Files..."), this, &PlayerWindow::openFileCommand);
    fileMenu_->addSeparator();
    recentDirMenu_ = fileMenu_->addMenu(QStringLiteral("&Recent Directories"));
    // Three recent-directory items and four recent-file items are made up front and shown or
    // hidden by rebuildRecentMenus. The lambdas pass 1-based indices.
    for (int i = 0; i < 3; ++i)
        recentDirItems_[i] = recentDirMenu_->addAction(QStringLiteral("&%1").arg(i + 1), this, [this, i] { openRecentDir(i + 1); });
    fileMenu_->addSeparator();
    for (int i = 0; i < 4; ++i)
        recentFileItems_[i] = fileMenu_->addAction(QStringLiteral("&%1").arg(i + 1), this, [this, i] { openRecentFile(i + 1); });
    // sep3_ is hidden while there are no recent files.
    sep3_ = fileMenu_->addSeparator();
    fileMenu_->addAction(QStringLiteral("&Exit"), this, &QWidget::close);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuViewPopup"));
    view->addAction(QStringLiteral("&Bookmarks Window"), this, &PlayerWindow::showBookmarkWindow);
    view->addAction(QStringLiteral("&Options Window"), this, &PlayerWindow::showOptionsWindow);
    view->addSeparator();
    awOnTopItem_ = view->addAction(QStringLiteral("&Always On Top"));
    awOnTopItem_->setCheckable(true);
    // The menu item drives the tool-bar toggle: the button is flipped and its handler runs, and
    // applyTopmost then sets the menu item's check to match the button.
    connect(awOnTopItem_, &QAction::triggered, this, [this] {
        QAction* b = toolItems_.value(QStringLiteral("AwOnTop"));
        b->setChecked(!b->isChecked());
        toolBarClick(QStringLiteral("AwOnTop"));
    });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelpPopup"));
    help->addAction(QStringLiteral("&About Zelmarin Player"), this, &PlayerWindow::showAbout);
}

void PlayerWindow::buildToolBar()
{
    strip_ = new ToolStrip(client_);
    toolBar_ = new QToolBar(strip_);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->move(1, 1);
    struct Item {
        const char* key;
        QStyle::StandardPixmap icon;
        const char* tip;
        bool check, enabled, visible;
    };
    // A null key is a separator. Bookmark and ZmOptions are created hidden. The history and
    // Restore buttons start disabled: Restore is enabled by openContentFile, the history buttons
    // from the control's history.
    const Item items[] = {
        {"OpenFile", QStyle::SP_DialogOpenButton, "Open local Zelmarin file", false, true, true},
        {"PlayRoot", QStyle::SP_MediaSkipBackward, "Play the first Zelmarin in history", false, false, true},
        {"PlayBack", QStyle::SP_ArrowBack, "Play the previous Zelmarin", false, false, true},
        {"PlayForward", QStyle::SP_ArrowForward, "Play the next Zelmarin", false, false, true},
        {"Restore", QStyle::SP_TitleBarNormalButton, "Restore the original size of the video", false, false, true},
        {"Bookmark", QStyle::SP_DirIcon, "Bookmarks", false, true, false},
        {"ZmOptions", QStyle::SP_FileDialogDetailedView, "Zelmarin Player Options", false, true, false},
        {nullptr, QStyle::SP_CustomBase, nullptr, false, true, true},
        {"BookInsert", QStyle::SP_FileDialogNewFolder, "Insert URL to bookmarks instead of opening it", true, true, true},
        {"PauseOnClick", QStyle::SP_MediaPause, "Pause video on click", true, true, true},
        {"AwOnTop", QStyle::SP_TitleBarShadeButton, "Always on top", true, true, true},
    };
    for (const Item& item : items) {
        if (!item.key) {
            toolBar_->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(item.key);
        // The action's text is its key, and toolItems_ maps the key back to the action for
        // toolBarClick.
        QAction* a = toolBar_->addAction(DeferredStyleIcon::icon(item.icon), key);
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(item.tip));
        a->setCheckable(item.check);
        a->setEnabled(item.enabled);
        a->setVisible(item.visible);
        connect(a, &QAction::triggered, this, [this, key] { toolBarClick(key); });
        toolItems_.insert(key, a);
    }
    // The strip is the tool bar's size plus its one-pixel sunken edge on each side.
    toolBar_->adjustSize();
    strip_->setGeometry(0, 0, toolBar_->width() + 2, toolBar_->height() + 2);
}

void PlayerWindow::buildLogo()
{
    picLogo_ = new QLabel(client_);
    picLogo_->setObjectName(QStringLiteral("picLogo"));
    picLogo_->setPixmap(QPixmap::fromImage(PlayerArtwork::logo(QSize(300, 150), QStringLiteral("Zelmarin"), QColor(60, 120, 180), 30)));
    picLogo_->adjustSize();
}

bool PlayerWindow::createControl()
{
    site_ = make<ControlSite>(client_);
    // On failure the user is told, site_ is cleared and load stops.
    if (failed(site_->create(QString::fromLatin1(kZelmarinProgId)))) {
        Prompts::current().messageBox(QStringLiteral("The viewing control (libZelmarin.so) cannot be created."), vbCritical,
                                      QString::fromLatin1(kPlayerTitle));
        site_.reset();
        return false;
    }
    auto sink = EventSink::create([this](DispId id, Args& a) {
        // Missing event arguments read as empty text, or as 0 for the action type.
        auto text = [&](std::size_t i) { return i < a.size() ? a[i].asString() : QString(); };
        switch (id) {
        case ZelmarinEvent::OpenComplete: onOpenComplete(); break;
        case ZelmarinEvent::Error: onError(); break;
        case ZelmarinEvent::HotSpotClicked:
            onHotSpotClicked(text(0), text(1), a.size() > 2 ? a[2].asLong() : 0, text(3));
            break;
        case ZelmarinEvent::LinkToHTML: onLinkToHtml(text(0)); break;
        // MouseOverHotSpot takes its link from the fourth argument.
        case ZelmarinEvent::MouseOverHotSpot: onMouseOverHotSpot(text(3)); break;
        case ZelmarinEvent::MouseLeaveHotSpot: onMouseLeaveHotSpot(); break;
        default: break;
        }
    });
    controlEvents_ = std::make_unique<EventConnection>(site_->control().get(), kZelmarinEvents, sink.get());
    // The result is that of loading the site.
    return succeeded(site_->load(nullptr));
}

void PlayerWindow::readBookmarks()
{
    // Without the bookmark class there is no bookmark window and no bookmark adder.
    bookmarks_ = ClassRegistry::create<_cPlayBookmark>(QStringLiteral("Favlist.cPlayBookmark"));
    if (!bookmarks_) return;
    auto sink = EventSink::create([this](DispId id, Args& a) {
        // Only a GoToBookmark whose first argument is a bookmark item is acted on.
        if (id != DISPID_GoToBookmark || a.empty()) return;
        const ComPtr<IDispatch> object = a[0].asObject();
        if (auto mark = object.query<_cPlayBmkItem>()) onGoToBookmark(mark.get());
    });
    bookmarkEvents_ = std::make_unique<EventConnection>(bookmarks_.get(), kPlayBookmarkEvents, sink.get());
    ComPtr<_cPlayBmkFolder> root;
    // The root folder is set only when the bookmark file reads. If the stored key gives no folder,
    // the root becomes current with key Root.
    if (succeeded(bookmarks_->ReadFromBookmarkFile(bookmarkFilePath(), Variant(QString::fromLatin1(kBookmarksRoot)), root)) && root)
        bookmarks_->SetBmkFolder(root.get());
    bookmarks_->SetCurrentFolderKey(stored_.folderKey);
    if (!stored_.folderKey.isEmpty()) bookmarks_->SetCurrentFolder(BookmarkKeys::folderOfKey(bookmarks_->BmkFolder().get(), stored_.folderKey).get());
    if (!bookmarks_->CurrentFolder()) {
        bookmarks_->SetCurrentFolder(bookmarks_->BmkFolder().get());
        bookmarks_->SetCurrentFolderKey(QStringLiteral("Root"));
    }
}

bool PlayerWindow::load()
{
    // The window starts fixed and becomes sizable on the first open.
    makeWindowFixed();
    if (!createControl()) return false;
    // One twips-per-pixel value from the site serves both axes, rounded to an integer.
    metrics_.tppX = metrics_.tppY = int(std::lround(site_->twipsPerPixel()));
    // Options are restored after the metrics are set, because screenTwips uses them.
    stored_ = PlayerOptions::restore(control(), screenTwips());
    toolItems_.value(QStringLiteral("PauseOnClick"))->setChecked(controlGet(ZelmarinDispId::PauseOnClick).asBoolean());
    readBookmarks();
    createSecondaryWindows();
    recentFiles_.setKey(QString::fromLatin1(kSettingsApp));
    recentFiles_.setSubKey(QStringLiteral("RecentFiles"));
    recentFiles_.ReadFromRegister();
    recentDirs_.setKey(QString::fromLatin1(kSettingsApp));
    recentDirs_.setSubKey(QStringLiteral("RecentDirs"));
    recentDirs_.ReadFromRegister();
    rebuildRecentMenus();

    metrics_.menuHeight = menuBar()->sizeHint().height();
    picLogo_->move(0, strip_->height());
    site_->move(0, stripHeight());
    minWidth_ = WindowLayout::minWidth(metrics_, toolBar_->width() * metrics_.tppX + 120);
    minHeight_ = WindowLayout::minHeight(metrics_, statusHeight(), stripHeight());

    controlPut(ZelmarinDispId::VideoWindowMode, Variant(std::int32_t(CustomSize)));
    controlPut(ZelmarinDispId::AutoLoadHTML, Variant(false));
    controlPut(ZelmarinDispId::AllowChangeEffect, Variant(true));
    controlPut(ZelmarinDispId::EnableContextMenu, Variant(false));
    site_->setVisible(false);
    // The stored left and top apply separately; an unset one keeps the current coordinate.
    if (stored_.positions["MainLeft"] != WindowLayout::kNotSet) move(stored_.positions["MainLeft"] / metrics_.tppX, y());
    if (stored_.positions["MainTop"] != WindowLayout::kNotSet) move(x(), stored_.positions["MainTop"] / metrics_.tppY);
    formResize();
    toolItems_.value(QStringLiteral("BookInsert"))->setChecked(stored_.bookInsert != 0);
    toolItems_.value(QStringLiteral("AwOnTop"))->setChecked(stored_.awOnTop != 0);
    // The restored always-on-top state goes through the same path a click takes.
    toolBarClick(QStringLiteral("AwOnTop"));
    return true;
}

void PlayerWindow::openCommandLine(const QString& commandLineName)
{
    if (commandLineName.isEmpty()) return;
    QString name = commandLineName;
    openContentFile(name);
}

void PlayerWindow::unload()
{
    // The guard makes closeEvent and the destructor save only once.
    if (unloaded_) return;
    unloaded_ = true;
    if (bookmarkWindow_ && bookmarkWindow_->isVisible()) {
        keepBookmarkWindowPlace();
        bookmarkWindow_->hide();  // the tree is saved in its current state, changes included
    }
    if (optionsWindow_ && optionsWindow_->isVisible()) optionsWindow_->close();
    if (bookmarks_) {
        const QString file = bookmarkFilePath();
        // The data folder is created first, since it may not exist yet.
        QDir().mkpath(QFileInfo(file).absolutePath());
        // A failed save is told and the exit goes on; the previous file stays as it was.
        if (failed(bookmarks_->Save(file)))
            Prompts::current().messageBox(QStringLiteral("The bookmark file %1 could not be saved.").arg(file), vbExclamation,
                                          QString::fromLatin1(kPlayerTitle));
    }
    // The main position is saved only in the normal state, so a maximized, minimized or
    // full-screen window keeps the last normal place.
    if (windowState() == Qt::WindowNoState) {
        stored_.positions["MainLeft"] = x() * metrics_.tppX;
        stored_.positions["MainTop"] = y() * metrics_.tppY;
    }
    stored_.bookInsert = toolItems_.value(QStringLiteral("BookInsert"))->isChecked() ? 1 : 0;
    stored_.awOnTop = toolItems_.value(QStringLiteral("AwOnTop"))->isChecked() ? 1 : 0;
    if (bookmarks_) stored_.folderKey = bookmarks_->CurrentFolderKey();
    // Options are saved only while a control exists. A failure is told and the exit goes on.
    if (control() && !PlayerOptions::save(control(), stored_))
        Prompts::current().messageBox(QStringLiteral("The player's settings could not be saved."), vbExclamation, QString::fromLatin1(kPlayerTitle));
    bookmarkWindow_.reset();  // it holds the store
    // The event connection is released before the object it listens to.
    bookmarkEvents_.reset();
    bookmarks_.reset();
}

void PlayerWindow::createSecondaryWindows()
{
    if (bookmarks_) {
        bookmarkWindow_ = std::make_unique<BookmarkWindow>(bookmarks_.get(), bookmarkFilePath());
        bookmarkWindow_->closed = [this] { keepBookmarkWindowPlace(); };
        // The adder answers false when no bookmark window is left or the window turns the entry
        // down.
        setBookmarkAdder([this](const QString& file, const QString& obj, const QString& description, const QString& link, std::int32_t position) {
            return bookmarkWindow_ && bookmarkWindow_->addBookmark(file, obj, description, link, position);
        });
    }
    optionsWindow_ = new OptionsWindow(this);
    optionsWindow_->openBookmarks = [this] { openBookmarkWindow(); };  // always-on-top stays as it is
    optionsWindow_->folderChosen = [this](int i) {
        // A folder chosen in the options window selects that entry in the bookmark window's folder
        // list.
        if (bookmarkWindow_) bookmarkWindow_->folderList()->setListIndex(i);
    };
    setOptionsSync([this] {
        // Box 6 follows the control's PauseOnClick, and box 7 follows the BookInsert button.
        optionsWindow_->setCheck(6, controlGet(ZelmarinDispId::PauseOnClick).asBoolean());
        optionsWindow_->setCheck(7, toolItems_.value(QStringLiteral("BookInsert"))->isChecked());
    });
}

void PlayerWindow::keepBookmarkWindowPlace()
{
    // Stored in twips, like every position in stored_.
    stored_.positions["BookmarkLeft"] = bookmarkWindow_->x() * metrics_.tppX;
    stored_.positions["BookmarkTop"] = bookmarkWindow_->y() * metrics_.tppY;
    stored_.positions["BookmarkWidth"] = bookmarkWindow_->width() * metrics_.tppX;
    stored_.positions["BookmarkHeight"] = bookmarkWindow_->height() * metrics_.tppY;
}

void PlayerWindow::copyFolderListToOptions()
{
    if (!bookmarkWindow_) return;
    FolderList* list = bookmarkWindow_->folderList();
    // An empty list is filled first; the copy takes the entries as they are after that refresh.
    if (list->count() == 0) bookmarkWindow_->refreshAll();
    optionsWindow_->refreshComboText(list->entries(), list->listIndex());
}

void PlayerWindow::topmostOff()
{
    toolItems_.value(QStringLiteral("AwOnTop"))->setChecked(false);
    toolBarClick(QStringLiteral("AwOnTop"));
}

void PlayerWindow::showBookmarkWindow()
{
    if (!bookmarkWindow_) return;
    topmostOff();
    openBookmarkWindow();
}

void PlayerWindow::openBookmarkWindow()
{
    if (!bookmarkWindow_) return;
    bookmarkWindow_->beforeShow();
    // Each stored value that is set applies on its own; the others keep the window's place.
    auto& p = stored_.positions;
    const int notSet = WindowLayout::kNotSet;
    const QRect g = bookmarkWindow_->geometry();
    // Each stored value that is set applies on its own; unset values keep the window's current
    // geometry.
    bookmarkWindow_->move(p["BookmarkLeft"] != notSet ? p["BookmarkLeft"] / metrics_.tppX : g.x(),
                          p["BookmarkTop"] != notSet ? p["BookmarkTop"] / metrics_.tppY : g.y());
    bookmarkWindow_->resize(p["BookmarkWidth"] != notSet ? p["BookmarkWidth"] / metrics_.tppX : g.width(),
                            p["BookmarkHeight"] != notSet ? p["BookmarkHeight"] / metrics_.tppY : g.height());
    bookmarkWindow_->show();
    bookmarkWindow_->raise();
}

void PlayerWindow::showOptionsWindow()
{
    topmostOff();
    optionsWindow_->beforeShow();
    copyFolderListToOptions();
    auto& p = stored_.positions;
    const int notSet = WindowLayout::kNotSet;
    // For the options window only the position is restored, not the size.
    optionsWindow_->move(p["OptionsLeft"] != notSet ? p["OptionsLeft"] / metrics_.tppX : optionsWindow_->x(),
                         p["OptionsTop"] != notSet ? p["OptionsTop"] / metrics_.tppY : optionsWindow_->y());
    optionsWindow_->show();
    optionsWindow_->raise();
}

void PlayerWindow::showAbout()
{
    topmostOff();
    // Shown modally; the dialog ends with this method.
    AboutWindow about(this);
    about.exec();
}

QSize PlayerWindow::screenTwips() const
{
    const QScreen* s = screen();
    // Without a screen, 1024×768 pixels is assumed.
    const QSize size = s ? s->geometry().size() : QSize(1024, 768);
    return QSize(size.width() * metrics_.tppX, size.height() * metrics_.tppY);
}

void PlayerWindow::closeEvent(QCloseEvent* e)
{
    unload();
    e->accept();
}

void PlayerWindow::setStatus(const QString& text, bool repaint)
{
    statusPanel_->setText(text);
    // repaint paints at once instead of waiting for the event loop.
    if (repaint) statusPanel_->repaint();
}

QString PlayerWindow::statusText() const { return statusPanel_->text(); }

Variant PlayerWindow::controlGet(DispId id) const
{
    Variant v;
    // Without a control, the answer is an empty Variant.
    if (control()) getProperty(control(), id, v);
    return v;
}

void PlayerWindow::controlPut(DispId id, const Variant& value)
{
    // Without a control, nothing is put.
    if (control()) putProperty(control(), id, value);
}

void PlayerWindow::controlCall(DispId id)
{
    Args none;
    // Without a control, nothing is called.
    if (control()) invoke(control(), id, InvokeKind::Method, none, nullptr);
}

void PlayerWindow::rebuildRecentMenus()
{
    // At most three directories and four files are shown. An empty directory list disables the
    // submenu and leaves its items as they were.
    const int dirs = std::min<int>(recentDirs_.Count(), 3);
    recentDirMenu_->setEnabled(dirs > 0);
    if (dirs > 0)
        for (int i = 1; i <= 3; ++i) {
            recentDirItems_[i - 1]->setVisible(i <= dirs);
            // Each item reads "&N " and then the shortened path, N serving as its mnemonic.
            if (i <= dirs) recentDirItems_[i - 1]->setText(QStringLiteral("&%1 ").arg(i) + ShortenPath(recentDirs_.at(i), 35));
        }
    const int files = std::min<int>(recentFiles_.Count(), 4);
    sep3_->setVisible(files > 0);
    for (int i = 1; i <= 4; ++i) {
        recentFileItems_[i - 1]->setVisible(i <= files);
        if (i <= files) recentFileItems_[i - 1]->setText(QStringLiteral("&%1 ").arg(i) + ShortenPath(recentFiles_.at(i), 35));
    }
}

}  // namespace zm::player
