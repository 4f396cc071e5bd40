#pragma once
// The media layer's developer log, off unless switched on (QT_LOGGING_RULES="zm.position=true").

#include <QLoggingCategory>

namespace zm {

// Position puts and where they landed.
Q_DECLARE_LOGGING_CATEGORY(positionLog)

}  // namespace zm
