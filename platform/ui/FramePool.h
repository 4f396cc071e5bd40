#pragma once
// Pixel blocks for scaled video frames, shared by every video of the process. A frame scaled on a
// streaming thread and let go by the window thread gives its block back here, so the videos of a
// page reuse each other's blocks instead of each streaming thread's heap arena keeping about one
// frame of its own. A block is shared memory of its own (a memory file), so the display server
// can read a frame from it where it lies; one the pool does not keep returns to the system at once.

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>

namespace zm {

class FramePool {
public:
    // A Format_RGB32 image of `size` on a block of the pool (its pixels not set); null on failure.
    // Any thread; the block returns when the image's last copy goes.
    static QImage image(QSize size);
    // A block of `bytes` (at least) on its own, for memory that is not an image (a media buffer);
    // null on failure. Any thread; give it back with giveBack().
    static void* block(std::size_t bytes);
    static void giveBack(void* block);
    // Blocks kept for reuse at most; past it the oldest kept is unmapped.
    static constexpr std::size_t kMostFree = 4;
    // Blocks kept for reuse now (for tests).
    static std::size_t freeBlocks();

    // The memory of the block an image of the pool starts at.
    struct Shared {
        int fd = -1;               // a duplicate of the block's memory file, the caller's to close
        std::uint64_t serial = 0;  // the block's, never given to another block
    };
    // The block `image` lies on from its first pixel, or false for an image elsewhere.
    static bool share(const QImage& image, Shared& out);
    // Whether the block of `serial` is still mapped (in use or kept for reuse).
    static bool mapped(std::uint64_t serial);
};

}  // namespace zm
