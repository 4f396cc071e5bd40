#pragma once
// The manager's developer log, off unless switched on (QT_LOGGING_RULES="zm.manager=true").

#include <QLoggingCategory>

namespace zm::manager {

// Opens, runs and stops.
Q_DECLARE_LOGGING_CATEGORY(managerLog)

}  // namespace zm::manager
