/*
 * Treats a path as brought by the network when DownloadFolder::holds accepts it, or when its
 * canonical path lies strictly under the canonical share root. An empty path, a missing file or no
 * share root answers false.
 */
#include "platform/net/NetworkFiles.h"

#include "platform/net/DownloadFolder.h"
#include "platform/system/PathModel.h"

#include <QFileInfo>

namespace zm::net {

bool NetworkFiles::holds(const QString& localPath)
{
    if (localPath.isEmpty()) return false;
    if (DownloadFolder::holds(localPath)) return true;
    const auto root = PathModel::shareRoot();
    const QString shares = root ? QFileInfo(*root).canonicalFilePath() : QString();
    const QString real = QFileInfo(localPath).canonicalFilePath();
    return !shares.isEmpty() && !real.isEmpty() && real.startsWith(shares + QLatin1Char('/'));
}

}  // namespace zm::net
