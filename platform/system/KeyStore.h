#pragma once
// The read-only key store: the values the system read from the Windows registry. They live in
// an INI file, "keystore.ini" in the per-user config folder's Zelmarin folder (the environment
// variable ZELMARIN_KEYSTORE names another file). A section is a registry key written with its
// root, e.g. [HKEY_USERS\.Default\Software\...\Bookmark List], and each line "name=value" one
// string value of it. Where the file has no such value, a Linux default stands in for the few
// keys that have one; otherwise the value is absent.

#include <QString>
#include <optional>
#include <vector>

namespace zm {

class KeyStore {
public:
    enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users };

    // The string value, or nothing when neither the file nor a default has it.
    static std::optional<QString> readString(Root root, const QString& key, const QString& valueName);
    static QString filePath();
    // The section that holds a key: the root's name, "\" and the key.
    static QString sectionName(Root root, const QString& key);

    // Profile (INI) text as the system reads it: "[section]" lines and "name=value" lines;
    // names compare without regard to case, spaces around names and values are dropped, a
    // value enclosed in double quotes loses them, lines starting with ";" are comments, and
    // the first match wins. Lines end in CR LF, LF or CR.
    struct ProfileEntry {
        QString section;
        QString name;
        QString value;
    };
    static std::vector<ProfileEntry> parseProfile(const QString& text);
    static std::optional<QString> profileValue(const QString& text, const QString& section, const QString& name);
};

}  // namespace zm
