/*
 * Reads and writes string values in an INI file through QSettings, matching section and key names
 * without regard to case. path() picks the file. Each read or write opens a new QSettings on that
 * file. actualName maps a wanted name onto the spelling already stored, so a name in different
 * case reuses the existing entry instead of adding a second one. leadingNumber parses the numeric
 * start of a stored string using C-locale rules.
 */
#include "platform/system/ProfileStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace zm {

namespace {

// QSettings keys are case-sensitive here; profile names are not.
QString actualName(const QStringList& names, const QString& wanted)
{
    // Returns the first stored name that matches when case is ignored; if two names differ only in
    // case, the one listed first wins.
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    // With no match, the wanted spelling is kept as given, so a write creates the entry in that
    // case.
    return wanted;
}

}  // namespace

QString ProfileStrings::path()
{
    // A non-empty environment value replaces the default location; an empty one is ignored.
    const QString overridden = qEnvironmentVariable("ZELMARIN_WIN_INI");
    if (!overridden.isEmpty()) return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zelmarin/win.ini");
}

QString ProfileStrings::read(const QString& section, const QString& key, const QString& fallback)
{
    QSettings ini(path(), QSettings::IniFormat);
    // The section is resolved against the existing groups before it is entered, and keys are
    // resolved only after that, because childKeys lists the keys of the current group.
    const QString group = actualName(ini.childGroups(), section);
    ini.beginGroup(group);
    const QString name = actualName(ini.childKeys(), key);
    // contains decides between value and fallback, so a key that is present with an empty value
    // returns empty, not the fallback.
    return ini.contains(name) ? ini.value(name).toString() : fallback;
}

bool ProfileStrings::write(const QString& section, const QString& key, const QString& value)
{
    // The parent folder is made before the write; mkpath also succeeds when the folder already
    // exists.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QSettings ini(path(), QSettings::IniFormat);
    ini.beginGroup(actualName(ini.childGroups(), section));
    ini.setValue(actualName(ini.childKeys(), key), value);
    ini.endGroup();
    // sync writes now, so status reports the outcome of this write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

double ProfileStrings::leadingNumber(const QString& text)
{
    // Matches optional blanks, a sign, digits with an optional point (or a point followed by
    // digits), then an optional exponent; for "  -3.5e2px" it matches "  -3.5e2", which gives
    // -350.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    const auto match = number.match(text);
    // The C locale keeps the point as the decimal separator whatever the user's locale; text that
    // has no leading number, such as "abc", gives 0.
    return match.hasMatch() ? QLocale::c().toDouble(match.captured(0).trimmed()) : 0.0;
}

}  // namespace zm
