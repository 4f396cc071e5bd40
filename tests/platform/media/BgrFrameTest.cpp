// The padding of BGR frames into the video window's 32-bit images, against Qt's own conversion,
// for widths around the four-pixel steps and rows with padding after them.

#include "platform/media/BgrFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace zm {
namespace {

TEST(BgrFrame, PadsEachPixelAsQtConvertsIt)
{
    for (const int width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 16, 17, 1280}) {
        for (const int extra : {0, 1, 5}) {
            const int height = 3;
            const int stride = width * 3 + extra;
            std::vector<uchar> bytes(std::size_t(stride) * height);
            for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = uchar(i * 37 + 11);
            const QImage expected = QImage(bytes.data(), width, height, stride, QImage::Format_BGR888).convertToFormat(QImage::Format_RGB32);
            const QImage padded = rgb32FromBgr(bytes.data(), width, height, stride);
            ASSERT_EQ(QImage::Format_RGB32, padded.format());
            EXPECT_EQ(expected, padded) << width << " pixels, " << extra << " bytes after each row";
            for (int y = 0; y < height; ++y)
                EXPECT_EQ(0xffu, qAlpha(padded.pixel(width - 1, y))) << width;
        }
    }
}

}  // namespace
}  // namespace zm
