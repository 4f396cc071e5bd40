/*
 * Turns a command-line name into a page URL, resolves each name a page uses against that page, and
 * reads pages and embedded files into FetchedFile values. Whether the page is a web page decides
 * which kinds of name resolve() admits, so a network page never reaches local files. file: URLs
 * are read straight from disk, with a share's name mapped through PathModel first. Other URLs are
 * downloaded by the net layer and then read back from the local copy. Failures travel in
 * FetchedFile::error, never as exceptions.
 */
#include "tools/zmnphost/PageSource.h"

#include "platform/net/DownloadFolder.h"
#include "platform/net/NetworkFiles.h"
#include "platform/net/Transfer.h"
#include "platform/system/PathModel.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace zm::nphost {

namespace {

bool isWebScheme(const QString& scheme) { return scheme == QLatin1String("http") || scheme == QLatin1String("https"); }

// A file URL's name on this system: a share's (file://server/share/..., file:////server/...) as
// the path model maps shares, or "" where no share root is configured.
QString localNameOf(const QUrl& url)
{
    const QString name = url.toLocalFile();
    // Only a name starting with "//" is a share's; any other local name is returned unchanged.
    if (!name.startsWith(QLatin1String("//"))) return name;
    return PathModel::toLocal(name).value_or(QString());
}

bool isShareUrl(const QUrl& url) { return url.isLocalFile() && url.toLocalFile().startsWith(QLatin1String("//")); }

FetchedFile readLocal(const QString& path)
{
    FetchedFile file;
    file.localPath = path;
    QFile f(path);
    // A directory or other non-file fails here, before open, with the same message as an
    // unreadable file.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        file.error = QStringLiteral("cannot read %1").arg(path);
        return file;
    }
    file.bytes = f.readAll();
    // readAll may stop short on a read error, so the bytes already read stay but ok() turns false.
    if (f.error() != QFileDevice::NoError) file.error = QStringLiteral("cannot read %1").arg(path);
    return file;
}

// A file URL read as this system holds it.
FetchedFile readLocalUrl(const QUrl& url)
{
    const QString name = localNameOf(url);
    // An unmapped share gives an empty name, which fails here without touching the disk.
    return name.isEmpty() ? FetchedFile{{}, {}, QStringLiteral("cannot read %1").arg(url.toString())} : readLocal(name);
}

FetchedFile fromTransfer(const net::TransferResult& result, const QUrl& url)
{
    if (!result.ok()) {
        FetchedFile failed;
        failed.error = QStringLiteral("cannot download %1: %2").arg(url.toString(), result.error);
        return failed;
    }
    // Bytes and localPath both come from the downloaded copy on disk.
    return readLocal(result.localPath);
}

}  // namespace

std::optional<QUrl> PageSource::pageUrl(const QString& argument)
{
    switch (PathModel::classify(argument)) {
    case PathModel::Kind::Empty: return std::nullopt;
    case PathModel::Kind::Url: {
        const QUrl url(argument);
        const QString scheme = url.scheme().toLower();
        // Only valid file:, http: and https: URLs are taken; ftp: and any other scheme give
        // nothing.
        if (!url.isValid() || !(scheme == QLatin1String("file") || isWebScheme(scheme))) return std::nullopt;
        return url;
    }
    case PathModel::Kind::Share:
        // Kept a share's URL, so the files it embeds are reached as the share's too.
        return QUrl::fromLocalFile(PathModel::withSlashes(argument));
    default:
        // A relative path becomes absolute against the current working directory.
        if (const auto local = PathModel::toLocal(argument)) return QUrl::fromLocalFile(QFileInfo(*local).absoluteFilePath());
        return std::nullopt;
    }
}

bool PageSource::isWebPage(const QUrl& page) { return page.scheme().toLower() != QLatin1String("file"); }

bool PageSource::fromNetwork(const QUrl& page, const FetchedFile& file)
{
    // Besides web and share pages, a local file counts as network content when NetworkFiles holds
    // its path.
    return isWebPage(page) || isShareUrl(page) || net::NetworkFiles::holds(file.localPath);
}

std::optional<QUrl> PageSource::resolve(const QUrl& page, const QString& reference, Use use)
{
    const QString name = reference.trimmed();
    const bool web = isWebPage(page);
    QUrl url;
    switch (PathModel::classify(name)) {
    case PathModel::Kind::Empty: return std::nullopt;
    case PathModel::Kind::Drive: {
        // A web page may never name a drive path.
        if (web) return std::nullopt;
        const auto local = PathModel::toLocal(name);
        if (!local) return std::nullopt;
        url = QUrl::fromLocalFile(*local);
        break;
    }
    case PathModel::Kind::Share:
        // A share's URL: the plug-in's viewer reads it as the share's.
        if (web || !PathModel::toLocal(name)) return std::nullopt;
        url = QUrl::fromLocalFile(PathModel::withSlashes(name));
        break;
    case PathModel::Kind::Url: url = QUrl(name); break;
    default: url = page.resolved(QUrl(PathModel::withSlashes(name))); break;
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()) return std::nullopt;
    const bool allowed = isWebScheme(scheme) || (scheme == QLatin1String("ftp") && (!web || use == Use::Link))
                         || (scheme == QLatin1String("file") && !web);
    return allowed ? std::optional<QUrl>(url) : std::nullopt;
}

FetchedFile PageSource::fetchPage(const QUrl& page)
{
    if (page.isLocalFile()) return readLocalUrl(page);
    const QString folder = net::DownloadFolder::processPath();
    if (folder.isEmpty()) return FetchedFile{{}, {}, QStringLiteral("no private download folder")};
    // The temporary file only reserves a unique name in this process's folder; it is closed so the
    // transfer can write to that path.
    QTemporaryFile target(folder + QStringLiteral("/page-XXXXXX.htm"));
    if (!target.open()) return FetchedFile{{}, {}, QStringLiteral("cannot make a file in %1").arg(folder)};
    const QString path = target.fileName();
    target.close();
    FetchedFile file = fromTransfer(net::Transfer::fetchToFile(page.toString(QUrl::FullyEncoded), path, net::TransferSettings::fromStore()), page);
    // QTemporaryFile removes its file when `target` leaves scope here, so the bytes are read first
    // and the path is dropped.
    file.localPath.clear();  // the temporary copy goes with `target`
    return file;
}

FetchedFile PageSource::fetchEmbedded(const QUrl& url)
{
    if (url.isLocalFile()) return readLocalUrl(url);
    // Unlike a page, the downloaded file stays, so localPath is kept.
    return fromTransfer(net::DownloadFolder::download(url.toString(QUrl::FullyEncoded)), url);
}

QString PageSource::extension(const QUrl& url)
{
    const QString name = url.path().section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

}  // namespace zm::nphost
