#pragma once
// Frame arithmetic of frame-exact positioning, in integer nanoseconds (pure: tables test it).
// Frame k covers [start(k), start(k + 1)); a position t shows the frame that contains t + 1 ms,
// reached by seeking to the middle of that frame; positions at or past the end give the last frame.

#include <cstdint>

namespace zm {

class FrameTiming {
public:
    static constexpr std::int64_t kSecond = 1'000'000'000;
    static constexpr std::int64_t kNudge = 1'000'000;  // the 1 ms added to a requested position

    FrameTiming() = default;
    // Frame rate num/den frames per second; duration in ns (<= 0: unknown).
    FrameTiming(int num, int den, std::int64_t duration);

    bool valid() const { return num_ > 0 && den_ > 0; }
    int rateNum() const { return num_; }
    int rateDen() const { return den_; }
    std::int64_t duration() const { return duration_; }

    // Nominal frame length (rounded to the nearest ns).
    std::int64_t frameDuration() const;
    // Whole frames in the duration, rounded to the nearest (container durations are often a
    // little off); 0 when unknown.
    std::int64_t frameCount() const;
    std::int64_t frameStart(std::int64_t frame) const;
    // The frame that contains t (floor); negative t gives frame 0.
    std::int64_t frameAt(std::int64_t t) const;
    // The frame a position put of t shows: the one containing t + 1 ms, clamped to [0, last].
    std::int64_t frameForPosition(std::int64_t t) const;
    // Where to seek for a frame: its middle.
    std::int64_t seekTarget(std::int64_t frame) const;
    // A stop at `stop` plays the frames that start before it: those whose timestamp lies below
    // the value returned (the start of the first frame at or past the stop, less 1 ms, as
    // timestamps may run a little below a frame's start). Without a rate: `stop` itself.
    std::int64_t stopCut(std::int64_t stop) const;
    // The frame rate of a stream whose frames lie `frameDuration` ns apart: a common rate when
    // within 0.5 % of it (timestamps are rounded to the container's clock), else exact in ns.
    static FrameTiming ofFrameDuration(std::int64_t frameDuration, std::int64_t duration);

private:
    int num_ = 0;
    int den_ = 1;
    std::int64_t duration_ = 0;
};

}  // namespace zm
