/*
 * Classifies content names by their leading characters and derives from them a base folder,
 * absolute links and file extensions, using plain string tests. Only localFileOf and renderName
 * reach outside, through PathModel, to find the local file.
 */
#include "manager/ContentNames.h"

#include "platform/system/PathModel.h"

#include <algorithm>

namespace zm::manager {

namespace {

bool startsWithNoCase(const QString& s, const char* prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

}  // namespace

NameKind classifyName(const QString& name)
{
    // Tested first, so a web name never falls into the other kinds. Any name beginning with those
    // four letters counts, e.g. "httpdocs\a.zmf".
    if (startsWithNoCase(name, "HTTP")) return NameKind::Web;
    if (name.startsWith(QLatin1String("\\\\"))) return NameKind::Share;
    // Characters 1 and 2 must be ":\", as in "C:\a.zmf"; the drive letter itself is not checked.
    if (name.mid(1, 2) == QLatin1String(":\\")) return NameKind::Drive;
    // A single leading slash marks a local absolute path; a name beginning with "//" is not a
    // Drive name.
    if (name.startsWith(QLatin1Char('/')) && !name.startsWith(QLatin1String("//"))) return NameKind::Drive;
    return NameKind::Other;
}

QString nameBase(const QString& name, NameKind kind)
{
    const qsizetype cut = kind == NameKind::Web ? name.lastIndexOf(QLatin1Char('/'))
                                                : std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : name.left(cut + 1);
}

QString makeLinkAbsolute(const QString& link, const QString& base)
{
    // Names with a scheme and absolute paths are kept as they are. Anything else, an empty link
    // included, gets the base in front, so an empty link yields the base itself.
    if (startsWithNoCase(link, "HTTP") || startsWithNoCase(link, "FTP:") || startsWithNoCase(link, "FILE:")) return link;
    const NameKind kind = classifyName(link);
    if (kind == NameKind::Drive || kind == NameKind::Share) return link;
    return base + link;
}

QString actionLink(int actionKind, const QString& link, const QString& base)
{
    switch (actionKind) {
    case 6:
    case 8: return link;
    case 0:
    case 7: return {};
    default: return makeLinkAbsolute(link, base);
    }
}

QString fileExtensionLower(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For example, "a.JPG" gives "jpg" and "README" gives "readme". A dot in a folder name also
    // counts: "x.d/file" gives "d/file".
    return dot < 0 ? name.toLower() : name.mid(dot + 1).toLower();
}

bool isDownloadName(const QString& name)
{
    return startsWithNoCase(name, "HTTP") || startsWithNoCase(name, "FTP:");
}

std::optional<QString> localFileOf(const QString& name)
{
    switch (classifyName(name)) {
    case NameKind::Drive:
    case NameKind::Share: return PathModel::toLocal(name);
    default: return std::nullopt;
    }
}

QString trimSpaces(const QString& name)
{
    // Only the space character is trimmed: " a b\t " gives "a b\t".
    qsizetype first = 0, last = name.size();
    while (first < last && name[first] == QLatin1Char(' ')) ++first;
    while (last > first && name[last - 1] == QLatin1Char(' ')) --last;
    return name.mid(first, last - first);
}

QString renderName(const QString& name)
{
    const NameKind kind = classifyName(name);
    if (kind != NameKind::Drive && kind != NameKind::Share) return name;
    // A drive or share name that is not found here gives an empty name, not the original.
    return localFileOf(name).value_or(QString());
}

}  // namespace zm::manager
