#pragma once
// Error raising of the library: an application error number plus the object-error base, with
// the text of the library's string resource of that number.

#include "platform/automation/Types.h"

#include <QString>

namespace zmdata {

// The library carries no string resources, so this is always the unknown-error text.
QString lookUpErrorText(int number);
// Records the error for the thread and returns its result code (number + object-error base).
zm::HRESULT raiseAppError(int number, const QString& source);

}  // namespace zmdata
