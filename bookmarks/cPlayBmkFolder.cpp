/*
 * Converts player folders to the plain BookmarkNode tree and copies them. toNode walks a folder's
 * items and then its subfolders, depth first, into nodes. DupFolder copies a folder by turning it
 * into such a tree and building fresh cPlayBmkFolder and cPlayBmkItem objects from it. The
 * dispatch table maps the folder's properties, its Expanded flag, DupFolder and AllItems to
 * numbered members.
 */
#include "bookmarks/cPlayBmkFolder.h"

#include "bookmarks/cPlayBmkItem.h"

namespace zm::favlist {

// The folder itself is depth 0, and depth kMaxFolderDepth is still allowed. Only nesting deeper
// than that stops the walk with tooDeep, which bounds the recursion.
HRESULT cPlayBmkFolder::toNode(_cPlayBmkFolder& folder, BookmarkNode& out, int depth)
{
    if (depth > kMaxFolderDepth) return FolderTree::tooDeep();
    // Replaces out entirely, so a reused node keeps no earlier items or folders.
    out = BookmarkNode{folder.Name(), {}, {}};
    const auto items = folder.bmkItems();
    // Collections are 1-based: indices run from 1 to count inclusive.
    for (int i = 1; i <= FolderTree::count(items.get()); ++i) {
        const auto item = FolderTree::entryAs<_cPlayBmkItem>(items.get(), i);
        // An entry that is not a player item aborts the whole conversion, leaving out holding the
        // part of the tree built so far.
        if (!item) return FolderTree::wrongEntry();
        out.items.push_back(cPlayBmkItem::toEntry(*item));
    }
    const auto subs = folder.SubFolders();
    for (int i = 1; i <= FolderTree::count(subs.get()); ++i) {
        const auto sub = FolderTree::entryAs<_cPlayBmkFolder>(subs.get(), i);
        if (!sub) return FolderTree::wrongEntry();
        // The child node is created in place before the recursion fills it. On failure the partly
        // filled child stays in out.folders.
        if (HRESULT r = toNode(*sub, out.folders.emplace_back(), depth + 1); failed(r)) return r;
    }
    return S_OK;
}

HRESULT cPlayBmkFolder::DupFolder(ComPtr<_cPlayBmkFolder>& out)
{
    // Cleared first so that a failed copy hands back null rather than the caller's earlier folder.
    out.reset();
    BookmarkNode copy;
    if (HRESULT r = toNode(*this, copy); failed(r)) return r;
    out = FolderTree::build<cPlayBmkFolder, cPlayBmkItem>(copy);
    return S_OK;
}

const DispatchTable<cPlayBmkFolder>& cPlayBmkFolder::dispatchTable()
{
    using T = cPlayBmkFolder;
    static const DispatchTable<T> table{
        {1, "Name", InvokeKind::PropertyGet, VarType::String, {}, &getName},
        {1, "Name", InvokeKind::PropertyPut, VarType::String, {}, &putName},
        {2, "SubFolders", InvokeKind::PropertyGet, VarType::Object, {}, &getSubFolders},
        {2, "SubFolders", InvokeKind::PropertyPutRef, VarType::Object, {}, &putSubFolders},
        {3, "bmkItems", InvokeKind::PropertyGet, VarType::Object, {}, &getItems},
        {3, "bmkItems", InvokeKind::PropertyPutRef, VarType::Object, {}, &putItems},
        {4, "Parent", InvokeKind::PropertyGet, VarType::Object, {}, &getParent},
        {4, "Parent", InvokeKind::PropertyPutRef, VarType::Object, {}, &putParent},
        {5, "Expanded", InvokeKind::PropertyGet, VarType::Boolean, {},
         [](T& self, Args&, Variant& result) {
             result = Variant(self.expanded_);
             return S_OK;
         }},
        {5, "Expanded", InvokeKind::PropertyPut, VarType::Boolean, {},
         [](T& self, Args& args, Variant&) {
             // A property put carries its value as the last argument.
             self.expanded_ = args.back().asBoolean();
             return S_OK;
         }},
        {6, "DupFolder", InvokeKind::Method, VarType::Object, {},
         [](T& self, Args&, Variant& result) {
             ComPtr<_cPlayBmkFolder> copy;
             const HRESULT r = self.DupFolder(copy);
             result = Variant(copy);
             return r;
         }},
        {7, "AllItems", InvokeKind::Method, VarType::Object, {}, &allItems},
    };
    return table;
}

}  // namespace zm::favlist
