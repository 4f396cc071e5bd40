#include "platform/ui/FramePool.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace zm {
namespace {

struct Block {
    void* data = nullptr;
    std::size_t bytes = 0;
    int fd = -1;
    std::uint64_t serial = 0;
};

struct Pool {
    std::mutex mutex;
    std::unordered_map<const void*, Block> mapped;  // every block, in use or free
    std::vector<const void*> free;                  // oldest let go first
    std::uint64_t serials = 0;
};

// Never destroyed: images may be let go while the process ends.
Pool& pool()
{
    static Pool* p = new Pool;
    return *p;
}

void unmap(const Block& block)
{
    munmap(block.data, block.bytes);
    close(block.fd);
}

// The newest block let go is kept; past the limit the oldest goes (after a resize, those of the
// old size).
void letGo(void* data)
{
    Block dropped;
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        if (p.free.size() >= FramePool::kMostFree) {
            const auto it = p.mapped.find(p.free.front());
            dropped = it->second;
            p.mapped.erase(it);
            p.free.erase(p.free.begin());
        }
        p.free.push_back(data);
    }
    if (dropped.data) unmap(dropped);
}

Block takeFree(std::size_t bytes)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    // The newest of that size: the one most likely still in the caches.
    const auto it = std::find_if(p.free.rbegin(), p.free.rend(), [&p, bytes](const void* d) { return p.mapped.at(d).bytes == bytes; });
    if (it == p.free.rend()) return {};
    const Block block = p.mapped.at(*it);
    p.free.erase(std::next(it).base());
    return block;
}

// Populated at once: every block is written whole right after, and one call costs much less than a
// fault per page.
Block mapNew(std::size_t bytes)
{
    Block block;
    block.fd = memfd_create("zm-frame", MFD_CLOEXEC);
    if (block.fd < 0) return {};
    void* data = ftruncate(block.fd, off_t(bytes)) == 0 ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, block.fd, 0) : MAP_FAILED;
    if (data == MAP_FAILED) {
        close(block.fd);
        return {};
    }
    block.data = data;
    block.bytes = bytes;
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    block.serial = ++p.serials;
    p.mapped[data] = block;
    return block;
}

}  // namespace

void* FramePool::block(std::size_t bytes)
{
    if (bytes == 0) return nullptr;
    Block block = takeFree(bytes);
    if (!block.data) block = mapNew(bytes);
    return block.data;
}

void FramePool::giveBack(void* block)
{
    if (block) letGo(block);
}

QImage FramePool::image(QSize size)
{
    if (size.isEmpty()) return {};
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    void* data = block(std::size_t(bytesPerLine) * std::size_t(size.height()));
    if (!data) return {};
    return QImage(static_cast<uchar*>(data), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32, letGo, data);
}

std::size_t FramePool::freeBlocks()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.free.size();
}

bool FramePool::share(const QImage& image, Shared& out)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    const auto it = p.mapped.find(image.constBits());
    if (it == p.mapped.end()) return false;
    out.fd = fcntl(it->second.fd, F_DUPFD_CLOEXEC, 0);
    out.serial = it->second.serial;
    return out.fd >= 0;
}

bool FramePool::mapped(std::uint64_t serial)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return std::any_of(p.mapped.begin(), p.mapped.end(), [serial](const auto& entry) { return entry.second.serial == serial; });
}

}  // namespace zm
