#include "data/TimeConversion.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace zmdata::timing {

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool fits(std::int64_t v) { return v >= kMin && v <= kMax; }

}  // namespace

bool roundToLong(double v, std::int32_t& out)
{
    if (!std::isfinite(v)) return false;
    // rint rounds in the current mode, which is to-nearest-even unless someone changed it.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::rint(v);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    if (r < double(kMin) || r > double(kMax)) return false;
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
    std::int32_t f = 0;
    if (!roundToLong(double(rate) * double(ms) / 1000.0, f)) return false;
    if (!fits(std::int64_t(f) + 1)) return false;
    frame = f + 1;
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
