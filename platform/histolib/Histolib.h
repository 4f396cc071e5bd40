#pragma once
// Histolib: 256-bin colour histograms of rectangles of a video frame, for the tracker.
//
// A bin is the pixel's colour quantised to 3 bits of red, 3 of green and 2 of blue:
// bin = (R >> 5) << 5 | (G >> 5) << 2 | (B >> 6). Every pixel falls into exactly one bin, so a
// histogram's bins add up to the rectangle's pixel count.
//
// Rectangles are inclusive on all four edges. Every call checks its rectangle against the frame
// before it reads a pixel: a rectangle that is empty, inverted or not wholly inside the frame
// fails with HistOutOfRange and leaves the bins as they were. Get, Inc and Dec count the same
// pixels into the same bins, so Get of a window equals Get of an overlapping window plus Inc of
// the part that enters minus Dec of the part that leaves.
//
// The frame comes from an image source handle: a window handle of the handle registry, read as
// the video frame shown in that window without what is drawn over it.

#include <QImage>
#include <QRgb>

#include <array>
#include <cstdint>

namespace zm {

constexpr int HistBinCount = 256;
using HistBins = std::array<std::int32_t, HistBinCount>;

struct HistRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const HistRect&) const = default;
};

// Results: 0 is success.
enum HistResult : std::int16_t {
    HistOk = 0,
    HistOutOfRange = 1,  // the rectangle is empty, inverted or reaches outside the frame
    HistNoImage = 2,     // the handle shows no frame
};

constexpr int histBinOf(QRgb pixel)
{
    return static_cast<int>(((pixel >> 16) & 0xE0u) | ((pixel >> 11) & 0x1Cu) | ((pixel >> 6) & 0x03u));
}

// The frame an image source shows; null when the handle shows none.
QImage histFrameOf(int source);

// Whether the rectangle is non-empty and wholly inside the bounds.
bool histRectWithin(const HistRect& rect, const HistRect& bounds);
// The same for a frame of the given size.
inline bool histRectInside(const HistRect& rect, int width, int height)
{
    return histRectWithin(rect, HistRect{0, 0, width - 1, height - 1});
}

// Over a frame at hand (a caller that makes many calls on one frame looks it up once).
std::int16_t GetHistogram(const QImage& frame, const HistRect& rect, HistBins& bins);
std::int16_t IncHistogram(const QImage& frame, const HistRect& rect, HistBins& bins);
std::int16_t DecHistogram(const QImage& frame, const HistRect& rect, HistBins& bins);

// Over the frame an image source handle shows.
std::int16_t GetHistogram(int source, const HistRect& rect, HistBins& bins);
std::int16_t IncHistogram(int source, const HistRect& rect, HistBins& bins);
std::int16_t DecHistogram(int source, const HistRect& rect, HistBins& bins);

}  // namespace zm
