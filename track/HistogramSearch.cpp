#include "track/HistogramSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zm::tracer {

namespace {

constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Start +- half the extent, the half in single precision, rounded half to even.
std::int64_t roundedOffset(std::int32_t start, std::int16_t extent, int sign)
{
    const float half = static_cast<float>(extent) / 2.0f;
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(start) + sign * static_cast<double>(half)));
}

std::int64_t pixelCount(const SearchInput& in)
{
    return (std::int64_t(in.spotWidth) + 1) * (std::int64_t(in.spotHeight) + 1);
}

// The distance when no difference and no sum can leave 32 bits: narrow lanes, and wide ones
// where the processor has them (scoring is a good part of a search).
// Not under the sanitizers: the clones' resolver runs before their run-time is set up.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
std::uint32_t narrowDistance(const HistBins& a, const HistBins& b)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < HistBinCount; ++i) {
        const std::int32_t d = a[i] - b[i];
        sum += static_cast<std::uint32_t>(d < 0 ? -d : d);
    }
    return sum;
}

// The same for a window that slides: cur += step, bin by bin and wrapping like the counts, in the
// one pass over the bins that scores it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default")))
#endif
std::uint32_t slideNarrow(const HistBins& ref, std::uint32_t* __restrict cur, const std::uint32_t* step)
{
    std::uint32_t sum = 0;
    for (int i = 0; i < HistBinCount; ++i) {
        cur[i] += step[i];
        const std::int32_t d = ref[i] - static_cast<std::int32_t>(cur[i]);
        sum += static_cast<std::uint32_t>(d < 0 ? -d : d);
    }
    return sum;
}

std::uint32_t* counts(HistBins& bins) { return reinterpret_cast<std::uint32_t*>(bins.data()); }

// Keeps the smallest distance; ties keep the window scored first.
class Scorer {
public:
    Scorer(const HistBins& reference, std::int64_t pixels) : ref_(reference)
    {
        // When every reference bin is a count and the totals cannot reach 2^31, no difference and
        // no sum can overflow 32 bits: the loop stays narrow and vectorises.
        std::int64_t total = 0;
        narrow_ = true;
        for (std::int32_t v : ref_) {
            narrow_ = narrow_ && v >= 0;
            total += v;
        }
        narrow_ = narrow_ && total + pixels <= Int32Max;
    }

    // The distance of a window after `step` is added to its bins.
    std::int64_t slide(HistBins& cur, const HistBins& step) const
    {
        auto* c = counts(cur);
        const auto* add = reinterpret_cast<const std::uint32_t*>(step.data());
        if (narrow_) return slideNarrow(ref_, c, add);
        for (int i = 0; i < HistBinCount; ++i) c[i] += add[i];
        return histogramDistance(ref_, cur);
    }

    std::int64_t distance(const HistBins& cur) const { return narrow_ ? narrowDistance(ref_, cur) : histogramDistance(ref_, cur); }

    // False when the distance leaves 32 bits.
    bool consider(std::int64_t d, const HistRect& window)
    {
        if (d > Int32Max) return false;
        if (scored_++ == 0 || d < best_) {
            best_ = static_cast<std::int32_t>(d);
            window_ = window;
        }
        return true;
    }

    SearchResult result(SearchStatus status) const
    {
        SearchResult r;
        r.status = status;
        r.best = window_;
        r.distance = best_;
        r.scored = scored_;
        return r;
    }

private:
    const HistBins& ref_;
    bool narrow_ = false;
    std::int32_t best_ = 0;
    HistRect window_;
    int scored_ = 0;
};

HistRect columns(std::int64_t from, std::int64_t to, std::int64_t top, std::int64_t bottom)
{
    return HistRect{std::int32_t(from), std::int32_t(top), std::int32_t(to), std::int32_t(bottom)};
}

// Counts columns [from, to] of rows [top, bottom] in (Step 1) or out (Step -1), unless empty.
template <int Step>
bool countUnlessEmpty(const HistogramImage& image, std::int64_t from, std::int64_t to, std::int64_t top, std::int64_t bottom,
                      HistBins& bins)
{
    if (from > to) return true;
    const HistRect rect = columns(from, to, top, bottom);
    return (Step > 0 ? image.inc(rect, bins) : image.dec(rect, bins)) == HistOk;
}

// How the windows of a plan go: the columns, the last one's left edge, the steps down each
// column takes and the last window's top.
struct Walk {
    std::int64_t columnCount = 0;
    std::int64_t lastX = 0;
    std::int64_t stepsDown = 0;
    std::int64_t lastY = 0;

    Walk(const SearchPlan& p, std::int64_t dx, std::int64_t dy)
    {
        columnCount = p.xs <= p.xe ? (p.xe - p.xs) / dx + 1 : 0;
        lastX = p.xs + std::max<std::int64_t>(columnCount - 1, 0) * dx;
        stepsDown = p.ye >= p.ys ? (p.ye - p.ys) / dy : 0;
        lastY = p.ys + stepsDown * dy;
    }
};

// Scattered bin updates are the unit of cost; one pass over all the bins costs about this many.
constexpr std::int64_t BinPassCost = 64;

// Whether shared columns cost less than counting every step's strips whole. Each step down
// then counts its shared columns' rows once for all columns (with one pass to clear the step)
// instead of once per column, so they pay from two columns on, unless nearly nothing is shared.
bool sharedColumnsPay(const Walk& walk, std::int64_t dy, std::int64_t sharedWidth)
{
    if (walk.columnCount < 2 || walk.stepsDown < 1 || sharedWidth < 1) return false;
    return (walk.columnCount - 1) * 2 * dy * sharedWidth > BinPassCost;
}

// The order of every sliding search: the first window, then column by column, each column's
// top window one step right of the previous column's, and down each column step by step.
// `first(cur)` takes the first window's bins (false when they fail); `stepDown(x, y, cur)`
// moves the window at (x, y) one step down and gives its distance, or -1 when a strip failed.
template <class First, class StepDown>
SearchResult walkWindows(const HistogramImage& image, const SearchInput& in, const SearchPlan& p, Scorer& scorer,
                         First first, StepDown stepDown)
{
    const std::int64_t w = in.spotWidth;
    const std::int64_t h = in.spotHeight;
    const std::int64_t dx = in.scale.dx;
    const std::int64_t dy = in.scale.dy;
    HistBins column;
    HistBins cur;
    if (!first(cur)) return scorer.result(SearchStatus::HistogramFailed);
    if (!scorer.consider(scorer.distance(cur), windowAt(in, p.x0, p.ys))) return scorer.result(SearchStatus::Overflow);
    column = cur;

    for (std::int64_t x = p.xs; x <= p.xe; x += dx) {
        if (image.dec(columns(x - dx, x - 1, p.ys, p.ys + h), column) != HistOk
            || image.inc(columns(x - dx + w + 1, x + w, p.ys, p.ys + h), column) != HistOk)
            return scorer.result(SearchStatus::HistogramFailed);
        cur = column;
        if (!scorer.consider(scorer.distance(cur), windowAt(in, x, p.ys))) return scorer.result(SearchStatus::Overflow);
        for (std::int64_t y = p.ys; y <= p.ye - dy; y += dy) {
            const std::int64_t d = stepDown(x, y, cur);
            if (d < 0) return scorer.result(SearchStatus::HistogramFailed);
            if (!scorer.consider(d, windowAt(in, x, y + dy))) return scorer.result(SearchStatus::Overflow);
        }
    }
    return scorer.result(SearchStatus::Found);
}

// Each step down counts the rows that leave and enter, pixel by pixel.
SearchResult stripWalk(const HistogramImage& image, const SearchInput& in, const SearchPlan& p, Scorer& scorer)
{
    const std::int64_t w = in.spotWidth;
    const std::int64_t h = in.spotHeight;
    const std::int64_t dy = in.scale.dy;
    return walkWindows(
        image, in, p, scorer, [&](HistBins& cur) { return image.get(windowAt(in, p.x0, p.ys), cur) == HistOk; },
        [&](std::int64_t x, std::int64_t y, HistBins& cur) -> std::int64_t {
            if (image.dec(columns(x, x + w, y, y + dy - 1), cur) != HistOk
                || image.inc(columns(x, x + w, y + h + 1, y + h + dy), cur) != HistOk)
                return -1;
            return scorer.distance(cur);
        });
}

// Each step down takes the shared columns' part of the step in one pass and counts only the
// columns beside them; the first window is built the same way.
SearchResult sharedWalk(const HistogramImage& image, SharedColumnSteps& shared, const SearchInput& in, const SearchPlan& p,
                        const Walk& walk, Scorer& scorer)
{
    const std::int64_t w = in.spotWidth;
    const std::int64_t h = in.spotHeight;
    const std::int64_t dy = in.scale.dy;
    if (!shared.assign(image, walk.lastX, p.xs + w, p.ys, h, dy, walk.stepsDown)) return scorer.result(SearchStatus::HistogramFailed);
    return walkWindows(
        image, in, p, scorer,
        [&](HistBins& cur) {
            // One step left of the first column, the first window may leave out shared columns.
            const std::int64_t x0 = p.x0;
            const std::int64_t bottom = p.ys + h;
            cur = shared.top();
            return countUnlessEmpty<-1>(image, std::max(shared.left(), x0 + w + 1), shared.right(), p.ys, bottom, cur)
                && countUnlessEmpty<1>(image, x0, std::min(shared.left() - 1, x0 + w), p.ys, bottom, cur)
                && countUnlessEmpty<1>(image, std::max(shared.right() + 1, x0), x0 + w, p.ys, bottom, cur);
        },
        [&](std::int64_t x, std::int64_t y, HistBins& cur) -> std::int64_t {
            if (!shared.countSides(image, x, w, y, dy, -1, cur) || !shared.countSides(image, x, w, y + h + 1, dy, 1, cur))
                return -1;
            return scorer.slide(cur, shared.step((y - p.ys) / dy));
        });
}

SearchResult slidingSearch(const QImage& frame, const SearchInput& in, bool mayShareColumns, SearchMemory* memory)
{
    const SearchPlan p = planSearch(in, frame.width(), frame.height());
    Scorer scorer(*in.reference, pixelCount(in));
    if (!p.fits || frame.isNull()) return scorer.result(SearchStatus::HistogramFailed);
    SearchMemory own;
    SearchMemory& m = memory ? *memory : own;
    // Every pixel of the area is counted many times over: work out its bin once.
    m.image.assign(frame, searchArea(in, p));
    const Walk walk(p, in.scale.dx, in.scale.dy);
    const std::int64_t sharedWidth = p.xs + in.spotWidth - walk.lastX + 1;
    if (mayShareColumns && sharedColumnsPay(walk, in.scale.dy, sharedWidth))
        return sharedWalk(m.image, m.shared, in, p, walk, scorer);
    return stripWalk(m.image, in, p, scorer);
}

}  // namespace

SearchPlan planSearch(const SearchInput& in, int frameWidth, int frameHeight)
{
    SearchPlan p;
    const std::int64_t il = std::max<std::int64_t>(in.image.left, 0);
    const std::int64_t it = std::max<std::int64_t>(in.image.top, 0);
    const std::int64_t ir = std::min<std::int64_t>(in.image.right, frameWidth - 1);
    const std::int64_t ib = std::min<std::int64_t>(in.image.bottom, frameHeight - 1);
    const std::int64_t w = in.spotWidth;
    const std::int64_t h = in.spotHeight;
    const std::int64_t dx = in.scale.dx;
    if (w < 0 || h < 0 || dx < 1 || in.scale.dy < 1 || ir - il < w || ib - it < h) return p;

    p.xs = std::max(roundedOffset(in.left, in.scale.x, -1), il + dx);
    p.xe = std::min(roundedOffset(in.left, in.scale.x, +1), ir - w);
    p.ys = std::max(roundedOffset(in.top, in.scale.y, -1), it);
    p.ye = std::min(roundedOffset(in.top, in.scale.y, +1), ib - h);
    p.x0 = p.xs - dx;
    // The clamps keep the first window from the left and top edges only: from a start beyond the
    // right or bottom edge it would reach outside the image, and the search fails before it
    // reads a pixel. Every later window lies between the first one and the clamped ends.
    p.fits = p.x0 + w <= ir && p.ys + h <= ib;
    return p;
}

HistRect windowAt(const SearchInput& in, std::int64_t x, std::int64_t y)
{
    return columns(x, x + in.spotWidth, y, y + in.spotHeight);
}

HistRect searchArea(const SearchInput& in, const SearchPlan& plan)
{
    const std::int64_t lastX = plan.xs <= plan.xe ? plan.xe : plan.x0;
    return columns(plan.x0, lastX + in.spotWidth, plan.ys, std::max(plan.ys, plan.ye) + in.spotHeight);
}

std::vector<HistRect> scanOrder(const SearchInput& in, const SearchPlan& plan)
{
    std::vector<HistRect> order;
    if (!plan.fits) return order;
    order.push_back(windowAt(in, plan.x0, plan.ys));
    for (std::int64_t x = plan.xs; x <= plan.xe; x += in.scale.dx) {
        order.push_back(windowAt(in, x, plan.ys));
        for (std::int64_t y = plan.ys; y <= plan.ye - in.scale.dy; y += in.scale.dy)
            order.push_back(windowAt(in, x, y + in.scale.dy));
    }
    return order;
}

std::int64_t histogramDistance(const HistBins& a, const HistBins& b)
{
    std::int64_t sum = 0;
    for (int i = 0; i < HistBinCount; ++i) {
        const std::int64_t d = std::int64_t(a[i]) - b[i];
        sum += d < 0 ? -d : d;
    }
    return sum;
}

bool closeEnough(std::int32_t distance, std::int32_t spotWidth, std::int32_t spotHeight)
{
    const std::int32_t pixels = (spotHeight + 1) * (spotWidth + 1);
    return static_cast<double>(distance) / pixels <= 0.65;
}

SearchResult incrementalSearch(const QImage& frame, const SearchInput& in, SearchMemory* memory)
{
    return slidingSearch(frame, in, true, memory);
}

SearchResult stripSearch(const QImage& frame, const SearchInput& in, SearchMemory* memory)
{
    return slidingSearch(frame, in, false, memory);
}

SearchResult bruteForceSearch(const QImage& frame, const SearchInput& in)
{
    const SearchPlan p = planSearch(in, frame.width(), frame.height());
    Scorer scorer(*in.reference, pixelCount(in));
    if (!p.fits || frame.isNull()) return scorer.result(SearchStatus::HistogramFailed);
    HistBins cur;
    for (const HistRect& window : scanOrder(in, p)) {
        if (GetHistogram(frame, window, cur) != HistOk) return scorer.result(SearchStatus::HistogramFailed);
        if (!scorer.consider(scorer.distance(cur), window)) return scorer.result(SearchStatus::Overflow);
    }
    return scorer.result(SearchStatus::Found);
}

}  // namespace zm::tracer
