#pragma once
// One area of a frame with every pixel's bin worked out once, for the many histograms of
// overlapping rectangles that one search takes. Counting then costs one table update per pixel.
// The same bounds rule as the free functions holds: a rectangle not wholly inside the area fails
// with HistOutOfRange and leaves the bins as they were.

#include "platform/histolib/Histolib.h"

#include <cstdint>
#include <vector>

namespace zm {

class HistogramImage {
public:
    HistogramImage() = default;
    // The area is cut to the frame; an area wholly outside it, or a null frame, gives an image
    // on which every call fails.
    HistogramImage(const QImage& frame, const HistRect& area);
    // The same for another frame or area, in the memory this image already holds.
    void assign(const QImage& frame, const HistRect& area);

    bool isNull() const { return !valid_; }
    const HistRect& area() const { return area_; }

    std::int16_t get(const HistRect& rect, HistBins& bins) const;
    std::int16_t inc(const HistRect& rect, HistBins& bins) const;
    std::int16_t dec(const HistRect& rect, HistBins& bins) const;

    // For a caller that counts many small parts of one rectangle itself: the bin of the
    // rectangle's top-left pixel, its rows stride() apart; null when the rectangle is not wholly
    // inside the area.
    const std::uint8_t* binsOf(const HistRect& rect) const;
    int stride() const { return stride_; }

private:
    template <int Step>
    std::int16_t count(const HistRect& rect, HistBins& bins, bool clear) const;

    HistRect area_;
    int stride_ = 0;
    std::vector<std::uint8_t> bins_;  // one per pixel of the area, row by row (kept between assigns)
    bool valid_ = false;
};

}  // namespace zm
