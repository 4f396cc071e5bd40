#pragma once
// The bookmark window's rules over the shared store, without widgets: the tree as keyed nodes,
// adding a bookmark, new folders, renaming, deleting, the drag-and-drop refusals, automatic
// scrolling and the drop itself, the folder list for new bookmarks and which buttons may act.

#include "interfaces/Favlist.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zm::player {

class BookmarkTree {
public:
    struct Node {
        QString key;
        QString text;
        bool folder = true;
        bool expanded = false;
        std::vector<Node> children;
    };
    enum class AddResult { Added, Duplicate, Inconsistent, Full };
    enum class DropEffect { None = 0, Copy = 1, Move = 2 };
    enum class ScrollStep { None, Up, Down };

    explicit BookmarkTree(_cPlayBookmark* store) : store_(store) {}

    // The whole tree: each folder's subfolders, then its bookmarks, in store order. Entries a
    // three-digit key cannot address (past 999) are not shown.
    Node build() const;
    ComPtr<_cPlayBmkFolder> folder(const QString& key) const;
    ComPtr<_cPlayBmkItem> item(const QString& key) const;

    // AddBookmark: the link passes through the file-URL rule; a duplicate (same link, file and
    // object) in the current folder is not added.
    AddResult addBookmark(const QString& zmfName, const QString& objName, const QString& description, const QString& url,
                          std::int32_t position);
    // A new folder under the folder of `targetKey` (a bookmark's folder for a bookmark key),
    // named "NewFolder<n>" for the first free n; its key, or empty when the folder is full.
    QString newFolder(const QString& targetKey, QString* name = nullptr);
    // Removes the folder (with everything in it) or bookmark the key names; false when it names none.
    bool remove(const QString& key);
    // Renaming in place: a folder's (the root's too) name or a bookmark's object name becomes the
    // edited label as typed, empty or shared with a sibling included; false when the key names none.
    bool rename(const QString& key, const QString& label);
    // Delete may act on the selection: never the root, the folder for new bookmarks or a folder above it.
    static bool deleteEnabled(const QString& selectedKey, const QString& currentFolderKey);

    // Dragging `source` onto folder `target`: refused into itself or its own subtree, into the
    // folder that already holds it, or when it would move the folder for new bookmarks.
    static bool dropRefused(const QString& source, const QString& target, const QString& currentFolderKey);
    // The effect shown while dragging: copy exactly when the drop will copy (Ctrl held).
    static DropEffect dragEffect(bool ctrl) { return ctrl ? DropEffect::Copy : DropEffect::Move; }
    // Automatic scrolling while dragging at height `y` of a view `height` pixels high: at most one
    // step every 300 ms of the system tick (`lastTick` takes `now` whenever that much has passed),
    // a row up within 15 pixels of the top, a row down within 15 pixels of the bottom.
    static ScrollStep autoScrollStep(int y, int height, std::uint32_t now, std::uint32_t& lastTick);
    // Copies or moves `source` into the folder `target`; false when refused or the target is full.
    bool drop(const QString& source, const QString& target, bool copy);

    // The folder list: the root, then every folder depth first, four blanks deeper per level;
    // `keys` receives each entry's folder key.
    QStringList folderList(QStringList* keys) const;

private:
    _cPlayBookmark* store_;
};

}  // namespace zm::player
