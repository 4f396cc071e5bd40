/*
 * Gives each control error number its text and raises it with that text; four numbers have texts
 * of their own, and every other number takes the standard description.
 */
#include "platform/ui/ControlErrors.h"

#include "platform/automation/ErrorInfo.h"

namespace zm::controls {

QString controlErrorText(HRESULT number)
{
    // Switching on the unsigned value compares the number's bit pattern with the hexadecimal case
    // labels.
    switch (static_cast<std::uint32_t>(number)) {
    case 0x800A017C: return QStringLiteral("Invalid property value");
    case 0x800A017D: return QStringLiteral("Invalid property array index");
    case 0x800A017E: return QStringLiteral("Set not supported at runtime");
    case 0x800A0189: return QStringLiteral("Get not supported at runtime");
    default: return standardDescription(number);
    }
}

HRESULT raiseControlError(HRESULT number, const QString& source) { return raise(number, source, controlErrorText(number)); }

}  // namespace zm::controls
