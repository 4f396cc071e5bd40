/*
 * Converts a buffer timestamp to stream and running time with GStreamer's segment functions,
 * clamping times before the segment's start.
 */
#include "platform/media/SegmentTime.h"

namespace zm {

std::optional<std::int64_t> streamTime(const GstSegment* segment, GstClockTime pts)
{
    if (!GST_CLOCK_TIME_IS_VALID(pts)) return std::nullopt;
    // Without a segment the timestamp itself is the stream time.
    if (!segment) return static_cast<std::int64_t>(pts);
    guint64 st = pts;
    const int sign = gst_segment_to_stream_time_full(segment, GST_FORMAT_TIME, pts, &st);
    // A sign that is not positive gives 0.
    return sign > 0 ? static_cast<std::int64_t>(st) : 0;
}

std::int64_t runningTime(const GstSegment* segment, GstClockTime pts)
{
    if (!segment || !GST_CLOCK_TIME_IS_VALID(pts)) return 0;
    guint64 rt = 0;
    return gst_segment_to_running_time_full(segment, GST_FORMAT_TIME, pts, &rt) > 0 ? static_cast<std::int64_t>(rt) : 0;
}

}  // namespace zm
