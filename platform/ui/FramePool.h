#pragma once
// Pixel blocks for scaled video frames, shared by every video of the process. A frame scaled on a
// streaming thread and let go by the window thread gives its block back here, so the videos of a
// page reuse each other's blocks instead of each streaming thread's heap arena keeping about one
// frame of its own. A block is mapped memory of its own: one the pool does not keep returns to
// the system at once.

#include <QImage>
#include <QSize>

#include <cstddef>

namespace zm {

class FramePool {
public:
    // A Format_RGB32 image of `size` on a block of the pool (its pixels not set); null on failure.
    // Any thread; the block returns when the image's last copy goes.
    static QImage image(QSize size);
    // Blocks kept for reuse at most; past it the oldest kept is unmapped.
    static constexpr std::size_t kMostFree = 4;
    // Blocks kept for reuse now (for tests).
    static std::size_t freeBlocks();
};

}  // namespace zm
