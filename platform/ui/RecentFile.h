#pragma once
// The most-recent-first list of at most five texts (content files, folders, output files) kept in
// the per-user settings store under an application ("Zelmarin\zmMaker") and a section
// ("RecentFile"). Shared by the authoring program and the player.

#include "platform/automation/Types.h"

#include <QString>
#include <QStringList>
#include <utility>

namespace zm {

class RecentFile {
public:
    static constexpr int kMaxEntries = 5;

    // The settings application, "Organisation\Program"; stored with QSettings (INI format) under
    // the organisation and the program named after the backslash.
    QString Key() const { return key_; }
    void setKey(const QString& key) { key_ = key; }
    QString SubKey() const { return subKey_; }
    void setSubKey(const QString& subKey) { subKey_ = subKey; }

    std::int16_t Count() const { return static_cast<std::int16_t>(entries_.size()); }
    // Entry `index`, 1 the newest. Outside 1..Count: VBE_SUBSCRIPT, error info set, `out` untouched.
    HRESULT GetRecentFile(int index, QString& out) const;
    // The entry, or an empty text outside 1..Count (for callers that counted already).
    QString at(int index) const;
    const QStringList& entries() const { return entries_; }

    void ReadFromRegister();
    // Records one use of `path`: an equal entry (ignoring case) goes, the oldest of five goes, the
    // path comes first, and the whole section is written again.
    void SetRecentFile(const QString& path);

    // The settings key of position i: a space and the digit.
    static QString settingsKey(int position);
    // "Zelmarin\zmMaker" -> ("Zelmarin", "zmMaker"); a key without a backslash is the program.
    static std::pair<QString, QString> organisationAndApplication(const QString& key);

private:
    void WriteToRegister() const;

    QString key_;
    QString subKey_;
    QStringList entries_;
};

}  // namespace zm
