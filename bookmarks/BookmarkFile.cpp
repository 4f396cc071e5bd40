#include "bookmarks/BookmarkFile.h"

#include "bookmarks/MarkupText.h"
#include "platform/automation/ErrorInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zm::favlist {

HRESULT BookmarkFile::accessError(const QString& path, const QString& reason)
{
    return raise(vbError(75), QStringLiteral("Favlist"), QStringLiteral("Path/File access error: %1: %2").arg(path, reason));
}

HRESULT BookmarkFile::read(const QString& path, std::optional<QString>& text)
{
    text.reset();
    if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) return S_OK;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return accessError(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return accessError(path, file.errorString());
    text = MarkupText::decodeFile(bytes);
    return S_OK;
}

namespace {

// Writes all bytes to the descriptor and syncs them; the system's error number, or 0.
int writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        p += n;
        left -= n;
    }
    return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;  // EINVAL: a file system that cannot sync
}

}  // namespace

HRESULT BookmarkFile::save(const QString& path, const QByteArray& bytes)
{
    // Written straight to the descriptor: QSaveFile's buffer loses the system's reason on the
    // way, and a full disk must be told as such.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return accessError(path, file.errorString());
    const int error = writeAll(file.handle(), bytes);
    if (error == ENOSPC || error == EDQUOT) {
        file.cancelWriting();
        return raise(vbError(61), QStringLiteral("Favlist"), QStringLiteral("Disk full: %1").arg(path));
    }
    if (error) {
        file.cancelWriting();
        return accessError(path, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (!file.commit()) return accessError(path, file.errorString());
    return S_OK;
}

}  // namespace zm::favlist
