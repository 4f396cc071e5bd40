/*
 * Splits a millisecond count into days, hours, minutes, seconds and milliseconds by successive
 * division and remainder.
 */
#include "maker/shell/TimeText.h"

namespace zm::maker {

QString TimeString(std::int32_t ms)
{
    const std::int32_t days = ms / 86400000;
    std::int32_t r = ms % 86400000;
    const std::int32_t hours = r / 3600000;
    r %= 3600000;
    const std::int32_t minutes = r / 60000;
    r %= 60000;
    // Example: 90061001 ms gives 1 day, 1 hour, 1 minute, 1 second and 1 ms, so "1:1:1:1:1".
    return QStringLiteral("%1:%2:%3:%4:%5").arg(days).arg(hours).arg(minutes).arg(r / 1000).arg(r % 1000);
}

}  // namespace zm::maker
