/*
 * Gets, adds to or takes from 256-bin colour histograms over a rectangle of a frame, given either
 * the frame itself or a source handle whose frame is looked up on each call. Every operation goes
 * through onFrame, which rejects a null frame and then a rectangle not inside the frame before it
 * builds a HistogramImage and lets the chosen count run.
 */
#include "platform/histolib/Histolib.h"

#include "platform/histolib/HistogramImage.h"
#include "platform/ui/WindowHandles.h"

namespace zm {

namespace {

// A single call bins just its own rectangle.
template <class Count>
std::int16_t onFrame(const QImage& frame, const HistRect& rect, Count count)
{
    // The null check must come first: a null image is 0 by 0, so its bounds become {0,0,-1,-1} and
    // the range check would report HistOutOfRange instead of HistNoImage.
    if (frame.isNull()) return HistNoImage;
    if (!histRectInside(rect, frame.width(), frame.height())) return HistOutOfRange;
    return count(HistogramImage(frame, rect));
}

}  // namespace

QImage histFrameOf(int source) { return WindowHandles::frameOf(source); }

bool histRectWithin(const HistRect& rect, const HistRect& bounds)
{
    // For a 4 by 3 frame the bounds are {0,0,3,2}: {1,1,3,2} passes, a one-pixel {2,2,2,2} passes,
    // and the inverted {2,0,1,0} fails on left <= right.
    return rect.left <= rect.right && rect.top <= rect.bottom && rect.left >= bounds.left && rect.top >= bounds.top
        && rect.right <= bounds.right && rect.bottom <= bounds.bottom;
}

std::int16_t GetHistogram(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    return onFrame(frame, rect, [&](const HistogramImage& image) { return image.get(rect, bins); });
}

std::int16_t IncHistogram(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    return onFrame(frame, rect, [&](const HistogramImage& image) { return image.inc(rect, bins); });
}

std::int16_t DecHistogram(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    return onFrame(frame, rect, [&](const HistogramImage& image) { return image.dec(rect, bins); });
}

std::int16_t GetHistogram(int source, const HistRect& rect, HistBins& bins)
{
    return GetHistogram(histFrameOf(source), rect, bins);
}

std::int16_t IncHistogram(int source, const HistRect& rect, HistBins& bins)
{
    return IncHistogram(histFrameOf(source), rect, bins);
}

std::int16_t DecHistogram(int source, const HistRect& rect, HistBins& bins)
{
    return DecHistogram(histFrameOf(source), rect, bins);
}

}  // namespace zm
