#pragma once
// The stream header's bit rate and preroll, from the sizes and times of a map's packets: the rate
// spreads all packet bytes over the duration; the preroll covers the largest lead of the bytes
// due by a packet's time over what that rate delivers by then.

#include <cstdint>
#include <utility>
#include <vector>

namespace zm::imagemap {

class StreamRate {
public:
    static constexpr std::size_t kKeptPackets = 1024;
    static constexpr std::uint32_t kLowestRate = 100;

    explicit StreamRate(std::uint32_t durationMs);

    void add(std::uint32_t timeMs, std::uint32_t size);

    std::uint32_t rate() const;     // bits per second
    std::uint32_t preroll() const;  // milliseconds

private:
    std::uint32_t m_duration;
    std::uint64_t m_total = 0;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> m_kept;  // time, running total
};

}  // namespace zm::imagemap
