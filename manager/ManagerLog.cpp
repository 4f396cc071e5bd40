#include "manager/ManagerLog.h"

namespace zm::manager {

// Warnings and worse by default: the debug lines stay silent until a rule asks for them.
Q_LOGGING_CATEGORY(managerLog, "zm.manager", QtWarningMsg)

}  // namespace zm::manager
