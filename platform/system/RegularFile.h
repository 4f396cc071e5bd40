#pragma once
// A local file opened for reading only when it is a regular file. The open never waits (a FIFO
// opens at once instead of waiting for a writer) and the kind is read from the open descriptor,
// so nothing that takes the path's place between a look at it and the open (a FIFO, a device)
// is ever read: readers use this descriptor, never the path again.

#include <QString>

namespace zm {

class RegularFile {
public:
    // Not open when the path cannot be opened, or names something other than a regular file
    // (links followed; `notRegular` then says so).
    static RegularFile open(const QString& path, bool* notRegular = nullptr);

    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // A name that opens this very file again, whatever its path names by then: for readers that
    // take only names (it lives as long as this object).
    QString descriptorPath() const;

private:
    explicit RegularFile(int fd) : fd_(fd) {}
    void close();

    int fd_ = -1;
};

}  // namespace zm
