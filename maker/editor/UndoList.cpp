/*
 * Maps operation codes to display names; Rename and every code outside the enum give an empty
 * string.
 */
#include "maker/editor/UndoList.h"

namespace zm::maker {

QString UndoList::GetOptrStr(std::int32_t optr)
{
    switch (optr) {
    case Delete: return QStringLiteral("Delete");
    case Relink: return QStringLiteral("Relink");
    case Move: return QStringLiteral("move");
    case ChangePosition: return QStringLiteral("Change Position");
    case Steps: return QStringLiteral("Steps");
    default: return QString();
    }
}

}  // namespace zm::maker
