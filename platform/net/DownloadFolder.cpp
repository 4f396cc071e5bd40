/*
 * Keeps a per-user download folder under the generic cache location and turns addresses into local
 * file names. makePrivate makes a folder and accepts it only as a real directory owned by the
 * running user with no group or other permission bits. path() does this for both the parent and
 * the downloads folder on every call, and processPath() nests a per-process folder inside.
 * download() joins safeName() to path() and hands the fetch to Transfer::fetchToFile. holds()
 * compares canonical paths against the folder and falls back to matching hard links by file
 * identity.
 */
#include "platform/net/DownloadFolder.h"

#include "platform/system/FileIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace zm::net {

// Any failing step yields false. lstat checks the entry itself, so a symbolic link standing in
// place of the folder fails S_ISDIR.
bool DownloadFolder::makePrivate(const QString& folder)
{
    if (!QDir().mkpath(folder)) return false;
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::chmod(native.constData(), 0700) != 0 || ::lstat(native.constData(), &st) != 0) return false;
    // Ours, a real folder, and closed to others.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString DownloadFolder::path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty()) return {};
    const QString root = base + QStringLiteral("/Zelmarin");
    const QString folder = root + QStringLiteral("/downloads");
    // The parent also goes through makePrivate, so it too is set to 0700 and must be owned by this
    // user.
    if (!makePrivate(root) || !makePrivate(folder)) return {};
    return folder;
}

QString DownloadFolder::processPath()
{
    const QString root = path();
    if (root.isEmpty()) return {};
    const QString folder = root + QStringLiteral("/process-") + QString::number(QCoreApplication::applicationPid());
    return makePrivate(folder) ? folder : QString();
}

QString DownloadFolder::pathOf(const QString& url)
{
    // Neither a fragment nor a query is part of the path, whatever they hold.
    QString rest = url.left(url.indexOf(QLatin1Char('#')));
    rest = rest.left(rest.indexOf(QLatin1Char('?')));
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme < 0) return rest;
    const qsizetype path = rest.indexOf(QLatin1Char('/'), scheme + 3);
    return path < 0 ? QString() : rest.mid(path);
}

std::optional<QString> DownloadFolder::safeName(const QString& url)
{
    const QString path = pathOf(url);
    // With no "/", lastIndexOf gives -1, so mid(0) keeps the whole path. A path ending in "/"
    // gives an empty name, which is refused.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return std::nullopt;
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) || name.contains(QChar(0))) return std::nullopt;
    return name;
}

bool DownloadFolder::holds(const QString& file)
{
    const QString folder = QFileInfo(path()).canonicalFilePath();
    const QString real = QFileInfo(file).canonicalFilePath();
    if (folder.isEmpty() || real.isEmpty()) return false;
    if (real.startsWith(folder + QLatin1Char('/'))) return true;
    // Another name of a file in the folder (a hard link) is that file.
    const auto identity = FileIdentity::of(real);
    const auto folderIdentity = FileIdentity::of(folder);
    // A file with a single link has no other name that could lie in the folder, and hard links
    // cannot span devices, so both cases skip the scan.
    if (!identity || !folderIdentity || identity->links < 2 || identity->device != folderIdentity->device) return false;
    // Walks every regular file in all subfolders, hidden ones included, but skips symbolic links.
    // Its cost grows with what the folder holds.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const auto other = FileIdentity::of(entries.next());
        if (other && other->sameFile(*identity)) return true;
    }
    return false;
}

TransferResult DownloadFolder::download(const QString& url, const TransferSettings& settings)
{
    TransferResult result;
    const auto name = safeName(url);
    const QString folder = path();
    if (!name || folder.isEmpty()) {
        result.status = TransferStatus::BadName;
        result.error = QStringLiteral("No usable file name in the address");
        return result;
    }
    const QString target = folder + QLatin1Char('/') + *name;
    result = Transfer::fetchToFile(url, target, settings);
    // This also removes a file of that name left by an earlier successful download.
    if (!result.ok()) QFile::remove(target);
    return result;
}

}  // namespace zm::net
