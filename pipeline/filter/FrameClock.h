#pragma once
// The time index of a frame: its time in the media divided by the content's time unit, rounded.
// Two ways find the time: "seeking", the buffer's stream time (the sample's own place in the
// media: adding the pipeline position to it would count playback twice), and "position", the
// pipeline's position. The way that worked last is one process-wide choice, tried first.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace zm::pipeline {

class FrameClock {
public:
    enum class Way { Seeking, Position };

    // Nanoseconds found by each way, or nothing when that way fails for this frame.
    struct Sources {
        std::function<std::optional<std::int64_t>()> streamTime;
        std::function<std::optional<std::int64_t>()> position;
    };

    // A new effects filter starts the process again with seeking.
    static void reset();
    static Way way();

    // The frame's time in nanoseconds, or nothing when neither way works for this frame. A
    // failure of both leaves the choice as it was, so one bad frame does not end painting.
    static std::optional<std::int64_t> timeOf(const Sources& sources);

    // trunc(0.5 + seconds / unit); 0 while the unit is not above 0.0001 s.
    static std::int32_t indexOf(std::int64_t nanoseconds, float unit);

private:
    static std::atomic<Way> way_;
};

}  // namespace zm::pipeline
