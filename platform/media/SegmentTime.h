#pragma once
// A buffer's times in the segment it plays in.

#include <gst/gst.h>

#include <cstdint>
#include <optional>

namespace zm {

// The stream time of a timestamp in its segment; a time before the segment's start counts as
// its start (a frame that begins before a seek target).
std::optional<std::int64_t> streamTime(const GstSegment* segment, GstClockTime pts);
// The running time of a timestamp in its segment; 0 before the segment's start.
std::int64_t runningTime(const GstSegment* segment, GstClockTime pts);

}  // namespace zm
