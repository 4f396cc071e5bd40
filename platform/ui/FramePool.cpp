#include "platform/ui/FramePool.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

#include <sys/mman.h>

namespace zm {
namespace {

struct Block {
    void* data = nullptr;
    std::size_t bytes = 0;
};

struct Pool {
    std::mutex mutex;
    std::vector<Block> free;
};

// Never destroyed: images may be let go while the process ends.
Pool& pool()
{
    static Pool* p = new Pool;
    return *p;
}

// The newest block let go is kept; past the limit the oldest goes (after a resize, those of the
// old size).
void giveBack(void* info)
{
    Block* block = static_cast<Block*>(info);
    Block dropped;
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        if (p.free.size() >= FramePool::kMostFree) {
            dropped = p.free.front();
            p.free.erase(p.free.begin());
        }
        p.free.push_back(*block);
    }
    delete block;
    if (dropped.data) munmap(dropped.data, dropped.bytes);
}

Block takeFree(std::size_t bytes)
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    // The newest of that size: the one most likely still in the caches.
    const auto it = std::find_if(p.free.rbegin(), p.free.rend(), [bytes](const Block& b) { return b.bytes == bytes; });
    if (it == p.free.rend()) return {};
    const Block block = *it;
    p.free.erase(std::next(it).base());
    return block;
}

}  // namespace

QImage FramePool::image(QSize size)
{
    if (size.isEmpty()) return {};
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const std::size_t bytes = std::size_t(bytesPerLine) * std::size_t(size.height());
    Block block = takeFree(bytes);
    if (!block.data) {
        void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data == MAP_FAILED) return {};
        block = {data, bytes};
    }
    return QImage(static_cast<uchar*>(block.data), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
                  giveBack, new Block(block));
}

std::size_t FramePool::freeBlocks()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.free.size();
}

}  // namespace zm
