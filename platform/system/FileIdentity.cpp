/*
 * Fills a FileIdentity from stat(), which follows symbolic links; an empty path or a failed stat
 * gives nothing.
 */
#include "platform/system/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace zm {

std::optional<FileIdentity> FileIdentity::of(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_nlink)};
}

}  // namespace zm
