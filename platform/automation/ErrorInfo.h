#pragma once
// Failures carry a number, a source and a description. Members return the number; the source
// and text wait in a per-thread slot until a caller turns them into an AutomationError.

#include "platform/automation/Types.h"

#include <QString>
#include <exception>
#include <functional>

namespace zm {

struct ErrorInfo {
    HRESULT number = S_OK;
    QString source;
    QString description;
};

// Records the failure for this thread and returns its number, so members can `return raise(...)`.
HRESULT raise(HRESULT number, const QString& source, const QString& description = {});
// Takes the recorded failure (clearing the slot); when none matches `number`, the standard one.
ErrorInfo takeErrorInfo(HRESULT number);
void clearErrorInfo();

class AutomationError : public std::exception {
public:
    AutomationError(HRESULT number, QString source, QString description);
    explicit AutomationError(const ErrorInfo& info);
    // Builds the error of a failed call from the thread's slot.
    static AutomationError fromResult(HRESULT number);

    HRESULT number() const { return info_.number; }
    const QString& source() const { return info_.source; }
    const QString& description() const { return info_.description; }
    const ErrorInfo& info() const { return info_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    ErrorInfo info_;
    QByteArray what_;
};

// Throws AutomationError when `result` is a failure.
void check(HRESULT result);

}  // namespace zm
