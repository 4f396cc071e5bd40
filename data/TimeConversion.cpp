#include "data/TimeConversion.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zmdata::timing {

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool fits(std::int64_t v) { return v >= kMin && v <= kMax; }

bool inRange(double v) { return std::isfinite(v) && v >= double(kMin) - 1.0 && v <= double(kMax) + 1.0; }

// A whole number next to `v` (|v| below 2^32), rounded in whatever mode is set.
std::int64_t nextWhole(double v)
{
#if defined(__SSE2__)
    return _mm_cvtsd_si64(_mm_set_sd(v));
#else
    return std::llrint(v);
#endif
}

}  // namespace

bool roundToLong(double v, std::int32_t& out)
{
    if (!inRange(v)) return false;
    // One rounding in whatever mode is set, put right to half-to-even: exact in any mode, and
    // without switching modes for each of millions of key-frame times.
    std::int64_t r = nextWhole(v);
    const double d = v - double(r);  // exact: r is an integer next to v
    if (d > 0.5 || (d == 0.5 && (r & 1)))
        ++r;
    else if (d < -0.5 || (d == -0.5 && (r & 1)))
        --r;
    if (!fits(r)) return false;
    out = static_cast<std::int32_t>(r);
    return true;
}

bool timeOfFrame(std::int32_t frame, float rate, std::int32_t& ms)
{
    if (rate == 0.0f) return false;
    return roundToLong((double(frame) - 1.0) * 1000.0 / double(rate), ms);
}

bool frameOfTime(std::int32_t ms, float rate, std::int32_t& frame)
{
    // rate * ms / 1000 as the division in double precision gives it. A multiplication by 0.001
    // lands within 1e-6 of that quotient (a few units of its last place below 2^32), so it
    // rounds to the same whole number unless it comes that close to a half; there, and out of
    // range, the division decides. A read converts millions of times.
    const double product = double(rate) * double(ms);
    const double v = product * 0.001;
    std::int64_t f = 0;
    const double d = inRange(v) ? v - double(f = nextWhole(v)) : 0.5;
    if (std::fabs(std::fabs(d) - 0.5) < 1e-5) {
        std::int32_t exact = 0;
        if (!roundToLong(product / 1000.0, exact)) return false;
        f = exact;
    } else {
        f += d > 0.5 ? 1 : d < -0.5 ? -1 : 0;
    }
    if (!fits(f) || !fits(f + 1)) return false;
    frame = static_cast<std::int32_t>(f + 1);
    return true;
}

bool frameOfFrameNumber(std::int32_t t, std::int32_t& frame)
{
    if (!fits(std::int64_t(t) + 1)) return false;
    frame = t + 1;
    return true;
}

bool positionOfFrameNumber(std::int32_t t, float rate, std::int32_t& ms)
{
    const std::int64_t product = std::int64_t(t) * 1000;
    if (!fits(product) || rate == 0.0f) return false;
    return roundToLong(double(product) / double(rate), ms);
}

}  // namespace zmdata::timing
