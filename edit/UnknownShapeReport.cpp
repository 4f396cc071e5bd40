/*
 * Shows the message box only for a shape value not yet in the reported set.
 */
#include "edit/UnknownShapeReport.h"

#include "platform/system/Prompts.h"

namespace zm::zeledit {

void UnknownShapeReport::report(std::int16_t shape)
{
    if (!reported_.insert(shape).second) return;
    msgBox(QStringLiteral("Unknown Shape."), vbOKOnly, QStringLiteral("ZelEdit"));
}

}  // namespace zm::zeledit
