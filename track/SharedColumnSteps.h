#pragma once
// The columns that every window of a search covers, and what they add to a window at each step
// down a column. A step down the same rows adds the same to every column's window there, so the
// shared columns' part of a step is one pass over the bins instead of a count pixel by pixel.

#include "platform/histolib/HistogramImage.h"

#include <cstdint>
#include <vector>

namespace zm::tracer {

class SharedColumnSteps {
public:
    // Columns [left, right] of windows h + 1 rows high whose tops go from `top` down in `steps`
    // steps of dy rows, in the memory these steps already hold; false when those rows do not lie
    // wholly inside the image's area.
    bool assign(const HistogramImage& image, std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t h,
                std::int64_t dy, std::int64_t steps);

    std::int64_t left() const { return left_; }
    std::int64_t right() const { return right_; }

    // The shared columns' bins of the window at the top.
    const HistBins& top() const { return top_; }
    // What step j (from 0) adds to a window's bins: the rows that enter minus the rows that
    // leave. Counts wrap as 32-bit values, as in the histograms they are added to.
    const HistBins& step(std::int64_t j) const { return steps_[std::size_t(j)]; }
    // Counts rows [from, from + n) of the columns beside the shared ones in a window w + 1
    // columns wide at x, into bins (step 1) or out of them (step -1); false when those rows
    // are not inside the image.
    bool countSides(const HistogramImage& image, std::int64_t x, std::int64_t w, std::int64_t from, std::int64_t n, int step,
                    HistBins& bins) const;

private:
    std::int64_t left_ = 0;
    std::int64_t right_ = -1;
    HistBins top_{};
    std::vector<HistBins> steps_;
};

}  // namespace zm::tracer
