#include "tools/zmnphost/HostLog.h"

namespace zm::nphost {

// Warnings and worse by default: the debug lines stay silent until a rule asks for them.
Q_LOGGING_CATEGORY(hostLog, "zm.nphost", QtWarningMsg)

}  // namespace zm::nphost
