/*
 * Opens a path without blocking, checks with fstat on the descriptor that it names a regular file,
 * then makes the descriptor blocking again. RegularFile owns the descriptor, moves it between
 * objects and closes it once.
 */
#include "platform/system/RegularFile.h"

#include <QFile>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zm {

RegularFile RegularFile::open(const QString& path, bool* notRegular)
{
    if (notRegular) *notRegular = false;
    if (path.isEmpty()) return {};
    // O_NONBLOCK keeps a FIFO from waiting for a writer; O_CLOEXEC closes the descriptor in
    // programs started by exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    // The object owns the descriptor from here, so each early return below closes it.
    RegularFile file(fd);
    struct stat st {};
    // fstat reads the kind of the object that was opened, not the kind of whatever the path names
    // now.
    if (::fstat(fd, &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) {
        if (notRegular) *notRegular = true;
        return {};
    }
    // Reads of a regular file never wait anyway; readers that share the descriptor get it as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

RegularFile::~RegularFile() { close(); }

// The source is left at -1, so its destructor closes nothing.
RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept
{
    // Without this check, a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

QString RegularFile::descriptorPath() const
{
    // For example, descriptor 7 gives /proc/self/fd/7; the result is empty when nothing is open.
    return isOpen() ? QStringLiteral("/proc/self/fd/%1").arg(fd_) : QString();
}

void RegularFile::close()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace zm
