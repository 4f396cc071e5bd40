/*
 * Keeps the recent list in memory and mirrors it to one settings section. ReadFromRegister
 * replaces the list from the store, and SetRecentFile edits it and writes the whole section back.
 */
#include "platform/ui/RecentFile.h"

#include "platform/automation/ErrorInfo.h"

#include <QSettings>

#include <memory>

namespace zm {

namespace {

// The settings store of one application, INI format as every settings store of the system.
std::unique_ptr<QSettings> settingsOf(const QString& key)
{
    const auto [organisation, application] = RecentFile::organisationAndApplication(key);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, organisation, application);
}

}  // namespace

QString RecentFile::settingsKey(int position)
{
    // Position 3 gives the key " 3".
    return QStringLiteral(" %1").arg(position);
}

std::pair<QString, QString> RecentFile::organisationAndApplication(const QString& key)
{
    // The last backslash splits the key, so "A\B\C" gives ("A\B", "C").
    const qsizetype slash = key.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0) return {QStringLiteral("Zelmarin"), key};
    return {key.left(slash), key.mid(slash + 1)};
}

HRESULT RecentFile::GetRecentFile(int index, QString& out) const
{
    if (index < 1 || index > entries_.size())
        return raise(VBE_SUBSCRIPT, QStringLiteral("cRecentFile"), standardDescription(VBE_SUBSCRIPT));
    out = entries_.at(index - 1);
    return S_OK;
}

QString RecentFile::at(int index) const
{
    return index >= 1 && index <= entries_.size() ? entries_.at(index - 1) : QString();
}

void RecentFile::ReadFromRegister()
{
    entries_.clear();
    auto settings = settingsOf(key_);
    settings->beginGroup(subKey_);
    // Empty values are skipped, so stored entries at keys 1 and 3 become entries 1 and 2.
    for (int i = 1; i <= kMaxEntries; ++i) {
        const QString value = settings->value(settingsKey(i), QString()).toString();
        if (!value.isEmpty()) entries_.append(value);
    }
}

void RecentFile::SetRecentFile(const QString& path)
{
    // Comparing upper-cased copies removes a duplicate that differs only in case.
    const QString folded = path.toUpper();
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).toUpper() == folded) {
            entries_.removeAt(i);
            break;
        }
    }
    // Dropping the duplicate happens first, so a repeated path never pushes out the oldest; with
    // five distinct entries, the fifth goes before the new one is prepended.
    if (entries_.size() >= kMaxEntries) entries_.removeAt(kMaxEntries - 1);
    entries_.prepend(path);
    WriteToRegister();
}

void RecentFile::WriteToRegister() const
{
    auto settings = settingsOf(key_);
    settings->beginGroup(subKey_);
    // All five keys are removed first, so a shorter list leaves no stale keys behind.
    for (int i = 1; i <= kMaxEntries; ++i) settings->remove(settingsKey(i));
    for (qsizetype i = 0; i < entries_.size(); ++i) settings->setValue(settingsKey(int(i) + 1), entries_.at(i));
    settings->endGroup();
    settings->sync();
}

}  // namespace zm
