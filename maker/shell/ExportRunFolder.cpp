#include "maker/shell/ExportRunFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zm::maker {

namespace {

const QString kPrefix = QStringLiteral("run-");

// An open folder (never through a symbolic link); -1 when it cannot be opened.
int openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The runs folder's lock, held while folders are swept or made and locked.
class RunsLock {
public:
    explicit RunsLock(const QString& folder) : fd_(openFolder(folder))
    {
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~RunsLock()
    {
        if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
    }
    RunsLock(const RunsLock&) = delete;
    RunsLock& operator=(const RunsLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

QStringList removeUnheld(const QString& runsFolder)
{
    QStringList removed;
    const QDir runs(runsFolder);
    for (const QString& name : runs.entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString path = runs.filePath(name);
        const int fd = openFolder(path);
        if (fd < 0) continue;
        // A living run holds its folder's lock; no run is between making and locking its folder
        // while the runs folder's lock is held here.
        const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && QDir(path).removeRecursively()) removed << name;
        ::close(fd);
    }
    return removed;
}

}  // namespace

ExportRunFolder::ExportRunFolder(const QString& runsFolder)
{
    const RunsLock runs(runsFolder);
    if (!runs.held()) {
        error_ = QStringLiteral("%1: %2").arg(runsFolder, systemError());
        return;
    }
    removeUnheld(runsFolder);
    QByteArray name = QFile::encodeName(runsFolder + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX"));
    if (!::mkdtemp(name.data())) {
        error_ = QStringLiteral("%1: %2").arg(QFile::decodeName(name), systemError());
        return;
    }
    path_ = QFile::decodeName(name);
    const int fd = openFolder(path_);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error_ = QStringLiteral("%1: %2").arg(path_, systemError());
        if (fd >= 0) ::close(fd);
        QDir(path_).removeRecursively();
        path_.clear();
        return;
    }
    lock_ = fd;
}

ExportRunFolder::~ExportRunFolder()
{
    if (lock_ < 0) return;
    QDir(path_).removeRecursively();
    ::close(lock_);
}

QStringList ExportRunFolder::removeStale(const QString& runsFolder)
{
    const RunsLock runs(runsFolder);
    return runs.held() ? removeUnheld(runsFolder) : QStringList();
}

}  // namespace zm::maker
