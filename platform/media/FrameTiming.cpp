/*
 * Maps frame numbers to nanosecond times and back for a rate of num/den frames per second, in
 * integer arithmetic only. frameStart is the base, frameAt inverts it, and frameForPosition,
 * seekTarget and stopCut build on those two. ofFrameDuration picks a rate from a measured frame
 * spacing.
 */
#include "platform/media/FrameTiming.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace zm {

namespace {
// a * b / c for non-negative values without overflow, floored or rounded.
std::int64_t scale(std::int64_t a, std::int64_t b, std::int64_t c, bool round)
{
    // The 128-bit product keeps values such as a duration in ns times 60000 from overflowing.
    const __int128 p = static_cast<__int128>(a) * b;
    return static_cast<std::int64_t>(round ? (p + c / 2) / c : p / c);
}
}  // namespace

// A non-positive den becomes 1 and a non-positive duration becomes 0 (unknown); num is kept, so
// num <= 0 leaves the timing invalid.
FrameTiming::FrameTiming(int num, int den, std::int64_t duration)
    : num_(num), den_(den > 0 ? den : 1), duration_(duration > 0 ? duration : 0)
{
}

std::int64_t FrameTiming::frameDuration() const
{
    // At 30000/1001: 1e9 * 1001 / 30000 = 33366666.67, rounded to 33366667.
    return valid() ? scale(kSecond, den_, num_, true) : 0;
}

std::int64_t FrameTiming::frameCount() const
{
    return valid() ? scale(duration_, num_, kSecond * den_, true) : 0;
}

std::int64_t FrameTiming::frameStart(std::int64_t frame) const
{
    if (!valid() || frame <= 0) return 0;
    return scale(frame, kSecond * den_, num_, false);
}

std::int64_t FrameTiming::frameAt(std::int64_t t) const
{
    if (!valid() || t <= 0) return 0;
    // The start of frame k is floor(k * s / r); t lies in frame k when start(k) <= t < start(k + 1).
    std::int64_t k = scale(t, num_, kSecond * den_, false);
    while (frameStart(k + 1) <= t) ++k;
    while (k > 0 && frameStart(k) > t) --k;
    return k;
}

std::int64_t FrameTiming::frameForPosition(std::int64_t t) const
{
    const std::int64_t k = frameAt(t + kNudge);
    const std::int64_t count = frameCount();
    return count > 0 ? std::min(k, count - 1) : k;
}

std::int64_t FrameTiming::seekTarget(std::int64_t frame) const
{
    const std::int64_t start = frameStart(frame);
    return start + (frameStart(frame + 1) - start) / 2;
}

std::int64_t FrameTiming::stopCut(std::int64_t stop) const
{
    if (!valid()) return stop;
    std::int64_t k = frameAt(stop);
    // At 25/1, stop 50 ms: frameAt gives 1, whose start of 40 ms lies below 50 ms, so k becomes 2
    // and the result is 80 ms - 1 ms = 79 ms.
    if (stop > 0 && frameStart(k) < stop) ++k;
    return frameStart(k) - kNudge;
}

FrameTiming FrameTiming::ofFrameDuration(std::int64_t frameDuration, std::int64_t duration)
{
    if (frameDuration <= 0 || frameDuration > kSecond) return FrameTiming(0, 1, duration);
    constexpr std::pair<int, int> kCommon[] = {{24000, 1001}, {24, 1}, {25, 1}, {30000, 1001}, {30, 1},
                                               {50, 1}, {60000, 1001}, {60, 1}, {15, 1}, {12, 1}, {10, 1}};
    for (const auto& [num, den] : kCommon) {
        const std::int64_t nominal = scale(kSecond, den, num, true);
        // Within 0.5 %: at 33366000 ns the gap to 30000/1001 is 667 ns, and 667 * 200 <= 33366667.
        if (std::abs(nominal - frameDuration) * 200 <= nominal) return FrameTiming(num, den, duration);
    }
    return FrameTiming(static_cast<int>(kSecond), static_cast<int>(frameDuration), duration);
}

}  // namespace zm
