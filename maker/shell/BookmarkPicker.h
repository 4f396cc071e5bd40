#pragma once
// The bookmark picker: one tree of the browsers' importable bookmarks (favourites and the
// Netscape bookmark file), read through the bookmark library. OK with a bookmark chosen gives
// that choice; Cancel, or a folder, gives none.

#include "interfaces/Favlist.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zm::maker {

class BookmarkPicker : public QDialog {
    Q_OBJECT
public:
    // Node pictures.
    enum Picture { kBookmark = 1, kFolder = 2, kFavourites = 4, kNetscape = 5, kRoot = 6 };
    static constexpr int kPictureRole = Qt::UserRole;
    static constexpr int kKeyRole = Qt::UserRole + 1;
    static constexpr int kTagRole = Qt::UserRole + 2;

    struct Choice {
        QString title;
        QString link;
    };

    explicit BookmarkPicker(QWidget* parent = nullptr);

    // Before each showing: reads the browsers the first time only, and forgets how the last
    // showing ended.
    void prepare();
    // Reads both browsers again and rebuilds the tree. False (reported) when a store failed.
    bool RefreshList();
    // The bookmark chosen when the picker last closed with OK.
    std::optional<Choice> choice() const;

    void tvTreeView_MouseDown(QTreeWidgetItem* node);
    void tvTreeView_NodeClick(QTreeWidgetItem* node);
    void tvTreeView_DblClick();

    QTreeWidget* tvTreeView = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QTreeWidgetItem* SelectedNode() const { return selected_; }
    QTreeWidgetItem* nodeByKey(const QString& key) const { return keys_.value(key); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, int picture);
    QTreeWidgetItem* FillTreeView(_cBmkFolder* folder, const QString& text, QTreeWidgetItem* parent);
    void FillANode(QTreeWidgetItem* node, _cBmkFolder* folder, int depth);
    bool NodeKeyExists(const QString& key) const { return keys_.contains(key); }
    void setKey(QTreeWidgetItem* node, const QString& key);
    static bool isBookmark(QTreeWidgetItem* node);

    ComPtr<_cNetscapeBookmark> netscape_;
    ComPtr<_cIEBookMark> favourites_;
    QHash<QString, QTreeWidgetItem*> keys_;
    QTreeWidgetItem* selected_ = nullptr;
    bool loaded_ = false;
    bool accepted_ = false;
};

}  // namespace zm::maker
