#include "plugin/converter/FileUrl.h"

#include "platform/system/PathModel.h"

#include <QUrl>
#include <cctype>

namespace zm::converter {

namespace {

// "C:" or "C|" at the start, alone or before a separator.
bool startsWithDrive(const QString& s)
{
    if (s.size() < 2 || s[0].unicode() >= 128 || !s[0].isLetter()) return false;
    if (s[1] != QLatin1Char(':') && s[1] != QLatin1Char('|')) return false;
    return s.size() == 2 || s[2] == QLatin1Char('/') || s[2] == QLatin1Char('\\');
}

// Percent-escapes as UTF-8 bytes; a "%" not followed by two hex digits is kept as it is.
QString decoded(const QString& s)
{
    const QByteArray in = s.toUtf8();
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && hex(in[i + 1]) && hex(in[i + 2])) {
            out += static_cast<char>(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in[i];
        }
    }
    return QString::fromUtf8(out);
}

QString withBackslashes(QString s) { return s.replace(QLatin1Char('/'), QLatin1Char('\\')); }

QString drivePath(QString s)
{
    s[1] = QLatin1Char(':');
    return withBackslashes(decoded(s));
}

// The URL's path through QUrl; a named host other than localhost is a share.
QString urlPath(const QString& value)
{
    const QUrl url(value);
    if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return url.path(QUrl::FullyDecoded);
    const QString local = url.toLocalFile();
    return local.startsWith(QLatin1String("//")) ? withBackslashes(local) : local;
}

}  // namespace

QString fileUrlToPath(const QString& value)
{
    if (!value.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return value;
    const QString rest = value.mid(5);
    if (!rest.startsWith(QLatin1String("//"))) return startsWithDrive(rest) ? drivePath(rest) : urlPath(value);
    const QString authority = rest.mid(2);
    // file:////server/share/... and file://\\server\share\...: the share with its two leading separators.
    if (authority.startsWith(QLatin1String("//")) || authority.startsWith(QLatin1String("\\\\")))
        return withBackslashes(decoded(authority));
    if (startsWithDrive(authority)) return drivePath(authority);  // file://C:/...
    if (authority.startsWith(QLatin1Char('/')) && startsWithDrive(authority.mid(1))) return drivePath(authority.mid(1));
    return urlPath(value);
}

QString linkForPlugin(const QString& link)
{
    switch (PathModel::classify(link)) {
    case PathModel::Kind::Empty:
    case PathModel::Kind::Url: return link;
    case PathModel::Kind::Local: return QString::fromLatin1(QUrl::fromLocalFile(link).toEncoded());
    default: break;
    }
    QString s = PathModel::withSlashes(link);
    if (s.mid(1, 2) == QLatin1String(":/") || s.startsWith(QLatin1String("//"))) s.prepend(QLatin1String("file://"));
    return s;
}

}  // namespace zm::converter
