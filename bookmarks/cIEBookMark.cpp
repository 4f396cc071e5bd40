/*
 * Implements the Internet Explorer store. The favourites folder's path comes from the key store,
 * FavouritesFolder reads that folder into a plain tree, and FolderTree::build turns the tree into
 * folder objects. Refresh stores the result as the store's root folder.
 */
#include "bookmarks/cIEBookMark.h"

#include "bookmarks/BookmarkSources.h"
#include "bookmarks/FavouritesFolder.h"
#include "bookmarks/cBmkFolder.h"
#include "bookmarks/cBmkItem.h"

namespace zm::favlist {

HRESULT cIEBookMark::Refresh()
{
    ComPtr<_cBmkFolder> root;
    if (HRESULT r = IEBmk(root); failed(r)) return r;
    // With no configured folder the root is null, so this clears the root folder.
    SetBmkFolder(root.get());
    return S_OK;
}

HRESULT cIEBookMark::IEBmk(ComPtr<_cBmkFolder>& out)
{
    out.reset();
    const QString path = BookmarkSources::favouritesFolder();
    // A missing path is not an error: the result stays null.
    if (path.isEmpty()) return S_OK;
    if (HRESULT r = IEBmk_Folder(path, out); failed(r)) return r;
    // Renames the root, which IEBmk_Folder named after the path's last part.
    out->SetName(QStringLiteral("Internet Explorer Bookmarks"));
    return S_OK;
}

HRESULT cIEBookMark::IEBmk_Folder(const QString& path, ComPtr<_cBmkFolder>& out)
{
    // Always succeeds; a missing folder gives an empty root folder.
    out = FolderTree::build<cBmkFolder, cBmkItem>(FavouritesFolder::read(path));
    return S_OK;
}

const DispatchTable<cIEBookMark>& cIEBookMark::dispatchTable()
{
    using T = cIEBookMark;
    static const DispatchTable<T> table{
        {1, "BmkFolder", InvokeKind::PropertyPutRef, VarType::Object, {}, &putBmkFolder},
        {1, "BmkFolder", InvokeKind::PropertyGet, VarType::Object, {}, &getBmkFolder},
        {2, "Bookmarks", InvokeKind::PropertyPutRef, VarType::Object, {}, &putBookmarks},
        {2, "Bookmarks", InvokeKind::PropertyGet, VarType::Object, {}, &getBookmarks},
        {3, "Save", InvokeKind::Method, VarType::Empty, {}, [](T& self, Args&, Variant&) { return self.Save(); }},
        {4, "Refresh", InvokeKind::Method, VarType::Empty, {}, [](T& self, Args&, Variant&) { return self.Refresh(); }},
        {5, "IEBmk", InvokeKind::Method, VarType::Object, {},
         [](T& self, Args&, Variant& result) {
             ComPtr<_cBmkFolder> root;
             // The result is filled even when the call fails.
             const HRESULT r = self.IEBmk(root);
             result = Variant(root);
             return r;
         }},
        {6, "IEBmk_Folder", InvokeKind::Method, VarType::Object, {ParamSpec{VarType::String, true, false, "strPath"}},
         [](T& self, Args& args, Variant& result) {
             ComPtr<_cBmkFolder> root;
             // The one string argument is the folder path.
             const HRESULT r = self.IEBmk_Folder(args[0].asString(), root);
             result = Variant(root);
             return r;
         }},
    };
    return table;
}

}  // namespace zm::favlist
