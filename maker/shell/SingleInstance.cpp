/*
 * Names a lock file in the runtime folder, or in the temporary folder when there is none. acquire
 * takes the lock without waiting, so it succeeds for only one holder at a time.
 */
#include "maker/shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace zm::maker {

SingleInstance::SingleInstance(const QString& name) : lock_(std::make_unique<QLockFile>(lockPath(name))) {}

QString SingleInstance::lockPath(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

bool SingleInstance::acquire()
{
    return lock_->tryLock(0);
}

}  // namespace zm::maker
