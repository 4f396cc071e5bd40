/*
 * Holds the state and dispatch handlers that the folder classes share; each class derives from it
 * with itself as Self. Each folder owns a life record that points at itself and clears it on
 * destruction. Children keep only that record through ParentLink, so a child's Parent reads null
 * once the parent is gone. The collections are made on first read, and AllItems walks the tree
 * through FolderTree.
 */
#pragma once
// What the import folder and the player folder have in common: a name, the two collections,
// the non-owning Parent and AllItems, with the dispatch handlers of those members.

#include "bookmarks/DispatchHelpers.h"
#include "bookmarks/FolderAnchor.h"
#include "bookmarks/FolderTree.h"

namespace zm::favlist {

template <class Self, class FolderI>
class FolderBase : public DispatchObject<Self, FolderI, IFolderAnchor> {
public:
    // The double cast picks the IUnknown reached through FolderI, since IFolderAnchor brings a
    // second IUnknown base; ParentLink::get queries from this pointer.
    FolderBase() : life_(std::make_shared<FolderLife>(FolderLife{static_cast<IUnknown*>(static_cast<FolderI*>(this))})) {}
    // Children may still share the record, so it is cleared rather than freed.
    ~FolderBase() override { life_->self = nullptr; }

    QString Name() override { return name_; }
    void SetName(const QString& value) override { name_ = value; }
    ComPtr<ICollection> SubFolders() override { return lazyCollection(subFolders_); }
    void SetSubFolders(ICollection* value) override { subFolders_ = ComPtr<ICollection>(value); }
    ComPtr<ICollection> bmkItems() override { return lazyCollection(items_); }
    void SetBmkItems(ICollection* value) override { items_ = ComPtr<ICollection>(value); }
    ComPtr<FolderI> Parent() override { return parent_.template get<FolderI>(); }
    HRESULT SetParent(FolderI* value) override
    {
        const HRESULT r = parent_.set(value);
        // A parent that is no folder of this library is raised with this class's name; success
        // passes through as it is.
        return failed(r) ? raise(r, Self::typeName()) : r;
    }
    HRESULT AllItems(ComPtr<ICollection>& out) override
    {
        auto all = Collection::create();
        // Reset after the collection is made, so a failed walk leaves out null instead of a
        // partial list.
        out.reset();
        if (HRESULT r = FolderTree::collectItems<FolderI>(this, all.get(), 0); failed(r)) return r;
        out = all;
        return S_OK;
    }
    std::shared_ptr<FolderLife> life() override { return life_; }

protected:
    static HRESULT getName(Self& self, Args&, Variant& result)
    {
        result = Variant(self.Name());
        return S_OK;
    }
    static HRESULT putName(Self& self, Args& args, Variant&)
    {
        self.SetName(args.back().asString());
        return S_OK;
    }
    static HRESULT getSubFolders(Self& self, Args&, Variant& result)
    {
        result = Variant(self.SubFolders());
        return S_OK;
    }
    static HRESULT putSubFolders(Self& self, Args& args, Variant&)
    {
        ComPtr<ICollection> c;
        // Nothing or Empty gives null, which clears the field; the next read then makes a fresh
        // empty collection.
        if (HRESULT r = objectArg(args.back(), Self::typeName(), c); failed(r)) return r;
        self.SetSubFolders(c.get());
        return S_OK;
    }
    static HRESULT getItems(Self& self, Args&, Variant& result)
    {
        result = Variant(self.bmkItems());
        return S_OK;
    }
    static HRESULT putItems(Self& self, Args& args, Variant&)
    {
        ComPtr<ICollection> c;
        if (HRESULT r = objectArg(args.back(), Self::typeName(), c); failed(r)) return r;
        self.SetBmkItems(c.get());
        return S_OK;
    }
    static HRESULT getParent(Self& self, Args&, Variant& result)
    {
        result = Variant(self.Parent());
        return S_OK;
    }
    static HRESULT putParent(Self& self, Args& args, Variant&)
    {
        ComPtr<FolderI> p;
        if (HRESULT r = objectArg(args.back(), Self::typeName(), p); failed(r)) return r;
        // objectArg only checks for FolderI, so a folder of another library passes it and then
        // fails here with a type mismatch.
        return self.SetParent(p.get());
    }
    static HRESULT allItems(Self& self, Args&, Variant& result)
    {
        ComPtr<ICollection> c;
        // The result is set even on failure, and then holds null.
        const HRESULT r = self.AllItems(c);
        result = Variant(c);
        return r;
    }

private:
    std::shared_ptr<FolderLife> life_;
    QString name_;
    ComPtr<ICollection> subFolders_;
    ComPtr<ICollection> items_;
    ParentLink parent_;
};

}  // namespace zm::favlist
