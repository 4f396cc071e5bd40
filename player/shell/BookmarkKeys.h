#pragma once
// The bookmark tree's keys: "Root", then per level "F" or "I" and the 1-based position among the
// folder's subfolders or bookmarks in three digits. Positional: they shift after a removal or move.

#include "interfaces/Favlist.h"

#include <QString>
#include <optional>

namespace zm::player {

class BookmarkKeys {
public:
    static constexpr int kMaxPosition = 999;

    static bool isFolderKey(const QString& key);
    static bool isBookmarkKey(const QString& key);
    // The key of child `position` ('F' a folder, 'I' a bookmark) under `parentKey`; nothing when
    // the position would need a fourth digit.
    static std::optional<QString> childKey(const QString& parentKey, QChar kind, int position);
    // The folder a key names; for a bookmark key the folder holding it; null when an index on
    // the way is out of range or the key is malformed.
    static ComPtr<_cPlayBmkFolder> folderOfKey(_cPlayBmkFolder* root, const QString& key);
    // The bookmark a bookmark key names, or null.
    static ComPtr<_cPlayBmkItem> itemOfKey(_cPlayBmkFolder* root, const QString& key);
};

}  // namespace zm::player
