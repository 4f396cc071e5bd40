#pragma once
// Walks over trees of folder objects, bounded by kMaxFolderDepth, and builds folder objects
// from plain trees.

#include "bookmarks/BookmarkNode.h"
#include "platform/automation/Collection.h"

namespace zm::favlist {

class FolderTree {
public:
    // The failure of a walk that went deeper than kMaxFolderDepth (a folder inside itself).
    static HRESULT tooDeep();
    // The failure of an entry that is not of the kind its collection holds.
    static HRESULT wrongEntry();

    static int count(ICollection* c) { return c ? c->Count() : 0; }
    static Variant entry(ICollection* c, int position)
    {
        Variant v;
        c->Item(Variant(position), &v);
        return v;
    }
    template <class I>
    static ComPtr<I> entryAs(ICollection* c, int position)
    {
        return entry(c, position).asUnknown().template query<I>();
    }

    // Appends the folder's bookmarks, then each subfolder's, to `out`.
    template <class FolderI>
    static HRESULT collectItems(FolderI* folder, ICollection* out, int depth)
    {
        if (depth > kMaxFolderDepth) return tooDeep();
        const ComPtr<ICollection> items = folder->bmkItems();
        for (int i = 1; i <= count(items.get()); ++i) out->Add(entry(items.get(), i));
        const ComPtr<ICollection> subs = folder->SubFolders();
        for (int i = 1; i <= count(subs.get()); ++i) {
            const auto sub = entryAs<FolderI>(subs.get(), i);
            if (!sub) return wrongEntry();
            if (HRESULT r = collectItems(sub.get(), out, depth + 1); failed(r)) return r;
        }
        return S_OK;
    }

    // Folder objects for a plain tree; each subfolder's Parent is the folder above it.
    template <class Folder, class Item>
    static ComPtr<Folder> build(const BookmarkNode& node)
    {
        auto folder = make<Folder>();
        folder->SetName(node.name);
        const auto items = folder->bmkItems();
        for (const BookmarkEntry& e : node.items) items->Add(Variant(Item::fromEntry(e)));
        const auto subs = folder->SubFolders();
        for (const BookmarkNode& sub : node.folders) {
            auto child = build<Folder, Item>(sub);
            child->SetParent(folder.get());
            subs->Add(Variant(child));
        }
        return folder;
    }
};

}  // namespace zm::favlist
