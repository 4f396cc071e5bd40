/*
 * Splits and shortens path strings by plain text search, taking the later of the last backslash or
 * slash (and, for file names, the last colon) as the separator.
 */
#include "platform/system/PathText.h"

#include <cmath>

namespace zm {

namespace {

qsizetype lastSeparator(const QString& path, bool colonCounts)
{
    qsizetype at = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    if (colonCounts) at = std::max(at, path.lastIndexOf(QLatin1Char(':')));
    return at;
}

}  // namespace

QString FileNameOfPath(const QString& path)
{
    return path.mid(lastSeparator(path, true) + 1);
}

QString DirOfPath(const QString& path)
{
    const qsizetype at = lastSeparator(path, false);
    return at < 0 ? path : path.left(at + 1);
}

QString ShortenPath(const QString& text, int maxLength)
{
    if (text.size() <= maxLength) return text;
    // Example: maxLength 20 gives 7.5, which rounds to 8 in the default rounding mode, giving 8 +
    // 5 + 8 characters. When maxLength is below 5, n is 0 and only " ... " remains.
    const int n = std::max(0, int(std::nearbyint((maxLength - 5) / 2.0)));
    return text.left(n) + QStringLiteral(" ... ") + text.right(n);
}

}  // namespace zm
