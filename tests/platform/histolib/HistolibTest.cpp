/*
 * Checks the histogram library against a plain pixel-by-pixel count. Each pixel falls into one of
 * 256 bins by its 3-3-2 colour bits. GetHistogram replaces the bins with the counts of an
 * inclusive rectangle, and IncHistogram and DecHistogram add or subtract a rectangle so that a
 * window can slide. Any rectangle not wholly inside the frame is refused before any bin changes.
 * Frames come as a QImage or as the handle of a Canvas showing one. HistogramImage keeps per-pixel
 * bins of a fixed area and answers only inside it.
 */
#include "platform/histolib/Histolib.h"
#include "platform/histolib/HistogramImage.h"

#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

using namespace zm;

namespace {

// Extremes for rectangles whose right - left + 1 or bottom - top + 1 does not fit in 32 bits.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// A frame over a buffer of exactly its pixels, with no padding, so that AddressSanitizer sees
// any read past either end.
class TightFrame {
public:
    // The row stride is exactly w * 4 bytes over w * h pixels, so the QImage wraps the vector with
    // no padding. Alpha is forced to 0xFF, and the high 24 bits of v give the colour.
    TightFrame(int w, int h) : pixels_(std::size_t(w) * h)
    {
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            const std::uint32_t v = std::uint32_t(i) * 2654435761u;  // scrambled, so every bin gets used
            pixels_[i] = 0xFF000000u | (v >> 8);
        }
        image_ = QImage(reinterpret_cast<uchar*>(pixels_.data()), w, h, w * 4, QImage::Format_RGB32);
    }
    const QImage& image() const { return image_; }

private:
    std::vector<QRgb> pixels_;
    QImage image_;
};

// The reference count the library must match: the same inclusive bounds, with one QImage::pixel
// read per pixel.
HistBins plainCount(const QImage& frame, const HistRect& r)
{
    HistBins bins{};
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) ++bins[histBinOf(frame.pixel(x, y))];
    return bins;
}

// Summed in 64 bits, so the total of all counts cannot wrap.
std::int64_t total(const HistBins& bins) { return std::accumulate(bins.begin(), bins.end(), std::int64_t(0)); }

}  // namespace

// The bin is the top three bits of red shifted left 5, the top three of green shifted left 2, and
// the top two of blue. For (0x80, 0x40, 0xC0): 4 << 5 = 0x80, 2 << 2 = 0x08, and 3, giving 0x8B.
// (31, 31, 63) sits just below each step and (32, 32, 64) just above it. Alpha plays no part.
TEST(Histolib, BinsQuantiseRedGreenBlueTo332)
{
    struct Case {
        QRgb pixel;
        int bin;
    };
    const Case cases[] = {
        {qRgb(0, 0, 0), 0},          {qRgb(255, 255, 255), 255}, {qRgb(255, 0, 0), 0xE0},
        {qRgb(0, 255, 0), 0x1C},     {qRgb(0, 0, 255), 0x03},    {qRgb(31, 31, 63), 0},
        {qRgb(32, 32, 64), 0x25},    {qRgba(0, 0, 0, 0), 0},     {qRgb(0x80, 0x40, 0xC0), 0x8B},
    };
    for (const Case& c : cases) EXPECT_EQ(histBinOf(c.pixel), c.bin) << std::hex << c.pixel;
}

TEST(Histolib, GetCountsEveryPixelOfTheInclusiveRectangleOnce)
{
    TightFrame f(40, 30);
    const HistRect rects[] = {{0, 0, 39, 29}, {5, 7, 5, 7}, {3, 2, 20, 9}, {39, 29, 39, 29}, {0, 29, 39, 29}};
    for (const HistRect& r : rects) {
        HistBins bins;
        // The bins are filled with -7 first, so Get must overwrite every bin rather than add to
        // it.
        bins.fill(-7);
        ASSERT_EQ(GetHistogram(f.image(), r, bins), HistOk);
        EXPECT_EQ(bins, plainCount(f.image(), r));
        // The total is the pixel count of the inclusive rectangle: {3, 2, 20, 9} holds 18 × 8 =
        // 144.
        EXPECT_EQ(total(bins), std::int64_t(r.right - r.left + 1) * (r.bottom - r.top + 1));
    }
}

TEST(Histolib, IncAndDecAgreeWithGet)
{
    TightFrame f(50, 40);
    HistBins slid;
    // The column strips use the old rows 3 to 15, and the row strips use the new columns 5 to 15.
    // So no corner pixel is added or removed twice.
    ASSERT_EQ(GetHistogram(f.image(), {2, 3, 12, 15}, slid), HistOk);
    // Three right, two down: the leaving parts out, the entering parts in.
    ASSERT_EQ(DecHistogram(f.image(), {2, 3, 4, 15}, slid), HistOk);
    ASSERT_EQ(IncHistogram(f.image(), {13, 3, 15, 15}, slid), HistOk);
    ASSERT_EQ(DecHistogram(f.image(), {5, 3, 15, 4}, slid), HistOk);
    ASSERT_EQ(IncHistogram(f.image(), {5, 16, 15, 17}, slid), HistOk);
    HistBins whole;
    ASSERT_EQ(GetHistogram(f.image(), {5, 5, 15, 17}, whole), HistOk);
    EXPECT_EQ(slid, whole);
}

TEST(Histolib, RectanglesNotWhollyInsideTheFrameAreRefusedAndTouchNothing)
{
    TightFrame f(16, 12);
    // Besides the edge cases, empty and inverted rectangles are refused. The Min and Max entries
    // give sizes that overflow 32-bit arithmetic, and {-2, -2, 17, 13} covers the whole frame plus
    // a margin.
    const HistRect rects[] = {
        {-1, 0, 3, 3},    {0, -1, 3, 3},    {13, 0, 16, 3},   {0, 9, 3, 12},     // one past each edge
        {16, 0, 16, 0},   {0, 12, 0, 12},   {-5, -5, -1, -1}, {20, 20, 30, 30},  // wholly outside
        {5, 5, 4, 8},     {5, 5, 8, 4},     {5, 5, 3, 3},                          // empty or inverted
        {Min, Min, Max, Max}, {Max, Max, Max, Max}, {Min, 0, Min + 3, 3}, {0, 0, Max, 3},
        {-2, -2, 17, 13},
    };
    for (const HistRect& r : rects) {
        HistBins bins;
        // Filled with 5 and compared after all three calls: a refused call leaves the bins exactly
        // as they were.
        bins.fill(5);
        const HistBins before = bins;
        EXPECT_EQ(GetHistogram(f.image(), r, bins), HistOutOfRange) << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
        EXPECT_EQ(IncHistogram(f.image(), r, bins), HistOutOfRange);
        EXPECT_EQ(DecHistogram(f.image(), r, bins), HistOutOfRange);
        EXPECT_EQ(bins, before);
    }
}

TEST(Histolib, FramesOfOtherFormatsCountTheSameBins)
{
    TightFrame f(20, 10);
    // RGB888 stores three bytes per pixel, yet the same colours must land in the same bins as from
    // RGB32.
    const QImage rgb888 = f.image().convertToFormat(QImage::Format_RGB888);
    HistBins a;
    HistBins b;
    ASSERT_EQ(GetHistogram(f.image(), {1, 1, 18, 8}, a), HistOk);
    ASSERT_EQ(GetHistogram(rgb888, {1, 1, 18, 8}, b), HistOk);
    EXPECT_EQ(a, b);
}

TEST(Histolib, ReadsTheFrameAnImageSourceShowsWithoutDrawings)
{
    TightFrame f(32, 24);
    // The canvas shows the frame, then an XOR box is drawn over all of it. Reading through
    // canvas.handle() must see the frame, not the drawing.
    Canvas canvas;
    canvas.resize(32, 24);
    canvas.presentFrame(f.image());
    canvas.setDrawMode(Canvas::DrawXorPen);
    canvas.filledBox(0, 0, 31, 23);  // drawn over the video: not part of the frame

    HistBins fromSource;
    HistBins fromFrame;
    ASSERT_EQ(GetHistogram(canvas.handle(), {4, 4, 20, 15}, fromSource), HistOk);
    ASSERT_EQ(GetHistogram(f.image(), {4, 4, 20, 15}, fromFrame), HistOk);
    EXPECT_EQ(fromSource, fromFrame);
    // Sliding one column right through the handle must match the frame counted at {5, 4, 21, 15}.
    HistBins slid = fromSource;
    ASSERT_EQ(IncHistogram(canvas.handle(), {21, 4, 21, 15}, slid), HistOk);
    ASSERT_EQ(DecHistogram(canvas.handle(), {4, 4, 4, 15}, slid), HistOk);
    ASSERT_EQ(GetHistogram(f.image(), {5, 4, 21, 15}, fromFrame), HistOk);
    EXPECT_EQ(slid, fromFrame);

    // Right edge 32 is one past the 32-pixel width, and it is refused just as with a QImage.
    EXPECT_EQ(GetHistogram(canvas.handle(), {4, 4, 32, 15}, fromSource), HistOutOfRange);
}

TEST(Histolib, AHandleThatShowsNoFrameFails)
{
    HistBins bins{};
    // Handle 0, a number no canvas has, a null QImage and the handle of a destroyed canvas all
    // give HistNoImage, and the bins stay zero.
    EXPECT_EQ(GetHistogram(0, {0, 0, 1, 1}, bins), HistNoImage);
    EXPECT_EQ(IncHistogram(987654, {0, 0, 1, 1}, bins), HistNoImage);
    EXPECT_EQ(GetHistogram(QImage(), {0, 0, 1, 1}, bins), HistNoImage);
    int ended = 0;
    {
        Canvas canvas;
        ended = canvas.handle();
    }
    EXPECT_EQ(DecHistogram(ended, {0, 0, 1, 1}, bins), HistNoImage);
    EXPECT_EQ(total(bins), 0);
}

TEST(HistogramImage, CountsLikeTheFrameInsideItsAreaAndRefusesTheRest)
{
    TightFrame f(53, 31);
    // The area is {3, 2, 50, 29}. Rectangles inside it count like the frame. A rectangle that
    // reaches even one pixel out of the area is refused, although it is still inside the 53 × 31
    // frame; {2, 2, 10, 10}, for example, crosses the left edge by one.
    const HistogramImage image(f.image(), {3, 2, 50, 29});
    const HistRect inside[] = {{3, 2, 50, 29}, {4, 5, 4, 5}, {10, 2, 47, 20}, {50, 29, 50, 29}, {3, 10, 36, 10}};
    for (const HistRect& r : inside) {
        HistBins bins;
        ASSERT_EQ(image.get(r, bins), HistOk);
        EXPECT_EQ(bins, plainCount(f.image(), r));
    }
    const HistRect outside[] = {{2, 2, 10, 10}, {3, 1, 10, 10}, {40, 20, 51, 29}, {40, 20, 50, 30}, {10, 10, 9, 12}, {Min, Min, Max, Max}};
    for (const HistRect& r : outside) {
        HistBins bins{};
        EXPECT_EQ(image.get(r, bins), HistOutOfRange);
        EXPECT_EQ(image.inc(r, bins), HistOutOfRange);
        EXPECT_EQ(image.dec(r, bins), HistOutOfRange);
        EXPECT_EQ(total(bins), 0);
    }

    // An area reaching beyond the frame is cut to it; one wholly outside gives nothing.
    const HistogramImage cut(f.image(), {-10, -10, 100, 100});
    // {-10, -10, 100, 100} cut to the 53 × 31 frame gives {0, 0, 52, 30}.
    EXPECT_EQ(cut.area(), (HistRect{0, 0, 52, 30}));
    const HistogramImage none(f.image(), {60, 0, 70, 10});
    HistBins bins{};
    EXPECT_TRUE(none.isNull());
    // An area outside the frame gives a null image, which answers HistNoImage rather than
    // HistOutOfRange.
    EXPECT_EQ(none.get({60, 0, 61, 1}, bins), HistNoImage);
}

TEST(HistogramImage, EveryPixelGetsTheBinOfItsColourWhateverItsAlpha)
{
    // Long rows and odd widths, so that every way of binning a row meets every colour bit.
    const int w = 1000;
    const int h = 40;
    std::vector<QRgb> pixels(std::size_t(w) * h);
    // Multiplying i + 1 by the constant varies the top byte as well. Format_ARGB32 keeps those
    // alpha bits, so the check also shows that alpha is ignored.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i + 1) * 2654435761u;
    const QImage frame(reinterpret_cast<const uchar*>(pixels.data()), w, h, w * 4, QImage::Format_ARGB32);
    for (const HistRect& area : {HistRect{0, 0, w - 1, h - 1}, HistRect{3, 1, 3 + 36, h - 1}, HistRect{7, 0, 7 + 17, 3}}) {
        const HistogramImage image(frame, area);
        // binsOf gives one bin byte per pixel, starting at the rectangle's top-left, with rows
        // stride() bytes apart.
        const std::uint8_t* row = image.binsOf(area);
        ASSERT_NE(row, nullptr);
        for (int y = area.top; y <= area.bottom; ++y, row += image.stride())
            for (int x = area.left; x <= area.right; ++x)
                ASSERT_EQ(row[x - area.left], histBinOf(frame.pixel(x, y))) << x << ", " << y;
    }
    // A rectangle one column past the area gives a null pointer instead of bins.
    EXPECT_EQ(HistogramImage(frame, {0, 0, 9, 9}).binsOf({0, 0, 10, 9}), nullptr);
}
