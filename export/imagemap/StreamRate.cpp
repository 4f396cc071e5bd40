#include "export/imagemap/StreamRate.h"

#include <algorithm>
#include <limits>

namespace zm::imagemap {

namespace {
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
}

StreamRate::StreamRate(std::uint32_t durationMs) : m_duration(durationMs) {}

void StreamRate::add(std::uint32_t timeMs, std::uint32_t size)
{
    m_total += size;
    if (m_kept.size() < kKeptPackets) m_kept.emplace_back(timeMs, m_total);
}

std::uint32_t StreamRate::rate() const
{
    if (m_duration == 0) return 0;
    const double bits = double(m_total) / m_duration * 8000.0;
    // Truncated; a rate past 32 bits (huge blocks in a tiny duration) is held at the largest.
    const std::uint32_t rate = bits >= double(kMax32) ? std::uint32_t(kMax32) : std::uint32_t(bits);
    return std::max(rate, kLowestRate);
}

// time x rate and m x 8000 are taken in 64 bits: in 32 they wrap for long maps at high rates.
std::uint32_t StreamRate::preroll() const
{
    const std::uint64_t bitRate = rate();
    if (bitRate == 0) return 0;
    std::uint64_t largest = 0;
    for (const auto& [time, running] : m_kept) {
        const std::uint64_t due = std::uint64_t(time) * bitRate / 8000;
        if (running > due) largest = std::max(largest, running - due);
    }
    if (largest > std::numeric_limits<std::uint64_t>::max() / 8000) return std::uint32_t(kMax32);
    return std::uint32_t(std::min(largest * 8000 / bitRate, kMax32));
}

}  // namespace zm::imagemap
