/*
 * Classifies file names and maps them to local paths through drive and share roots kept in one
 * static. classify tests in a fixed order: empty, share prefix, drive letter, scheme, leading
 * slash, then relative. toLocal dispatches on the result and recurses once for file: URLs. The
 * roots load from the environment on first use, and the setters also go through roots(), so their
 * values replace what the environment gave rather than being overwritten by it.
 */
#include "platform/system/PathModel.h"

#include <QDir>
#include <QHash>
#include <QUrl>

namespace zm {

namespace {

struct Roots {
    QHash<QChar, QString> drives;
    std::optional<QString> share;
    bool loaded = false;
};

Roots& roots()
{
    static Roots r;
    // Loaded once; later changes to the variables are not seen.
    if (!r.loaded) {
        r.loaded = true;
        const QString env = QString::fromLocal8Bit(qgetenv("ZELMARIN_DRIVE_ROOTS"));
        for (const QString& entry : env.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            // An entry counts only when '=' is its second character, after a letter. For example,
            // "c=/mnt/c" maps 'C' to "/mnt/c", while "cd=/x" and "=/x" are dropped. Letters are
            // stored in upper case.
            if (eq == 1 && entry[0].isLetter()) r.drives.insert(entry[0].toUpper(), entry.mid(2));
        }
        const QByteArray share = qgetenv("ZELMARIN_SHARE_ROOT");
        if (!share.isEmpty()) r.share = QString::fromLocal8Bit(share);
    }
    return r;
}

bool isDrive(const QString& n)
{
    return n.size() >= 2 && n[0].isLetter() && n[0].unicode() < 128 && n[1] == QLatin1Char(':');
}

}  // namespace

QString PathModel::scheme(const QString& name)
{
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    // A colon at index 0 or 1 gives no scheme, so "C:" and "a:b" are not URLs.
    if (colon < 2) return {};  // none, or a drive letter
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = name[i];
        const bool ok = c.unicode() < 128 && (c.isLetter() || (i > 0 && (c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.'))));
        if (!ok) return {};
    }
    return name.left(colon).toLower();
}

PathModel::Kind PathModel::classify(const QString& name)
{
    if (name.trimmed().isEmpty()) return Kind::Empty;
    // Tested before the leading-slash case, so "//host/x" is a share, not a local path; trimming
    // applies only to the empty test.
    if (name.startsWith(QLatin1String("\\\\")) || name.startsWith(QLatin1String("//"))) return Kind::Share;
    if (isDrive(name)) return Kind::Drive;
    if (!scheme(name).isEmpty()) return Kind::Url;
    if (name.startsWith(QLatin1Char('/'))) return Kind::Local;
    return Kind::Relative;
}

QString PathModel::withSlashes(const QString& name)
{
    QString s = name;
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

std::optional<QString> PathModel::toLocal(const QString& name, const QString& base)
{
    switch (classify(name)) {
    case Kind::Empty: return std::nullopt;
    case Kind::Local: return QDir::cleanPath(name);
    case Kind::Relative: {
        const QString rel = withSlashes(name);
        const QString dir = base.isEmpty() ? QDir::currentPath() : base;
        // Without a base, the process's current folder is used, and cleanPath resolves "..". For
        // example, base "/a/b" with "..\c" gives "/a/c".
        return QDir::cleanPath(QDir(dir).absoluteFilePath(rel));
    }
    case Kind::Drive: {
        const auto root = driveRoot(name[0]);
        if (!root) return std::nullopt;
        // mid(2) drops the letter and colon. For example, "C:\x\y" with root "/mnt/c" gives
        // "/mnt/c/x/y", with the doubled slash collapsed by cleanPath.
        return QDir::cleanPath(*root + QLatin1Char('/') + withSlashes(name.mid(2)));
    }
    case Kind::Share: {
        const auto root = shareRoot();
        if (!root) return std::nullopt;
        // mid(2) drops the two leading separators, so "\\srv\sh\f" under root "/shares" gives
        // "/shares/srv/sh/f".
        return QDir::cleanPath(*root + QLatin1Char('/') + withSlashes(name.mid(2)));
    }
    case Kind::Url: {
        if (scheme(name) != QLatin1String("file")) return std::nullopt;
        const QUrl url(name);
        if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
        // "localhost" is this machine; another host is a share.
        if (url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return toLocal(url.path(QUrl::FullyDecoded), base);
        // For another host, toLocalFile gives "//host/path", which the recursive call classifies
        // as a share and maps through the share root.
        return toLocal(url.toLocalFile(), base);
    }
    }
    return std::nullopt;
}

std::optional<QString> PathModel::driveRoot(QChar letter)
{
    const auto it = roots().drives.constFind(letter.toUpper());
    if (it == roots().drives.constEnd()) return std::nullopt;
    return *it;
}

std::optional<QString> PathModel::shareRoot() { return roots().share; }

void PathModel::setDriveRoot(QChar letter, const QString& root)
{
    // Letters are stored in upper case, matching driveRoot's lookup.
    if (root.isEmpty())
        roots().drives.remove(letter.toUpper());
    else
        roots().drives.insert(letter.toUpper(), root);
}

void PathModel::setShareRoot(const QString& root) { roots().share = root.isEmpty() ? std::nullopt : std::optional<QString>(root); }

}  // namespace zm
