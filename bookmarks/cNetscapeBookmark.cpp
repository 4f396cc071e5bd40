/*
 * Implements the read-only Netscape store. Refresh rebuilds the URL list and then the folder tree
 * from the Netscape sources. NSBmk reads the located Netscape file under its root folder name.
 * ReadFromBookmarkFile parses any file in the Netscape dialect into cBmkFolder and cBmkItem
 * objects. The dispatch table offers the same members to late-bound callers by number and name.
 */
#include "bookmarks/cNetscapeBookmark.h"

#include "bookmarks/BookmarkSources.h"
#include "bookmarks/cBmkFolder.h"
#include "bookmarks/cBmkItem.h"

namespace zm::favlist {

// Bookmarks is replaced before the tree is read, so if NSBmk fails the new URL list stays set
// while the earlier BmkFolder is kept.
HRESULT cNetscapeBookmark::Refresh()
{
    ComPtr<ICollection> links;
    if (HRESULT r = NetscapeBookmarks(links); failed(r)) return r;
    SetBookmarks(links.get());
    ComPtr<_cBmkFolder> root;
    if (HRESULT r = NSBmk(root); failed(r)) return r;
    SetBmkFolder(root.get());
    return S_OK;
}

HRESULT cNetscapeBookmark::NetscapeBookmarks(ComPtr<ICollection>& out)
{
    return BookmarkSources::netscapeBookmarks(out);
}

HRESULT cNetscapeBookmark::NSBmk(ComPtr<_cBmkFolder>& out)
{
    return ReadFromBookmarkFile(BookmarkSources::netscapeFile(), Variant(BookmarkSources::netscapeRootName()), out);
}

HRESULT cNetscapeBookmark::ReadFromBookmarkFile(const QString& bookmarkFile, const Variant& folderName, ComPtr<_cBmkFolder>& out)
{
    ComPtr<cBmkFolder> root;
    const HRESULT r = BookmarkSources::readFolders<cBmkFolder, cBmkItem>(bookmarkFile, folderName, BookmarkFileReader::Dialect::Netscape, root);
    // out is assigned even when the read failed, so the caller gets whatever root readFolders left
    // (possibly null) together with the failing HRESULT.
    out = root;
    return r;
}

const DispatchTable<cNetscapeBookmark>& cNetscapeBookmark::dispatchTable()
{
    using T = cNetscapeBookmark;
    // Built once, on the first call. Entries that share a number (1 and 2) are the put-ref and get
    // halves of one property.
    static const DispatchTable<T> table{
        {1, "BmkFolder", InvokeKind::PropertyPutRef, VarType::Object, {}, &putBmkFolder},
        {1, "BmkFolder", InvokeKind::PropertyGet, VarType::Object, {}, &getBmkFolder},
        {2, "Bookmarks", InvokeKind::PropertyPutRef, VarType::Object, {}, &putBookmarks},
        {2, "Bookmarks", InvokeKind::PropertyGet, VarType::Object, {}, &getBookmarks},
        {3, "Refresh", InvokeKind::Method, VarType::Empty, {}, [](T& self, Args&, Variant&) { return self.Refresh(); }},
        {4, "NetscapeBookmarks", InvokeKind::Method, VarType::Object, {}, &collectionResult<&T::NetscapeBookmarks>},
        {5, "NSBmk", InvokeKind::Method, VarType::Object, {},
         [](T& self, Args&, Variant& result) {
             ComPtr<_cBmkFolder> root;
             const HRESULT r = self.NSBmk(root);
             // The folder goes into result even when NSBmk failed, next to the failing HRESULT.
             result = Variant(root);
             return r;
         }},
        {6, "ReadFromBookmarkFile", InvokeKind::Method, VarType::Object,
         {ParamSpec{VarType::String, true, false, "BookmarkFile"}, ParamSpec{VarType::Variant, true, false, "FolderName"}},
         [](T& self, Args& args, Variant& result) {
             ComPtr<_cBmkFolder> root;
             // The file name is converted to text, while the folder name is passed on as the raw
             // Variant, unconverted.
             const HRESULT r = self.ReadFromBookmarkFile(args[0].asString(), args[1], root);
             result = Variant(root);
             return r;
         }},
    };
    return table;
}

}  // namespace zm::favlist
