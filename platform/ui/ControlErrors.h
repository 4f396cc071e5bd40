#pragma once
// The run-time errors the controls raise, with the texts callers know them by.

#include "platform/automation/Types.h"

#include <QString>

namespace zm::controls {

// 380 invalid property value, 381 invalid property array index, 382 and 393 puts at the wrong
// time, and the standard errors of the object model.
QString controlErrorText(HRESULT number);
// Records the error for the caller and returns its number.
HRESULT raiseControlError(HRESULT number, const QString& source);

}  // namespace zm::controls
