#pragma once
// Where the bookmarks come from: bookmark files on disk and the browsers' stores, located
// through the read-only key store.

#include "bookmarks/BookmarkFileReader.h"
#include "bookmarks/FolderTree.h"
#include "platform/automation/Variant.h"

namespace zm::favlist {

class BookmarkSources {
public:
    // The Netscape bookmark file's path; "" when none is configured.
    static QString netscapeFile();
    // The favourites folder's path; "" when none is configured.
    static QString favouritesFolder();

    // The tree of a bookmark file, the root named with `folderName` as text; an empty root when
    // the file is missing or opens no list. Fails on a read error or a name that is no text.
    static HRESULT readTree(const QString& file, const Variant& folderName, BookmarkFileReader::Dialect dialect, BookmarkNode& out);
    // The tree of a bookmark file as folder objects of one kind.
    template <class Folder, class Item>
    static HRESULT readFolders(const QString& file, const Variant& folderName, BookmarkFileReader::Dialect dialect, ComPtr<Folder>& out)
    {
        out.reset();
        BookmarkNode tree;
        if (HRESULT r = readTree(file, folderName, dialect, tree); failed(r)) return r;
        out = FolderTree::build<Folder, Item>(tree);
        return S_OK;
    }
    // The Netscape file's addresses as a collection; nothing when there is no file or no link.
    static HRESULT netscapeBookmarks(ComPtr<ICollection>& out);
    // The root name of the Netscape import.
    static QString netscapeRootName() { return QStringLiteral("NetScape Bookmarks"); }
};

}  // namespace zm::favlist
