#pragma once
// The authoring program's frame window: a multiple-document frame over the editing windows, with
// the File and Help menus shown while no editing window is active (an active window's own menus
// replace them), the tool bar, the status line and the two recent lists.

#include "maker/shell/DocumentWindow.h"
#include "maker/shell/ToolBarLayout.h"
#include "maker/shell/UntitledCounter.h"
#include "platform/ui/PushpadControl.h"
#include "platform/ui/RecentFile.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>

class QDialog;
class QLabel;
class QMenu;
class QMdiArea;
class QMdiSubWindow;

namespace zm::maker {

class MakerDialogs;
class RecentMenus;

class FrameWindow : public QMainWindow {
    Q_OBJECT
public:
    using DocumentFactory = std::function<DocumentWindow*(FrameWindow& frame)>;

    explicit FrameWindow(QWidget* parent = nullptr);
    ~FrameWindow() override;

    // Public members the editing windows and dialogs use.
    RecentFile RecentFiles;
    RecentFile RecentDirs;
    std::int16_t DefaultWindowState = 0;  // 0 normal, 1 minimised, 2 maximised
    QList<DocumentWindow*> OpenedForms() const;

    void FileNewProc();
    void FileOpenProc(const QString& zmFileName);
    void FileOpenInDirProc(const QString& dirName);
    void UpdateRecentfileMenu();
    void mn_File_Click(int index);
    void HelpHelpProc();
    void HelpAboutProc();
    void File_Exit();
    void ShowStatus(const QString& text);
    void DrawCoolBar();
    void InitCoolBar();
    // Buttons 2 to 5 disabled while no editing window is open.
    void UpdateToolBarState();
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons.
    void Arrange(int mode);
    // Puts the list of open editing windows below a Window menu's own items, in the order of
    // opening: the active one checked, choosing one activates it (restored if minimised).
    void listWindows(QMenu& menu);
    // The frame's start-up after the component check: window state, tool bar, help file, recent
    // lists, menus, the first document (`commandLine`: one path, taken as typed), "Ready".
    void loadSequence(const QString& commandLine);

    // True while the frame's close runs its windows' closing.
    bool closing() const { return closing_; }

    // The frame's own caption (the window title adds a maximised document's caption).
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    DocumentWindow* activeDocument() const;
    // The tool bar's panel, shown and hidden by the editing windows' View menu.
    QWidget* CoolBarPanel() const { return coolBar_; }
    Pushpad* toolButton(int index) const { return buttons_.at(index); }
    ComPtr<PushpadControl> toolButtonControl(int index) const { return controls_.at(index); }
    QString statusText() const;
    QMdiArea* mdiArea() const { return mdi_; }
    RecentMenus* recentMenus() const { return recentMenus_; }
    QList<QMenu*> ownMenus() const { return ownMenus_; }
    QString helpFile() const { return helpFile_; }
    void setHelpFile(const QString& path) { helpFile_ = path; }
    // The frame as late-bound callers reach it (the hotspot editor clears sbtnToolBar(i).Checked).
    ComPtr<IDispatch> dispatch();
    MakerDialogs& dialogs();

    // How editing windows are made; the stand-in window until the editing window replaces it.
    void setDocumentFactory(DocumentFactory f) { factory_ = std::move(f); }
    // How dialogs are shown modally (QDialog::exec); tests answer them without a nested loop.
    std::function<int(QDialog&)> showModal;

    // The frame's public click handler of the tool-bar button array.
    void toolBarClick(int index);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    void buildToolBar();
    void showMenusOf(QMdiSubWindow* active);
    DocumentWindow* newDocument();
    QMdiSubWindow* addDocument(DocumentWindow* doc);
    void forget(QObject* doc);
    void setShapeTool(int index);
    bool isUntouchedFirstUntitled(DocumentWindow* doc);

    QMdiArea* mdi_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* coolBar_ = nullptr;
    std::array<QWidget*, 2> handles_{};
    std::array<QWidget*, 4> splitters_{};
    std::array<Pushpad*, ToolBarGeometry::kButtons> buttons_{};
    std::array<ComPtr<PushpadControl>, ToolBarGeometry::kButtons> controls_{};
    ComPtr<IUnknown> coolBarPanel_;
    QList<QMenu*> ownMenus_;
    RecentMenus* recentMenus_ = nullptr;
    // Each open window with its QObject identity, by which it is found again as it is destroyed
    // (it is no longer a DocumentWindow then).
    struct Opened {
        DocumentWindow* window;
        QObject* identity;
    };
    QList<Opened> opened_;
    UntitledCounter untitled_;  // never reset while the program runs
    QString caption_;
    bool closing_ = false;
    QString helpFile_;
    QString openDialogFolder_;
    DocumentFactory factory_;
    std::unique_ptr<MakerDialogs> dialogs_;
    ComPtr<IDispatch> dispatch_;
};

}  // namespace zm::maker
