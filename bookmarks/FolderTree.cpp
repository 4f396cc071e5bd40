/*
 * Builds the two failures that FolderTree's walks return, both raised under the name Favlist.
 */
#include "bookmarks/FolderTree.h"

namespace zm::favlist {

HRESULT FolderTree::tooDeep()
{
    return raise(vbError(28), QStringLiteral("Favlist"), QStringLiteral("Out of stack space"));
}

HRESULT FolderTree::wrongEntry()
{
    return raise(VBE_TYPE_MISMATCH, QStringLiteral("Favlist"));
}

}  // namespace zm::favlist
