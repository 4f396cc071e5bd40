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

    bool isNull() const { return bins_.empty(); }
    const HistRect& area() const { return area_; }

    std::int16_t get(const HistRect& rect, HistBins& bins) const;
    std::int16_t inc(const HistRect& rect, HistBins& bins) const;
    std::int16_t dec(const HistRect& rect, HistBins& bins) const;

private:
    template <int Step>
    std::int16_t count(const HistRect& rect, HistBins& bins, bool clear) const;

    HistRect area_;
    int stride_ = 0;
    std::vector<std::uint8_t> bins_;  // one per pixel of the area, row by row
};

}  // namespace zm
