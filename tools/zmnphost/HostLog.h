#pragma once
// The page host's developer log, off unless switched on (QT_LOGGING_RULES="zm.nphost=true").

#include <QLoggingCategory>

namespace zm::nphost {

// Each instance's start and the page's paint after it.
Q_DECLARE_LOGGING_CATEGORY(hostLog)

}  // namespace zm::nphost
