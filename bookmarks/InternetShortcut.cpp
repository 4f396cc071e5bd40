/*
 * Reads the address out of .url files, with the size limit checked both before and after reading.
 */
#include "bookmarks/InternetShortcut.h"

#include "platform/system/CodePage.h"
#include "platform/system/KeyStore.h"

#include <QFile>

namespace zm::favlist {

QString InternetShortcut::url(const QByteArray& bytes)
{
    const QString value = KeyStore::profileValue(CodePage::toUnicode(bytes), QStringLiteral("InternetShortcut"), QStringLiteral("URL")).value_or(QString());
    const qsizetype zero = value.indexOf(QChar(0));
    return zero < 0 ? value : value.left(zero);
}

std::optional<QString> InternetShortcut::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return std::nullopt;
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize) return std::nullopt;
    return url(bytes);
}

}  // namespace zm::favlist
