/*
 * Points a child at its parent's life record, or drops the record for null, without holding the
 * parent itself.
 */
#include "bookmarks/FolderAnchor.h"

namespace zm::favlist {

HRESULT ParentLink::set(IUnknown* parent)
{
    if (!parent) {
        life_.reset();
        return S_OK;
    }
    const auto anchor = ComPtr<IUnknown>(parent).query<IFolderAnchor>();
    if (!anchor) return VBE_TYPE_MISMATCH;
    life_ = anchor->life();
    return S_OK;
}

}  // namespace zm::favlist
