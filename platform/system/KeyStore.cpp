/*
 * Answers string lookups from an INI file that stands in for the registry, with a built-in table
 * of fallbacks for values missing there. readString reads and parses the whole file on every call.
 * It takes the first entry whose section and name match without regard to case, and only then
 * scans kDefaults, whose functions compute a value on demand. The one default finds a
 * bookmarks.html file: first in a Netscape folder in the home directory, then in Firefox profiles
 * listed in profiles.ini.
 */
#include "platform/system/KeyStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zm {
namespace {

// These names begin every section name; a value outside the enum gives an empty string.
QString rootName(KeyStore::Root root)
{
    switch (root) {
    case KeyStore::Root::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case KeyStore::Root::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case KeyStore::Root::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case KeyStore::Root::Users: return QStringLiteral("HKEY_USERS");
    }
    return {};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only one pair of enclosing quotes is removed, and only when there are at least two characters,
// so a lone '"' stays.
QString unquoted(const QString& value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2);
    return value;
}

// Firefox keeps a bookmarks.html in its profile when it is set to export one; the profiles the
// browser starts with come first.
QStringList firefoxProfileFiles(const QString& home)
{
    const QString base = home + QStringLiteral("/.mozilla/firefox");
    QFile ini(base + QStringLiteral("/profiles.ini"));
    if (!ini.open(QIODevice::ReadOnly)) return {};
    // Values by section, sections in file order.
    std::vector<std::pair<QString, QHash<QString, QString>>> sections;
    // Consecutive entries of one section form a group, so a section that reappears later starts a
    // new group instead of merging. Names are lowercased for the lookups below, and a repeated
    // name in a group keeps its last value.
    for (const auto& e : KeyStore::parseProfile(QString::fromUtf8(ini.readAll()))) {
        if (sections.empty() || sections.back().first != e.section) sections.push_back({e.section, {}});
        sections.back().second.insert(e.name.toLower(), e.value);
    }
    QStringList preferred;
    QStringList others;
    for (const auto& [name, values] : sections) {
        // Install sections name a profile folder relative to the base. A Profile section is
        // preferred when Default=1, and its path is taken as is only when IsRelative=0. For
        // example, Path=abc.default gives base/abc.default/bookmarks.html.
        if (name.startsWith(QLatin1String("Install"), Qt::CaseInsensitive) && values.contains(QStringLiteral("default"))) {
            preferred << base + QLatin1Char('/') + values.value(QStringLiteral("default"));
        } else if (name.startsWith(QLatin1String("Profile"), Qt::CaseInsensitive) && values.contains(QStringLiteral("path"))) {
            const QString path = values.value(QStringLiteral("path"));
            const QString dir = values.value(QStringLiteral("isrelative")) == QLatin1String("0") ? path : base + QLatin1Char('/') + path;
            (values.value(QStringLiteral("default")) == QLatin1String("1") ? preferred : others) << dir;
        }
    }
    QStringList files;
    for (const QString& dir : preferred + others) files << dir + QStringLiteral("/bookmarks.html");
    return files;
}

std::optional<QString> netscapeBookmarkFile()
{
    const QString home = QDir::homePath();
    // The Netscape file is tried first; the first candidate that is a regular file wins.
    const QStringList candidates = QStringList{home + QStringLiteral("/.netscape/bookmarks.html")} + firefoxProfileFiles(home);
    for (const QString& file : candidates)
        if (QFileInfo(file).isFile()) return file;
    return std::nullopt;
}

struct DefaultValue {
    KeyStore::Root root;
    const char* key;
    const char* valueName;
    std::optional<QString> (*compute)();
};

// Keys are matched without regard to case against the key and value name passed to readString.
const DefaultValue kDefaults[] = {
    {KeyStore::Root::Users, R"(.Default\Software\Netscape\Netscape Navigator\Bookmark List)", "File Location", &netscapeBookmarkFile},
};

}  // namespace

QString KeyStore::filePath()
{
    // An empty variable counts as unset.
    const QString overridden = qEnvironmentVariable("ZELMARIN_KEYSTORE");
    if (!overridden.isEmpty()) return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zelmarin/keystore.ini");
}

QString KeyStore::sectionName(Root root, const QString& key)
{
    return rootName(root) + QLatin1Char('\\') + key;
}

std::optional<QString> KeyStore::readString(Root root, const QString& key, const QString& valueName)
{
    QFile file(filePath());
    if (file.open(QIODevice::ReadOnly)) {
        // A value present in the file wins even when it is empty; a missing or unreadable file
        // just falls back to the defaults.
        if (auto v = profileValue(QString::fromUtf8(file.readAll()), sectionName(root, key), valueName)) return v;
    }
    for (const auto& d : kDefaults) {
        // The first matching default decides. If its compute returns nothing, readString returns
        // nothing without trying later defaults.
        if (d.root == root && sameName(QString::fromUtf8(d.key), key) && sameName(QString::fromUtf8(d.valueName), valueName))
            return d.compute();
    }
    return std::nullopt;
}

std::vector<KeyStore::ProfileEntry> KeyStore::parseProfile(const QString& text)
{
    // CR LF is tried first in the alternation, so that pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    std::vector<ProfileEntry> entries;
    QString section;
    for (const QString& raw : text.split(lineBreak)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // Example: "[abc]" has close 4, so mid(1, 3) gives "abc". Without ']' the section runs
            // to the end of the line. Entries before any header get an empty section.
            section = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or starting with '=' are skipped.
        if (eq <= 0) continue;
        entries.push_back({section, line.left(eq).trimmed(), unquoted(line.mid(eq + 1).trimmed())});
    }
    return entries;
}

std::optional<QString> KeyStore::profileValue(const QString& text, const QString& section, const QString& name)
{
    // Parses the whole text on each call; the first match in file order wins.
    for (const auto& e : parseProfile(text))
        if (sameName(e.section, section) && sameName(e.name, name)) return e.value;
    return std::nullopt;
}

}  // namespace zm
