#pragma once
// Reads the Netscape bookmark file, located through the key store, into an import tree and a
// URL list. Read only.

#include "bookmarks/StoreBase.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cNetscapeBookmark final : public StoreBase<cNetscapeBookmark, _cNetscapeBookmark, _cBmkFolder> {
public:
    HRESULT Refresh() override;
    HRESULT NetscapeBookmarks(ComPtr<ICollection>& out) override;
    HRESULT NSBmk(ComPtr<_cBmkFolder>& out) override;
    HRESULT ReadFromBookmarkFile(const QString& bookmarkFile, const Variant& folderName, ComPtr<_cBmkFolder>& out) override;

    static const DispatchTable<cNetscapeBookmark>& dispatchTable();
    static QString typeName() { return QStringLiteral("cNetscapeBookmark"); }
};

}  // namespace zm::favlist
