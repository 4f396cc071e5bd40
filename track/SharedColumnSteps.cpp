/*
 * Precomputes, for the columns that every window of a search shares, the top window's histogram
 * and the bin change of each step down. A shared walk can then move every column down with one
 * pass over the bins, and count with countSides only the window's columns beside the shared ones.
 * assign must run first, because countSides reads the shared range it stores.
 */
#include "track/SharedColumnSteps.h"

#include <algorithm>

namespace zm::tracer {

namespace {

// n rows from `from`: from 10 and n 3 give rows 10 to 12.
HistRect rows(std::int64_t left, std::int64_t right, std::int64_t from, std::int64_t n)
{
    return HistRect{std::int32_t(left), std::int32_t(from), std::int32_t(right), std::int32_t(from + n - 1)};
}

}  // namespace

bool SharedColumnSteps::assign(const HistogramImage& image, std::int64_t left, std::int64_t right, std::int64_t top,
                               std::int64_t h, std::int64_t dy, std::int64_t steps)
{
    left_ = left;
    right_ = right;
    // The range is stored before validation, so a failed assign still changes it.
    if (left > right || h < 0 || dy < 1 || steps < 0) return false;
    // Every row a step takes lies between the top window's first row and the last window's last.
    if (!image.binsOf(rows(left, right, top, steps * dy + h + 1))) return false;
    image.get(rows(left, right, top, h + 1), top_);
    steps_.resize(std::size_t(steps));
    for (std::int64_t j = 0; j < steps; ++j) {
        HistBins& s = steps_[std::size_t(j)];
        const std::int64_t y = top + j * dy;
        s.fill(0);
        // Adds the rows entering below and subtracts those leaving above; bins may wrap below
        // zero, as the counts do.
        image.inc(rows(left, right, y + h + 1, dy), s);
        image.dec(rows(left, right, y, dy), s);
    }
    return true;
}

bool SharedColumnSteps::countSides(const HistogramImage& image, std::int64_t x, std::int64_t w, std::int64_t from,
                                   std::int64_t n, int step, HistBins& bins) const
{
    const std::uint8_t* row = image.binsOf(rows(x, x + w, from, n));
    if (!row) return false;
    // Columns [0, leftEnd) and [rightBegin, w] of the window lie beside the shared ones.
    const std::int64_t leftEnd = std::clamp<std::int64_t>(left_ - x, 0, w + 1);
    const std::int64_t rightBegin = std::clamp<std::int64_t>(right_ + 1 - x, leftEnd, w + 1);
    // A step of -1 wraps, so adding it subtracts one.
    const auto add = static_cast<std::uint32_t>(step);
    auto* b = reinterpret_cast<std::uint32_t*>(bins.data());
    for (std::int64_t r = 0; r < n; ++r, row += image.stride()) {
        for (std::int64_t i = 0; i < leftEnd; ++i) b[row[i]] += add;
        for (std::int64_t i = rightBegin; i <= w; ++i) b[row[i]] += add;
    }
    return true;
}

}  // namespace zm::tracer
