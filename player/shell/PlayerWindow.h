#pragma once
// zmPlayer's main window: hosts one viewing control through a container site under a tool-bar
// strip and above a status bar, owns the recent lists and the player's share of the bookmark
// store, runs start-up and shut-down, the one road by which a file opens, and the handlers of
// the control's events.

#include "interfaces/Favlist.h"
#include "platform/ui/ControlSite.h"
#include "platform/ui/RecentFile.h"
#include "platform/system/BrowserHandoff.h"
#include "player/shell/PlayerOptions.h"
#include "player/shell/WindowLayout.h"

#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace zm::player {

class BookmarkWindow;
class OptionsWindow;

class PlayerWindow : public QMainWindow {
    Q_OBJECT
public:
    // Bound of the bookmark road's wait for a content file to open.
    static constexpr int kBookmarkOpenTimeoutMs = 30000;

    explicit PlayerWindow(QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // Form_Load: false (after a message) when the viewing control cannot be created.
    bool load();
    // Opens the name given on the command line, when there is one.
    void openCommandLine(const QString& commandLineName);
    // The one road by which a file opens; `name` receives the absolute name.
    void openContentFile(QString& name);
    // Form_Unload; also run when the window closes.
    void unload();

    // The tool bar's click handler, by key (exact case).
    void toolBarClick(const QString& key);
    QAction* toolItem(const QString& key) const { return toolItems_.value(key); }
    // The View and Help menus' commands (always-on-top goes off first).
    void showBookmarkWindow();
    // Prepares and shows the bookmark window, as the options window's Bookmarks button does.
    void openBookmarkWindow();
    void showOptionsWindow();
    void showAbout();
    BookmarkWindow* bookmarkWindow() const { return bookmarkWindow_.get(); }
    OptionsWindow* optionsWindow() const { return optionsWindow_; }
    // The File menu's open command.
    void openFileCommand();
    void openRecentFile(int index);
    void openRecentDir(int index);

    // Where relative names and (on Windows) the bookmark file lived; the executable's folder.
    static QString programFolder();
    static void setProgramFolder(const QString& folder);  // tests
    // The bookmark file, in the per-user data folder.
    static QString bookmarkFilePath();

    bool openUrlOnClick = true;  // OpenURLOnClick: never stored
    int openWaitState() const { return openWaitState_; }
    QString pendingPath() const { return pendingPath_; }
    bool firstOpenPending() const { return firstOpenPending_; }
    QString statusText() const;
    // What became of the last link handed on ("dde:...", "browser:...", "refused", "no browser", "off").
    QString lastHandOff() const { return lastHandOff_; }

    IDispatch* control() const { return site_ ? site_->control().get() : nullptr; }
    ControlSite* site() const { return site_.get(); }
    QWidget* controlWidget() const { return site_ ? site_->widget() : nullptr; }
    _cPlayBookmark* bookmarks() const { return bookmarks_.get(); }
    RecentFile& recentFiles() { return recentFiles_; }
    RecentFile& recentDirs() { return recentDirs_; }
    QMenu* fileMenu() const { return fileMenu_; }
    const WindowMetrics& metrics() const { return metrics_; }
    int minWidth() const { return minWidth_; }
    int minHeight() const { return minHeight_; }
    bool windowSizable() const { return windowSizable_; }
    // The stored state read at start-up and written at exit (toggles, folder key, positions).
    StoredOptions& stored() { return stored_; }

    // The bookmark window's AddBookmark(file, object, description, link, position): true when added.
    using BookmarkAdder = std::function<bool(const QString&, const QString&, const QString&, const QString&, std::int32_t)>;
    void setBookmarkAdder(BookmarkAdder adder) { addBookmark_ = std::move(adder); }
    // Run after the "PauseOnClick" and "BookInsert" buttons change (the options window's boxes follow).
    void setOptionsSync(std::function<void()> sync) { optionsSync_ = std::move(sync); }

    // Handlers of the control's events (public for the bookmark window and tests).
    void onOpenComplete();
    void onError();
    void onHotSpotClicked(const QString& objName, const QString& objDescription, int actionType, const QString& actionLink);
    void onLinkToHtml(const QString& urlName);
    void onMouseOverHotSpot(const QString& actionLink);
    void onMouseLeaveHotSpot();
    void onGoToBookmark(_cPlayBmkItem* mark);

    // Geometry (twips).
    void formResize();
    void restoreVideoSize();
    void fitWindowToControl();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildLogo();
    bool createControl();
    void readBookmarks();
    void rebuildRecentMenus();
    void setStatus(const QString& text, bool repaint);
    void updateHistoryButtons();
    void arrangeLogoWindow();
    void makeWindowFixed();
    void makeWindowSizable();
    void setFrameHint(Qt::WindowType hint, bool on);
    void setOuterSize(int widthTwips, int heightTwips);
    int twipsW() const;
    int twipsH() const;
    int stripHeight() const;
    int statusHeight() const;
    void applyTopmost(bool on);
    void topmostOff();
    void createSecondaryWindows();
    void copyFolderListToOptions();
    void keepBookmarkWindowPlace();
    QSize screenTwips() const;
    Variant controlGet(DispId id) const;
    void controlPut(DispId id, const Variant& value);
    void controlCall(DispId id);

    ComPtr<ControlSite> site_;
    std::unique_ptr<EventConnection> controlEvents_;
    std::unique_ptr<EventConnection> bookmarkEvents_;
    ComPtr<_cPlayBookmark> bookmarks_;
    RecentFile recentFiles_;
    RecentFile recentDirs_;
    BrowserHandoff handoff_;
    WindowMetrics metrics_;
    StoredOptions stored_;

    QWidget* client_ = nullptr;
    QWidget* strip_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* picLogo_ = nullptr;
    QLabel* statusPanel_ = nullptr;  // the status bar's one panel, holding the status text
    QMenu* fileMenu_ = nullptr;
    QMenu* recentDirMenu_ = nullptr;
    QAction* recentDirItems_[3] = {};
    QAction* recentFileItems_[4] = {};
    QAction* sep3_ = nullptr;
    QAction* awOnTopItem_ = nullptr;
    QMap<QString, QAction*> toolItems_;
    std::unique_ptr<BookmarkWindow> bookmarkWindow_;  // modeless, no owner
    OptionsWindow* optionsWindow_ = nullptr;

    bool firstOpenPending_ = true;
    int openWaitState_ = 0;
    // The first outcome of the open in progress (0 none yet, 1 opened, 2 failed): a control that
    // reloads what it had after a failure raises OpenComplete after the Error.
    int firstOutcome_ = 0;
    bool waitingForBookmark_ = false;
    bool unloaded_ = false;
    bool inLayout_ = false;
    bool windowSizable_ = false;
    int minWidth_ = 0;
    int minHeight_ = 0;
    QString pendingPath_;
    QString dialogFolder_;
    QString lastHandOff_;
    BookmarkAdder addBookmark_;
    std::function<void()> optionsSync_;
};

}  // namespace zm::player
