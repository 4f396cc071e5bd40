/*
 * Keeps one failure record per thread. raise fills it and returns the number, takeErrorInfo reads
 * it and clears it, and AutomationError and check turn a failed result into an exception that
 * carries it.
 */
#include "platform/automation/ErrorInfo.h"

namespace zm {

namespace {
thread_local ErrorInfo slot;
thread_local bool slotSet = false;
}  // namespace

HRESULT raise(HRESULT number, const QString& source, const QString& description)
{
    // An empty description is replaced by the standard text for the number.
    slot = ErrorInfo{number, source, description.isEmpty() ? standardDescription(number) : description};
    slotSet = true;
    return number;
}

ErrorInfo takeErrorInfo(HRESULT number)
{
    ErrorInfo info;
    // The recorded failure is used only when its number matches the one asked for. Otherwise the
    // standard text is given, and the slot is cleared in both cases.
    if (slotSet && slot.number == number) {
        info = slot;
    } else {
        info.number = number;
        info.description = standardDescription(number);
    }
    clearErrorInfo();
    return info;
}

void clearErrorInfo()
{
    slot = ErrorInfo{};
    slotSet = false;
}

AutomationError::AutomationError(HRESULT number, QString source, QString description)
    : AutomationError(ErrorInfo{number, std::move(source), std::move(description)})
{
}

AutomationError::AutomationError(const ErrorInfo& info) : info_(info)
{
    // Example: number 1 with source "S" and description "D" gives "0x00000001 S: D".
    what_ = QStringLiteral("0x%1 %2: %3")
                .arg(static_cast<std::uint32_t>(info_.number), 8, 16, QLatin1Char('0'))
                .arg(info_.source, info_.description)
                .toUtf8();
}

AutomationError AutomationError::fromResult(HRESULT number) { return AutomationError(takeErrorInfo(number)); }

void check(HRESULT result)
{
    if (failed(result)) throw AutomationError::fromResult(result);
}

}  // namespace zm
