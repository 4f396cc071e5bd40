#pragma once
// The player's bookmark store: the root of its tree, the product's own bookmark file, the
// Netscape import as a player tree, folder lookup by index path, and the GoToBookmark event
// by which one window asks another to go to a bookmark.

#include "bookmarks/StoreBase.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cPlayBookmark final : public StoreBase<cPlayBookmark, _cPlayBookmark, _cPlayBmkFolder, IConnectionPoints> {
public:
    QString CurrentFolderKey() override { return currentFolderKey_; }
    void SetCurrentFolderKey(const QString& value) override { currentFolderKey_ = value; }
    ComPtr<_cPlayBmkFolder> CurrentFolder() override { return currentFolder_; }
    void SetCurrentFolder(_cPlayBmkFolder* value) override { currentFolder_ = ComPtr<_cPlayBmkFolder>(value); }
    HRESULT Save(const QString& bookmarkFile) override;
    HRESULT Refresh() override;
    HRESULT NetscapeBookmarks(ComPtr<ICollection>& out) override;
    HRESULT NSBmk(ComPtr<_cPlayBmkFolder>& out) override;
    HRESULT ReadFromBookmarkFile(const QString& bookmarkFile, const Variant& folderName, ComPtr<_cPlayBmkFolder>& out) override;
    ComPtr<_cPlayBmkFolder> GetAFolder(const QString& folderIndexStr) override;
    void RaiseGoToBookmark(_cPlayBmkItem* itm) override;

    HRESULT Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(const Guid& eventIid, std::uint32_t cookie) override;

    static const DispatchTable<cPlayBookmark>& dispatchTable();
    static QString typeName() { return QStringLiteral("cPlayBookmark"); }

private:
    QString currentFolderKey_;
    ComPtr<_cPlayBmkFolder> currentFolder_;
    EventSource events_{kPlayBookmarkEvents};
};

}  // namespace zm::favlist
