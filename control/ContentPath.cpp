/*
 * Pure text helpers on names, page locations and links, with no file access. Only isAbsoluteName
 * consults PathModel.
 */
#include "control/ContentPath.h"

#include "platform/system/PathModel.h"

#include <algorithm>

namespace zm::control {

QString fileExtension(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.b.TXT" gives "txt", a name ending in "." gives empty, and a dot in a folder name counts
    // too: "d.x/f" gives "x/f".
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isAbsoluteName(const QString& name)
{
    // The HTTP test is case-blind and checks only the first four letters. mid(1, 2) matches the
    // ":\" that follows a drive letter.
    return name.left(4).toUpper() == QLatin1String("HTTP") || name.mid(1, 2) == QLatin1String(":\\")
           || name.left(2) == QLatin1String("\\\\") || PathModel::classify(name) == PathModel::Kind::Local;
}

QString trimBlanks(const QString& name)
{
    const auto blank = [](QChar c) { return c == QLatin1Char(' '); };
    const auto first = std::find_if_not(name.begin(), name.end(), blank);
    // The reverse search stops at first, so an all-blank name gives an empty range and an empty
    // result.
    const auto end = std::find_if_not(name.rbegin(), std::make_reverse_iterator(first), blank).base();
    return QString(first, end - first);
}

bool isBrowserPage(const QString& containerType)
{
    return containerType == QLatin1String("IHTMLDocument") || containerType == QLatin1String("HTMLDocument");
}

QString pageBaseFolder(const QString& location, const QString& containerType)
{
    const QString prefix = location.left(4).toUpper();
    if (prefix == QLatin1String("HTTP")) {
        const int slash = location.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : location.left(slash + 1);
    }
    if (prefix != QLatin1String("FILE")) return {};
    int skip = 0;
    if (containerType == QLatin1String("IHTMLDocument")) skip = 5;
    else if (containerType == QLatin1String("HTMLDocument")) skip = 7;
    else return {};
    // A page on this system's disks has "/" where a drive path has "\".
    const int backslash = std::max(location.lastIndexOf(QLatin1Char('\\')), location.lastIndexOf(QLatin1Char('/')));
    // A separator found only inside the skipped prefix leaves no folder, so the result is empty.
    if (backslash < skip) return {};
    return location.mid(skip, backslash - skip + 1);
}

bool isNavigableLink(const QString& link)
{
    // Browsers drop blanks and control characters inside a scheme ("java\tscript:"): so do we.
    QString trimmed;
    for (QChar c : link)
        if (c.unicode() > 0x20) trimmed += c;
    const int colon = trimmed.indexOf(QLatin1Char(':'));
    // A scheme needs two letters or more before its colon; "C:" is a drive, handed on as a path.
    if (colon < 2) return true;
    const QString scheme = trimmed.left(colon).toLower();
    // Text before the colon that cannot be a scheme, such as "page?x=1:2", is handed on as a
    // relative link.
    if (!scheme.front().isLetter()) return true;
    for (QChar c : scheme)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))) return true;
    static const char* const kAllowed[] = {"http", "https", "ftp", "file", "mailto"};
    for (const char* s : kAllowed)
        if (scheme == QLatin1String(s)) return true;
    return false;
}

}  // namespace zm::control
