#include "track/HistogramSearch.h"

#include "platform/histolib/HistogramImage.h"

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
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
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

    // False when the distance leaves 32 bits.
    bool consider(const HistBins& cur, const HistRect& window)
    {
        const std::int64_t d = narrow_ ? narrowDistance(ref_, cur) : histogramDistance(ref_, cur);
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

SearchResult incrementalSearch(const QImage& frame, const SearchInput& in)
{
    const SearchPlan p = planSearch(in, frame.width(), frame.height());
    Scorer scorer(*in.reference, pixelCount(in));
    if (!p.fits || frame.isNull()) return scorer.result(SearchStatus::HistogramFailed);

    const std::int64_t w = in.spotWidth;
    const std::int64_t h = in.spotHeight;
    const std::int64_t dx = in.scale.dx;
    const std::int64_t dy = in.scale.dy;
    // Every pixel of the area is counted many times over: work out its bin once.
    const HistogramImage image(frame, searchArea(in, p));
    HistBins column;
    HistBins cur;
    if (image.get(windowAt(in, p.x0, p.ys), cur) != HistOk) return scorer.result(SearchStatus::HistogramFailed);
    if (!scorer.consider(cur, windowAt(in, p.x0, p.ys))) return scorer.result(SearchStatus::Overflow);
    column = cur;

    for (std::int64_t x = p.xs; x <= p.xe; x += dx) {
        // The column's top window, one step right of the previous column's.
        if (image.dec(columns(x - dx, x - 1, p.ys, p.ys + h), column) != HistOk
            || image.inc(columns(x - dx + w + 1, x + w, p.ys, p.ys + h), column) != HistOk)
            return scorer.result(SearchStatus::HistogramFailed);
        cur = column;
        if (!scorer.consider(cur, windowAt(in, x, p.ys))) return scorer.result(SearchStatus::Overflow);
        for (std::int64_t y = p.ys; y <= p.ye - dy; y += dy) {
            if (image.dec(columns(x, x + w, y, y + dy - 1), cur) != HistOk
                || image.inc(columns(x, x + w, y + h + 1, y + h + dy), cur) != HistOk)
                return scorer.result(SearchStatus::HistogramFailed);
            if (!scorer.consider(cur, windowAt(in, x, y + dy))) return scorer.result(SearchStatus::Overflow);
        }
    }
    return scorer.result(SearchStatus::Found);
}

SearchResult bruteForceSearch(const QImage& frame, const SearchInput& in)
{
    const SearchPlan p = planSearch(in, frame.width(), frame.height());
    Scorer scorer(*in.reference, pixelCount(in));
    if (!p.fits || frame.isNull()) return scorer.result(SearchStatus::HistogramFailed);
    HistBins cur;
    for (const HistRect& window : scanOrder(in, p)) {
        if (GetHistogram(frame, window, cur) != HistOk) return scorer.result(SearchStatus::HistogramFailed);
        if (!scorer.consider(cur, window)) return scorer.result(SearchStatus::Overflow);
    }
    return scorer.result(SearchStatus::Found);
}

}  // namespace zm::tracer
