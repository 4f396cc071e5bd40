/*
 * Implements the player store. Save turns the root folder into a BookmarkNode tree and writes it
 * rendered to a file. Refresh replaces the URL list and root with the Netscape import, read in the
 * player dialect. GetAFolder walks a "/"-separated path of 1-based subfolder indices down from the
 * root. GoToBookmark events reach only the sinks registered through Advise with the
 * player-bookmark event interface. The dispatch table also exposes CurrentFolder and
 * CurrentFolderKey.
 */
#include "bookmarks/cPlayBookmark.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkFileWriter.h"
#include "bookmarks/BookmarkSources.h"
#include "bookmarks/cPlayBmkFolder.h"
#include "bookmarks/cPlayBmkItem.h"

namespace zm::favlist {

HRESULT cPlayBookmark::Save(const QString& bookmarkFile)
{
    const auto root = BmkFolder();
    // With no root, Save raises object-not-set under the class name instead of writing a file.
    if (!root) return raise(VBE_OBJECT_NOT_SET, typeName());
    BookmarkNode tree;
    // A failing walk (too deep, or a wrong entry) returns before rendering, so the file is not
    // written.
    if (HRESULT r = cPlayBmkFolder::toNode(*root, tree); failed(r)) return r;
    return BookmarkFile::save(bookmarkFile, BookmarkFileWriter::render(tree));
}

// Same order as the Netscape store: if the tree read fails, the new URL list stays and the old
// root is kept.
HRESULT cPlayBookmark::Refresh()
{
    ComPtr<ICollection> links;
    if (HRESULT r = NetscapeBookmarks(links); failed(r)) return r;
    SetBookmarks(links.get());
    ComPtr<_cPlayBmkFolder> root;
    if (HRESULT r = NSBmk(root); failed(r)) return r;
    SetBmkFolder(root.get());
    return S_OK;
}

HRESULT cPlayBookmark::NetscapeBookmarks(ComPtr<ICollection>& out)
{
    return BookmarkSources::netscapeBookmarks(out);
}

HRESULT cPlayBookmark::NSBmk(ComPtr<_cPlayBmkFolder>& out)
{
    // Reads the Netscape file, but through ReadFromBookmarkFile, so it is parsed in the Player
    // dialect into player folders.
    return ReadFromBookmarkFile(BookmarkSources::netscapeFile(), Variant(BookmarkSources::netscapeRootName()), out);
}

HRESULT cPlayBookmark::ReadFromBookmarkFile(const QString& bookmarkFile, const Variant& folderName, ComPtr<_cPlayBmkFolder>& out)
{
    ComPtr<cPlayBmkFolder> root;
    const HRESULT r =
        BookmarkSources::readFolders<cPlayBmkFolder, cPlayBmkItem>(bookmarkFile, folderName, BookmarkFileReader::Dialect::Player, root);
    // out is set even on failure, so the caller may get a partial or null root together with the
    // error.
    out = root;
    return r;
}

// Example: "x/2/1/" splits into "x", "2", "1", "" and the steps are "2" then "1", giving the
// root's second subfolder and then that folder's first. A string with fewer than two "/" returns
// the root itself.
ComPtr<_cPlayBmkFolder> cPlayBookmark::GetAFolder(const QString& folderIndexStr)
{
    ComPtr<_cPlayBmkFolder> folder = BmkFolder();
    // Only the parts between two "/" are steps; text before the first and after the last is not.
    const QStringList parts = folderIndexStr.split(QLatin1Char('/'));
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        std::int16_t index = 0;
        // A step fails, and the whole lookup returns null, when the current folder is null or the
        // text is not a number that fits a 16-bit integer. The root may be null, and entryAs may
        // give null for an entry that is not a player folder.
        if (!folder || failed(Variant(parts[i]).toInteger(index))) return {};
        const auto subs = folder->SubFolders();
        // The index must lie in 1..count of the current subfolders; 0 or anything past the end
        // yields null.
        if (index < 1 || index > FolderTree::count(subs.get())) return {};
        folder = FolderTree::entryAs<_cPlayBmkFolder>(subs.get(), index);
    }
    return folder;
}

void cPlayBookmark::RaiseGoToBookmark(_cPlayBmkItem* itm)
{
    // The item is passed as the event's only argument.
    events_.raise(static_cast<_cPlayBookmark*>(this), DISPID_GoToBookmark, Args{Variant(ComPtr<_cPlayBmkItem>(itm))});
}

HRESULT cPlayBookmark::Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie)
{
    // Only the player-bookmark event interface can be advised; any other IID gets E_NOINTERFACE.
    return eventIid == kPlayBookmarkEvents ? events_.advise(sink, cookie) : E_NOINTERFACE;
}

HRESULT cPlayBookmark::Unadvise(const Guid& eventIid, std::uint32_t cookie)
{
    return eventIid == kPlayBookmarkEvents ? events_.unadvise(cookie) : E_NOINTERFACE;
}

const DispatchTable<cPlayBookmark>& cPlayBookmark::dispatchTable()
{
    using T = cPlayBookmark;
    static const DispatchTable<T> table{
        {1, "CurrentFolderKey", InvokeKind::PropertyGet, VarType::String, {}, &getString<T, &T::currentFolderKey_>},
        {1, "CurrentFolderKey", InvokeKind::PropertyPut, VarType::String, {}, &putString<T, &T::currentFolderKey_>},
        {2, "CurrentFolder", InvokeKind::PropertyGet, VarType::Object, {},
         [](T& self, Args&, Variant& result) {
             result = Variant(self.currentFolder_);
             return S_OK;
         }},
        {2, "CurrentFolder", InvokeKind::PropertyPutRef, VarType::Object, {},
         [](T& self, Args& args, Variant&) { return objectArg(args.back(), typeName(), self.currentFolder_); }},
        {3, "BmkFolder", InvokeKind::PropertyPutRef, VarType::Object, {}, &putBmkFolder},
        {3, "BmkFolder", InvokeKind::PropertyGet, VarType::Object, {}, &getBmkFolder},
        {4, "Bookmarks", InvokeKind::PropertyPutRef, VarType::Object, {}, &putBookmarks},
        {4, "Bookmarks", InvokeKind::PropertyGet, VarType::Object, {}, &getBookmarks},
        {5, "Save", InvokeKind::Method, VarType::Empty, {ParamSpec{VarType::String, true, false, "BookmarkFile"}},
         [](T& self, Args& args, Variant&) { return self.Save(args[0].asString()); }},
        {6, "Refresh", InvokeKind::Method, VarType::Empty, {}, [](T& self, Args&, Variant&) { return self.Refresh(); }},
        {7, "NetscapeBookmarks", InvokeKind::Method, VarType::Object, {}, &collectionResult<&T::NetscapeBookmarks>},
        {8, "NSBmk", InvokeKind::Method, VarType::Object, {},
         [](T& self, Args&, Variant& result) {
             ComPtr<_cPlayBmkFolder> root;
             const HRESULT r = self.NSBmk(root);
             result = Variant(root);
             return r;
         }},
        {9, "ReadFromBookmarkFile", InvokeKind::Method, VarType::Object,
         {ParamSpec{VarType::String, true, false, "BookmarkFile"}, ParamSpec{VarType::Variant, true, false, "FolderName"}},
         [](T& self, Args& args, Variant& result) {
             ComPtr<_cPlayBmkFolder> root;
             const HRESULT r = self.ReadFromBookmarkFile(args[0].asString(), args[1], root);
             result = Variant(root);
             return r;
         }},
        {10, "GetAFolder", InvokeKind::Method, VarType::Object, {ParamSpec{VarType::String, true, false, "FolderIndexStr"}},
         [](T& self, Args& args, Variant& result) {
             // A bad path is not an error: it gives an empty object with S_OK.
             result = Variant(self.GetAFolder(args[0].asString()));
             return S_OK;
         }},
        {11, "RaiseGoToBookmark", InvokeKind::Method, VarType::Empty, {ParamSpec{VarType::Object, true, false, "itm"}},
         [](T& self, Args& args, Variant&) {
             ComPtr<_cPlayBmkItem> item;
             // An argument that is not a usable object fails here, before any event is raised.
             if (HRESULT r = objectArg(args[0], typeName(), item); failed(r)) return r;
             self.RaiseGoToBookmark(item.get());
             return S_OK;
         }},
    };
    return table;
}

}  // namespace zm::favlist
