#include "manager/NetworkOrigins.h"

#include "manager/ContentNames.h"
#include "platform/net/DownloadFolder.h"

#include <QDir>
#include <QFileInfo>

namespace zm::manager {

QStringList NetworkOrigins::keysOf(const QString& local)
{
    if (local.isEmpty()) return {};
    const QFileInfo info(local);
    QStringList keys{QDir::cleanPath(info.absoluteFilePath())};
    const QString real = info.canonicalFilePath();
    if (!real.isEmpty() && real != keys.front()) keys << real;
    return keys;
}

void NetworkOrigins::linkedFromNetwork(const QString& link)
{
    // Web and share names are network content by themselves; a local name is remembered.
    if (classifyName(link) == NameKind::Drive) remember(localFileOf(link).value_or(QString()));
}

void NetworkOrigins::remember(const QString& local)
{
    for (const QString& key : keysOf(local)) files_.insert(key);
}

bool NetworkOrigins::counts(const QString& local) const
{
    if (local.isEmpty()) return false;
    if (net::DownloadFolder::holds(local)) return true;
    for (const QString& key : keysOf(local))
        if (files_.contains(key)) return true;
    return false;
}

}  // namespace zm::manager
