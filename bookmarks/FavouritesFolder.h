#pragma once
// Reads a favourites folder of Internet shortcut files into a tree: each folder's shortcuts
// first, then its subfolders, both in name order. Hidden entries and symbolic links are not
// followed, folders deeper than kMaxFolderDepth are not read, and a shortcut file that cannot
// be read is left out.

#include "bookmarks/BookmarkNode.h"

namespace zm::favlist {

class FavouritesFolder {
public:
    // The tree of `path`, named with its last part; an empty tree when the folder is missing.
    static BookmarkNode read(const QString& path);
    // The text after the path's last "/" or "\" ("" for a path ending in one). Never split at
    // ":", which is an ordinary character in names here.
    static QString lastPathPart(const QString& path);

private:
    static void readInto(BookmarkNode& folder, const QString& dirPath, int depth);
};

}  // namespace zm::favlist
