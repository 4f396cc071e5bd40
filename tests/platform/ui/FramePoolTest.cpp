// The blocks of scaled frames: given back when an image's last copy goes, reused by the next image
// of the same size from any thread, and kept only up to the pool's limit.

#include "platform/ui/FramePool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace zm;

TEST(FramePool, ABlockLetGoIsReusedForTheSameSizeOnlyAfterItsLastCopyGoes)
{
    QImage first = FramePool::image(QSize(64, 48));
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.format(), QImage::Format_RGB32);
    EXPECT_EQ(first.bytesPerLine(), 64 * 4);
    first.fill(0xff123456u);
    const uchar* block = first.constBits();
    const std::size_t freeBefore = FramePool::freeBlocks();
    QImage copy = first;
    first = QImage();
    EXPECT_EQ(FramePool::freeBlocks(), freeBefore);  // a copy still shows it
    EXPECT_EQ(copy.pixel(63, 47), 0xff123456u);
    std::thread([&copy] { copy = QImage(); }).join();  // let go on another thread, as a window does
    EXPECT_EQ(FramePool::freeBlocks(), std::min(freeBefore + 1, FramePool::kMostFree));
    EXPECT_NE(FramePool::image(QSize(32, 48)).constBits(), block);  // another size takes a block of its own
    EXPECT_EQ(FramePool::image(QSize(64, 48)).constBits(), block);
}

TEST(FramePool, KeepsAtMostItsLimitOfBlocksTheNewest)
{
    std::vector<QImage> images;
    for (std::size_t i = 0; i < FramePool::kMostFree + 3; ++i) images.push_back(FramePool::image(QSize(16, 16)));
    const uchar* last = images.back().constBits();
    images.clear();
    EXPECT_EQ(FramePool::freeBlocks(), FramePool::kMostFree);
    images.push_back(FramePool::image(QSize(16, 16)));
    EXPECT_EQ(images.back().constBits(), last);
    EXPECT_TRUE(FramePool::image(QSize(0, 16)).isNull());
}
