#pragma once
// The two fields every bookmark store has: the root folder and the URL list, each put by
// reference; the puts take only a folder of the store's kind and a collection.

#include "bookmarks/DispatchHelpers.h"

namespace zm::favlist {

template <class Self, class StoreI, class FolderI, class... Others>
class StoreBase : public DispatchObject<Self, StoreI, Others...> {
public:
    void SetBmkFolder(FolderI* value) override { root_ = ComPtr<FolderI>(value); }
    ComPtr<FolderI> BmkFolder() override { return root_; }
    void SetBookmarks(ICollection* value) override { bookmarks_ = ComPtr<ICollection>(value); }
    ComPtr<ICollection> Bookmarks() override { return lazyCollection(bookmarks_); }

protected:
    static HRESULT putBmkFolder(Self& self, Args& args, Variant&)
    {
        ComPtr<FolderI> f;
        if (HRESULT r = objectArg(args.back(), Self::typeName(), f); failed(r)) return r;
        self.SetBmkFolder(f.get());
        return S_OK;
    }
    static HRESULT getBmkFolder(Self& self, Args&, Variant& result)
    {
        result = Variant(self.BmkFolder());
        return S_OK;
    }
    static HRESULT putBookmarks(Self& self, Args& args, Variant&)
    {
        ComPtr<ICollection> c;
        if (HRESULT r = objectArg(args.back(), Self::typeName(), c); failed(r)) return r;
        self.SetBookmarks(c.get());
        return S_OK;
    }
    static HRESULT getBookmarks(Self& self, Args&, Variant& result)
    {
        result = Variant(self.Bookmarks());
        return S_OK;
    }
    // A method whose result is a collection.
    template <HRESULT (Self::*Method)(ComPtr<ICollection>&)>
    static HRESULT collectionResult(Self& self, Args&, Variant& result)
    {
        ComPtr<ICollection> c;
        const HRESULT r = (self.*Method)(c);
        result = Variant(c);
        return r;
    }

private:
    ComPtr<FolderI> root_;
    ComPtr<ICollection> bookmarks_;
};

}  // namespace zm::favlist
