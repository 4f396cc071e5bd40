#include "bookmarks/BookmarkFile.h"

#include "bookmarks/MarkupText.h"
#include "platform/automation/ErrorInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

HRESULT BookmarkFile::save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return accessError(path, file.errorString());
    return S_OK;
}

}  // namespace zm::favlist
