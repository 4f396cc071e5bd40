#pragma once
// The tracker's search: around a start position, the window of the hotspot's size whose colour
// histogram is closest to a reference. Pure functions over one frame, so tests and benchmarks can
// hold the incremental search against a plain one.

#include "platform/histolib/HistogramImage.h"
#include "platform/histolib/Histolib.h"
#include "track/SharedColumnSteps.h"

#include <cstdint>
#include <vector>

namespace zm::tracer {

struct TrackScale {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
};

struct SearchInput {
    HistRect image;              // bounds of the image in the frame (inclusive)
    std::int32_t left = 0;       // start: the top-left corner of the last position
    std::int32_t top = 0;
    std::int32_t spotWidth = 0;  // Right - Left of the hotspot (>= 0)
    std::int32_t spotHeight = 0;
    TrackScale scale;            // steps >= 1
    const HistBins* reference = nullptr;
};

// Where the windows' top-left corners go: the first window at (x0, ys), then the columns xs..xe
// in steps of dx, each from ys down to ye in steps of dy.
struct SearchPlan {
    bool fits = false;  // false when the first window does not lie inside the image
    std::int64_t x0 = 0, xs = 0, xe = 0, ys = 0, ye = 0;
};

enum class SearchStatus { Found, HistogramFailed, Overflow };

struct SearchResult {
    SearchStatus status = SearchStatus::HistogramFailed;
    HistRect best;
    std::int32_t distance = 0;
    int scored = 0;  // windows scored
};

// The search range around the start, clamped so that every window lies inside both the image
// bounds and the frame.
SearchPlan planSearch(const SearchInput& in, int frameWidth, int frameHeight);
// The window with its top-left corner at (x, y).
HistRect windowAt(const SearchInput& in, std::int64_t x, std::int64_t y);
// The smallest rectangle that holds every window of the plan.
HistRect searchArea(const SearchInput& in, const SearchPlan& plan);
// Every window in the order they are scored.
std::vector<HistRect> scanOrder(const SearchInput& in, const SearchPlan& plan);

// What a search works in. A caller that searches again and again (the tracker, frame after frame)
// keeps one, so that every search reuses its buffers instead of taking (and faulting in) new ones.
struct SearchMemory {
    HistogramImage image;
    SharedColumnSteps shared;
};

// Sum of absolute bin differences (64-bit; the tracker's distance is 32-bit).
std::int64_t histogramDistance(const HistBins& a, const HistBins& b);
// The match test: distance per pixel of the window at most 0.65.
bool closeEnough(std::int32_t distance, std::int32_t spotWidth, std::int32_t spotHeight);

// The tracker's search: only the first window's histogram is taken whole; each step right or
// down slides it by subtracting the strip that leaves and adding the strip that enters. Where
// the windows of a search share columns (a hotspot wider than the search), the shared columns'
// part of each step down is counted once for every column and added in one pass over the bins.
SearchResult incrementalSearch(const QImage& frame, const SearchInput& in, SearchMemory* memory = nullptr);
// The same, always counting each step's strips pixel by pixel: the way before shared columns.
SearchResult stripSearch(const QImage& frame, const SearchInput& in, SearchMemory* memory = nullptr);
// The same windows in the same order, each histogram taken whole: the yardstick for the above.
SearchResult bruteForceSearch(const QImage& frame, const SearchInput& in);

}  // namespace zm::tracer
