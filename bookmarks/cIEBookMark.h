#pragma once
// Reads the Internet Explorer favourites folder of Internet shortcut files, located through
// the key store, into an import tree. Read only.

#include "bookmarks/StoreBase.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cIEBookMark final : public StoreBase<cIEBookMark, _cIEBookMark, _cBmkFolder> {
public:
    HRESULT Save() override { return S_OK; }
    HRESULT Refresh() override;
    HRESULT IEBmk(ComPtr<_cBmkFolder>& out) override;
    HRESULT IEBmk_Folder(const QString& path, ComPtr<_cBmkFolder>& out) override;

    static const DispatchTable<cIEBookMark>& dispatchTable();
    static QString typeName() { return QStringLiteral("cIEBookMark"); }
};

}  // namespace zm::favlist
