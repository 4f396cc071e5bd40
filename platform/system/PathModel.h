#pragma once
// How the system's file names are understood on this platform. An absolute POSIX path is a
// local ("drive") path; "\" is a separator in relative names read from content files; drive
// letters ("C:\...") and shares ("\\server\share\...") map through configurable roots and are
// otherwise not found; a name with a scheme of two letters or more is a URL. A name is never
// split at ":".

#include <QString>
#include <optional>

namespace zm {

class PathModel {
public:
    enum class Kind { Empty, Local, Relative, Drive, Share, Url };

    static Kind classify(const QString& name);
    // The lower-case scheme of a URL ("http", "file", ...), or "" when the name has none.
    static QString scheme(const QString& name);
    // A relative name with "\" turned into "/".
    static QString withSlashes(const QString& name);

    // The local path a name stands for, or nothing when it cannot be found here (a URL other
    // than file:, a drive or share without a root). Relative names resolve against `base`.
    static std::optional<QString> toLocal(const QString& name, const QString& base = {});

    // Roots come from ZELMARIN_DRIVE_ROOTS (entries "C=/path" separated by ";") and
    // ZELMARIN_SHARE_ROOT (the folder holding server/share folders).
    static std::optional<QString> driveRoot(QChar letter);
    static std::optional<QString> shareRoot();
    // Tests and settings; an empty root removes the root.
    static void setDriveRoot(QChar letter, const QString& root);
    static void setShareRoot(const QString& root);
};

}  // namespace zm
