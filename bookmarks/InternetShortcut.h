#pragma once
// An Internet shortcut (.url) file: a profile file whose [InternetShortcut] section holds the
// address under URL.

#include <QByteArray>
#include <QString>
#include <optional>

namespace zm::favlist {

class InternetShortcut {
public:
    // Shortcut files are a few lines; anything larger is not read as one.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

    // The address in the file's bytes, cut at a zero character; "" when there is none.
    static QString url(const QByteArray& bytes);
    // The address of the file; nothing when it cannot be read (or is too large to be a shortcut).
    static std::optional<QString> readFile(const QString& path);
};

}  // namespace zm::favlist
