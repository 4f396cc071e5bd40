#pragma once
// Key-frame times of the content file: frame numbers are 1-based in memory; format 2.0 stores
// milliseconds, older formats 0-based frame numbers. Every result is a 32-bit whole number
// rounded half to even; a result that does not fit (or a division by a zero rate) is a failure,
// never a wrap.

#include <cstdint>

namespace zmdata::timing {

// Rounds half to even into a Long; false when `v` is not finite or out of range.
bool roundToLong(double v, std::int32_t& out);

// Milliseconds a key frame is stored at: (frame - 1) * 1000 / rate.
bool timeOfFrame(std::int32_t frame, float rate, std::int32_t& ms);

// A stored time in milliseconds back to a frame number: rate * ms / 1000 rounded, plus 1.
bool frameOfTime(std::int32_t ms, float rate, std::int32_t& frame);

// A stored 0-based frame number: frame + 1, and its position t * 1000 / rate (t * 1000 being a
// 32-bit product).
bool frameOfFrameNumber(std::int32_t t, std::int32_t& frame);
bool positionOfFrameNumber(std::int32_t t, float rate, std::int32_t& ms);

}  // namespace zmdata::timing
