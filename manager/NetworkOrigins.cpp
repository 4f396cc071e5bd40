#include "manager/NetworkOrigins.h"

#include "manager/ContentNames.h"
#include "platform/net/NetworkFiles.h"
#include "platform/system/PathModel.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zm::manager {

namespace {

// The paths a local file is known by: its absolute path as given and its real path.
QStringList pathsOf(const QString& local)
{
    if (local.isEmpty()) return {};
    const QFileInfo info(local);
    QStringList paths{QDir::cleanPath(info.absoluteFilePath())};
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty() && real != paths.front()) paths << real;
    return paths;
}

}  // namespace

void NetworkOrigins::linkedFromNetwork(const QString& link)
{
    // Web and share names are network content by themselves; a local name is remembered.
    std::optional<QString> local;
    if (classifyName(link) == NameKind::Drive)
        local = localFileOf(link);
    else if (PathModel::scheme(link) == QLatin1String("file"))
        local = PathModel::toLocal(link);
    if (local) remember(*local);
}

void NetworkOrigins::remember(const QString& local)
{
    for (const QString& path : pathsOf(local)) paths_.insert(path);
    const auto identity = FileIdentity::of(local);
    if (identity && std::none_of(files_.begin(), files_.end(), [&](const FileIdentity& f) { return f.sameFile(*identity); }))
        files_.push_back(*identity);
}

bool NetworkOrigins::counts(const QString& local) const
{
    if (local.isEmpty()) return false;
    if (net::NetworkFiles::holds(local)) return true;
    const QStringList paths = pathsOf(local);
    if (std::any_of(paths.begin(), paths.end(), [&](const QString& p) { return paths_.contains(p); })) return true;
    const auto identity = FileIdentity::of(local);
    return identity && std::any_of(files_.begin(), files_.end(), [&](const FileIdentity& f) { return f.sameFile(*identity); });
}

}  // namespace zm::manager
