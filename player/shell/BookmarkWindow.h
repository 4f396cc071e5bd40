#pragma once
// The bookmark window "Zelmarin Bookmarks": the shared store's tree with its keys, the folder list
// for new bookmarks, the seven buttons, the description and link of the selected bookmark, the
// "All Bookmarks" button, drag and drop inside the tree, and the Cancel that restores the tree of
// the moment the window was prepared.

#include "player/shell/BookmarkTree.h"
#include "platform/system/BrowserHandoff.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zm::player {

class BookmarkTreeView;
class FolderList;
class LinkPanel;

class BookmarkWindow : public QWidget {
    Q_OBJECT
public:
    BookmarkWindow(_cPlayBookmark* store, QString bookmarkFile, QWidget* parent = nullptr);

    // True when added; messages for an inconsistent current folder or a full folder.
    bool addBookmark(const QString& zmfName, const QString& objName, const QString& description, const QString& url, std::int32_t position);
    void beforeShow();
    void refreshAll();
    void refreshList();
    bool changed() const { return changed_; }
    std::function<void()> closed;  // after every close: the main window keeps the window's place
    QString storeKey() const;

    // The buttons' handlers (public for the tree's keys, menus and tests).
    void ok();
    void cancel();
    void deleteSelected();
    void newFolder();
    void renameSelected();
    void refreshButton();
    void openUrl();
    void selectKey(const QString& key);
    QString selectedKey() const;
    // The tree's pop-up menu (for the selected node) and the link's menu, through the pop-up service.
    void treePopup(const QPoint& globalPos);
    void urlPopup(const QPoint& globalPos);
    void addToThisFolder();
    void openInNewBrowser();
    // A drop of `source` onto the folder node `target` (from the tree or a test).
    bool dropOn(const QString& source, const QString& target, bool copy);
    // The automatic scroll step of a drag over the tree at a point of its viewport, at the tick
    // count `tick` (ms).
    void dragOverScroll(const QPoint& viewportPos, std::uint32_t tick);

    QTreeWidget* tree() const;
    FolderList* folderList() const { return folders_; }
    QCheckBox* alsoLoad() const { return check2_; }
    QPushButton* button(const QString& caption) const;
    QString linkShown() const;
    LinkPanel* linkPanel() const { return linkPanel_; }
    QString descriptionShown() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void saveExpansionState();
    void reselect(const QString& key);
    void refreshFolderList();
    void updateButtons();
    void nodeClicked();
    void goToSelectedBookmark();
    void folderChosen(int index);
    void labelEdited(QTreeWidgetItem* item);
    void allBookmarks();

    _cPlayBookmark* store_;
    BookmarkTree model_;
    QString bookmarkFile_;
    BrowserHandoff handoff_;
    ComPtr<_cPlayBmkFolder> backup_;
    QString savedFolderKey_;
    QStringList folderKeys_;
    bool filling_ = false;
    bool changed_ = false;
    bool closingByProgram_ = false;

    BookmarkTreeView* tree_ = nullptr;
    FolderList* folders_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* link_ = nullptr;
    LinkPanel* linkPanel_ = nullptr;  // panel 1, a button while a link is shown
    QList<QPushButton*> buttons_;
};

}  // namespace zm::player
