/*
 * Keeps the process-wide preferred time source and turns nanoseconds into time indexes. timeOf
 * flips the preference only when the other source answers.
 */
#include "pipeline/filter/FrameClock.h"

#include <cmath>

namespace zm::pipeline {

std::atomic<FrameClock::Way> FrameClock::way_{FrameClock::Way::Seeking};

void FrameClock::reset()
{
    way_ = Way::Seeking;
}

FrameClock::Way FrameClock::way()
{
    return way_;
}

std::int32_t FrameClock::indexOf(std::int64_t nanoseconds, float unit)
{
    // The negated test also returns 0 for a NaN unit.
    if (!(unit > 0.0001f)) return 0;
    // Example: 1.5e9 ns with a unit of 0.04 s is 37.5, and adding 0.5 then truncating gives 38.
    return static_cast<std::int32_t>(std::trunc(0.5 + static_cast<double>(nanoseconds) * 1e-9 / unit));
}

std::optional<std::int64_t> FrameClock::timeOf(const Sources& sources)
{
    const Way first = way_;
    const auto& firstSource = first == Way::Seeking ? sources.streamTime : sources.position;
    const auto& otherSource = first == Way::Seeking ? sources.position : sources.streamTime;
    if (auto t = firstSource ? firstSource() : std::nullopt) return t;
    if (auto t = otherSource ? otherSource() : std::nullopt) {
        way_ = first == Way::Seeking ? Way::Position : Way::Seeking;
        return t;
    }
    return std::nullopt;
}

}  // namespace zm::pipeline
