#pragma once
// The win.ini profile strings the system reads and writes (sections and keys, case-insensitive):
// an INI file in the per-user config folder, or the file named by ZELMARIN_WIN_INI.

#include <QString>

namespace zm {

class ProfileStrings {
public:
    static QString path();
    // The value of the key, or `fallback` when the file, section or key is missing.
    static QString read(const QString& section, const QString& key, const QString& fallback);
    static bool write(const QString& section, const QString& key, const QString& value);
    // The leading decimal number of a profile string, as the C library reads it; 0 when none.
    static double leadingNumber(const QString& text);
};

}  // namespace zm
