#include "platform/media/MediaLog.h"

namespace zm {

// Warnings and worse by default: the debug lines stay silent until a rule asks for them.
Q_LOGGING_CATEGORY(positionLog, "zm.position", QtWarningMsg)

}  // namespace zm
