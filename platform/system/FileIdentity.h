#pragma once
// A file's identity on this system: its device and inode. Two names of one file (a hard link, a
// file moved within its file system) share it, where their paths differ.

#include <QString>

#include <cstdint>
#include <optional>

namespace zm {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t links = 0;  // how many names the file has

    // The identity of what `path` names (links followed); nothing when it names nothing.
    static std::optional<FileIdentity> of(const QString& path);
    bool sameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
};

}  // namespace zm
