/*
 * Resolves positional keys against the store. childKey appends a kind letter and a zero-padded
 * position. folderOfKey walks a key four characters at a time from the root folder down through
 * each level's SubFolders. itemOfKey looks the final group up in the holding folder's bookmarks.
 * Store collections are 1-based, and each lookup yields null instead of failing when a position
 * falls outside its collection.
 */
#include "player/shell/BookmarkKeys.h"

namespace zm::player {

namespace {

// The group's three digits; 0 when they are not digits.
int groupIndex(const QString& group)
{
    // For "F012" the digits "012" give 12; a group of any other length gives 0, which entry
    // rejects as a position.
    bool ok = false;
    const int i = group.mid(1, 3).toInt(&ok);
    return ok && group.size() == 4 ? i : 0;
}

template <class T>
ComPtr<T> entry(ICollection* collection, int index)
{
    if (!collection || index < 1 || index > collection->Count()) return {};
    Variant v;
    if (failed(collection->Item(Variant(std::int32_t(index)), &v))) return {};
    return v.asObject().query<T>();
}

}  // namespace

bool BookmarkKeys::isFolderKey(const QString& key) { return key == QLatin1String("Root") || (key.size() >= 4 && key.at(key.size() - 4) == QLatin1Char('F')); }

bool BookmarkKeys::isBookmarkKey(const QString& key) { return key.size() >= 4 && key.at(key.size() - 4) == QLatin1Char('I'); }

std::optional<QString> BookmarkKeys::childKey(const QString& parentKey, QChar kind, int position)
{
    if (position < 1 || position > kMaxPosition) return std::nullopt;
    return parentKey + kind + QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0'));
}

ComPtr<_cPlayBmkFolder> BookmarkKeys::folderOfKey(_cPlayBmkFolder* root, const QString& key)
{
    if (!root || !key.startsWith(QLatin1String("Root")) || (key.size() - 4) % 4 != 0) return {};
    ComPtr<_cPlayBmkFolder> folder(root);
    // For "RootF002I005" the loop opens subfolder 2 of the root, then meets "I005" as the last
    // group and returns that subfolder; an "I" group before the end makes the key malformed.
    for (int at = 4; at < key.size(); at += 4) {
        const QString group = key.mid(at, 4);
        if (group.at(0) == QLatin1Char('I')) return at + 4 == key.size() ? folder : ComPtr<_cPlayBmkFolder>();
        folder = entry<_cPlayBmkFolder>(folder->SubFolders().get(), groupIndex(group));
        if (!folder) return {};
    }
    return folder;
}

ComPtr<_cPlayBmkItem> BookmarkKeys::itemOfKey(_cPlayBmkFolder* root, const QString& key)
{
    if (!isBookmarkKey(key)) return {};
    const ComPtr<_cPlayBmkFolder> folder = folderOfKey(root, key);
    return folder ? entry<_cPlayBmkItem>(folder->bmkItems().get(), groupIndex(key.right(4))) : ComPtr<_cPlayBmkItem>();
}

}  // namespace zm::player
