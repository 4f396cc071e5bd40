#pragma once
// A folder of imported browser bookmarks.

#include "bookmarks/FolderBase.h"
#include "interfaces/Favlist.h"

namespace zm::favlist {

class cBmkFolder final : public FolderBase<cBmkFolder, _cBmkFolder> {
public:
    static const DispatchTable<cBmkFolder>& dispatchTable();
    static QString typeName() { return QStringLiteral("cBmkFolder"); }
};

}  // namespace zm::favlist
