#include "tools/rmvideo/Vp8Tuning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zm::rmvideo {

namespace {
constexpr int kBestQuantizer = 4;   // the encoder's own default lower bound
constexpr int kWorstQuantizer = 63;
constexpr int kFastest = 16;
}  // namespace

Vp8Tuning vp8TuningFor(std::int32_t speedVsQuality)
{
    const int q = std::clamp(speedVsQuality, 1, 100);
    Vp8Tuning t;
    t.maxQuantizer = kWorstQuantizer - static_cast<int>(std::lround((q - 1) * double(kWorstQuantizer - kBestQuantizer) / 99.0));
    t.cpuUsed = static_cast<int>(std::lround((100 - q) * double(kFastest) / 99.0));
    return t;
}

Fraction frameRateFraction(float framesPerSecond)
{
    if (!(framesPerSecond > 0.0f) || !std::isfinite(framesPerSecond)) return {0, 1};
    // Rates come as hundredths at most (the export halves a rate shown with two decimals): a
    // denominator of 200 keeps them exact, reduced afterwards.
    constexpr int kDen = 200;
    const double scaled = std::min<double>(std::round(double(framesPerSecond) * kDen), 1e9);
    const long long num = std::max<long long>(1, static_cast<long long>(scaled));
    const long long g = std::gcd(num, static_cast<long long>(kDen));
    return {static_cast<int>(num / g), static_cast<int>(kDen / g)};
}

}  // namespace zm::rmvideo
