// The nearest-neighbour scaling of frames to the size shown.

#include "platform/ui/FrameScale.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zm;

TEST(FrameScale, TakesThePixelUnderEachPixelsCentre)
{
    const struct {
        int i, from, to, source;
    } cases[] = {
        {0, 1920, 900, 1},      {899, 1920, 900, 1918}, {450, 1920, 900, 961},  // down
        {0, 160, 320, 0},       {1, 160, 320, 0},       {2, 160, 320, 1},   {319, 160, 320, 159},  // up, doubled
        {0, 3, 2, 0},           {1, 3, 2, 2},                                // odd down
        {5, 100, 100, 5},                                                    // the same size
    };
    for (const auto& c : cases) EXPECT_EQ(FrameScale::sourceIndex(c.i, c.from, c.to), c.source) << c.i << " " << c.from << "->" << c.to;
}

TEST(FrameScale, ScalesEachPixelFromItsSource)
{
    // Rows padded past the picture, as decoders hand them over.
    std::vector<uchar> padded(std::size_t(5) * 40);
    QImage frame(padded.data(), 7, 5, 40, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) frame.setPixel(x, y, qRgb(x * 30, y * 50, 7));
    // Down, up, the width alone (gathered), the height alone (whole rows, repeated when enlarged).
    for (const QSize size : {QSize(3, 2), QSize(14, 11), QSize(7, 5), QSize(1, 1), QSize(3, 5), QSize(7, 3), QSize(7, 12)}) {
        const QImage scaled = FrameScale::nearest(frame, size);
        ASSERT_EQ(scaled.size(), size);
        ASSERT_EQ(scaled.format(), QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                EXPECT_EQ(scaled.pixel(x, y), frame.pixel(FrameScale::sourceIndex(x, 7, size.width()), FrameScale::sourceIndex(y, 5, size.height())))
                    << size.width() << "x" << size.height() << " at " << x << "," << y;
    }
    EXPECT_EQ(FrameScale::nearest(frame, QSize(7, 5)).cacheKey(), frame.cacheKey());  // no copy at the same size
    EXPECT_EQ(FrameScale::nearest(frame.convertToFormat(QImage::Format_RGB888), QSize(3, 2)), FrameScale::nearest(frame, QSize(3, 2)));
}
