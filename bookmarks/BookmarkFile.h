#pragma once
// Reading and saving bookmark files on disk. Only an I/O failure is an error.

#include "platform/automation/Types.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zm::favlist {

class BookmarkFile {
public:
    // The file's text; nothing when the name is blank or names no file. A file that exists
    // but cannot be read fails the call (error info set).
    static HRESULT read(const QString& path, std::optional<QString>& text);
    // Writes a temporary file and renames it over `path`; on failure the old file stays.
    static HRESULT save(const QString& path, const QByteArray& bytes);
    // The failure every file error of the library reports.
    static HRESULT accessError(const QString& path, const QString& reason);
};

}  // namespace zm::favlist
