#pragma once
// A folder of the player's bookmark tree.

#include "bookmarks/FolderBase.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cPlayBmkFolder final : public FolderBase<cPlayBmkFolder, _cPlayBmkFolder> {
public:
    bool Expanded() override { return expanded_; }
    void SetExpanded(bool value) override { expanded_ = value; }
    // A deep copy with fresh bookmarks; the copies start closed and the copy has no Parent.
    HRESULT DupFolder(ComPtr<_cPlayBmkFolder>& out) override;

    // The plain tree of a folder, for the file writer; fails as the walks do.
    static HRESULT toNode(_cPlayBmkFolder& folder, BookmarkNode& out, int depth = 0);

    static const DispatchTable<cPlayBmkFolder>& dispatchTable();
    static QString typeName() { return QStringLiteral("cPlayBmkFolder"); }

private:
    bool expanded_ = false;
};

}  // namespace zm::favlist
