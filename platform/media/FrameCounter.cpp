/*
 * Counts and times the frames of a media file by decoding it only as far as parsed video, never to
 * pictures. index plays the file through uridecodebin, and onPadAdded ends each stream in a fake
 * sink. It probes only the first video pad, so every buffer there becomes one ParsedFrame with its
 * key flag, stream time and, for MPEG video, a display number and signature. After end of stream,
 * build turns these frames into a FrameIndex. presentedFrom shifts that index so it starts at the
 * first frame actually shown.
 */
#include "platform/media/FrameCounter.h"

#include "platform/media/GstRef.h"

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <tuple>

namespace zm {

namespace {

// State shared by index and the streaming threads: frames and groupBase are guarded by mutex, and
// videoLinked is atomic so that only one pad gets the probe.
struct Run {
    GstRef<GstElement> pipeline;
    std::atomic<bool> videoLinked{false};
    std::mutex mutex;
    std::vector<ParsedFrame> frames;
    std::int64_t groupBase = 0;  // frames before the current group (MPEG video)

    // A frame gets a number only when its buffer holds a picture header: groupBase plus the
    // header's reference. For example, a group starting after 12 frames with reference 2 gives
    // number 14.
    void add(GstPad* pad, GstBuffer* buffer)
    {
        ParsedFrame frame;
        frame.key = !GST_BUFFER_FLAG_IS_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT);
        GstMapInfo map;
        FrameCounter::Picture picture;
        if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            picture = FrameCounter::mpegPicture(map.data, map.size);
            // Only pictures whose type field is 1 get a signature.
            if (picture.type == 1) frame.signature = FrameCounter::pictureSignature(map.data, map.size);
            gst_buffer_unmap(buffer, &map);
        }
        frame.time = streamTime(pad, GST_BUFFER_PTS(buffer));
        std::lock_guard lock(mutex);
        // Set under the lock before the push, so frames.size() counts exactly the frames before
        // this group.
        if (picture.groupStart) groupBase = std::int64_t(frames.size());
        if (picture.reference >= 0) frame.number = groupBase + picture.reference;
        frames.push_back(frame);
    }

    // Converts the PTS through the pad's sticky segment into stream time. A negative result keeps
    // its sign, a missing segment leaves the raw PTS, and an invalid PTS gives kNoTime.
    static std::int64_t streamTime(GstPad* pad, GstClockTime pts)
    {
        if (!GST_CLOCK_TIME_IS_VALID(pts)) return kNoTime;
        std::int64_t t = static_cast<std::int64_t>(pts);
        if (const GstRef<GstEvent> event = adoptRef(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0))) {
            const GstSegment* segment = nullptr;
            gst_event_parse_segment(event.get(), &segment);
            guint64 st = pts;
            const int sign = gst_segment_to_stream_time_full(segment, GST_FORMAT_TIME, pts, &st);
            if (sign != 0) t = sign > 0 ? static_cast<std::int64_t>(st) : -static_cast<std::int64_t>(st);
        }
        return t;
    }
};

// Each buffer is one frame, whether it comes alone or in a list; the data always passes on.
GstPadProbeReturn indexBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto* run = static_cast<Run*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        run->add(pad, GST_PAD_PROBE_INFO_BUFFER(info));
    } else if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        GstBufferList* list = GST_PAD_PROBE_INFO_BUFFER_LIST(info);
        for (guint i = 0; i < gst_buffer_list_length(list); ++i) run->add(pad, gst_buffer_list_get(list, i));
    }
    return GST_PAD_PROBE_OK;
}

// Every stream ends in a fake sink (an unlinked one could stop the demuxer); the parsed video
// stream's buffers are indexed, one per frame.
void onPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* run = static_cast<Run*>(data);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // Without sync and async the sinks neither wait for the clock nor hold the state change, so
    // the file is read as fast as it decodes.
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(run->pipeline.get()), sink);
    gst_element_sync_state_with_parent(sink);
    gst_pad_link(pad, adoptRef(gst_element_get_static_pad(sink, "sink")).get());
    GstRef<GstCaps> caps = adoptRef(gst_pad_get_current_caps(pad));
    if (!caps) caps = adoptRef(gst_pad_query_caps(pad, nullptr));
    // The media kind comes from the first structure of the current caps, or of the queried ones
    // before caps are fixed.
    const bool video = g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps.get(), 0)), "video/");
    // exchange makes only the first video pad get the probe; later video pads just drain.
    if (video && !run->videoLinked.exchange(true))
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), &indexBuffer, run, nullptr);
}

}  // namespace

// Stops at the first picture start code, noting on the way whether a group start code came before
// it. The following two bytes hold a 10-bit reference and a 3-bit type. For example, 0x01 0x48
// gives reference (1<<2)|(0x48>>6)=5 and type (0x48>>3)&7=1.
FrameCounter::Picture FrameCounter::mpegPicture(const std::uint8_t* data, std::size_t size)
{
    Picture picture;
    // The bound keeps data[i + 5] inside the buffer.
    for (std::size_t i = 0; i + 5 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) continue;
        if (data[i + 3] == 0xB8) picture.groupStart = true;
        if (data[i + 3] != 0x00) continue;
        picture.reference = (data[i + 4] << 2) | (data[i + 5] >> 6);
        picture.type = (data[i + 5] >> 3) & 7;
        break;
    }
    return picture;
}

std::uint64_t FrameCounter::pictureSignature(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1 || data[i + 3] != 0x00) continue;
        // FNV-1a over the picture; its length too, so a picture cut short differs.
        std::uint64_t hash = 14695981039346656037ull ^ (size - i);
        for (std::size_t j = i; j < size; ++j) hash = (hash ^ data[j]) * 1099511628211ull;
        // 0 means no picture was found, so a hash that happens to be 0 is turned into 1.
        return hash ? hash : 1;
    }
    return 0;
}

FrameIndex FrameCounter::build(const std::vector<ParsedFrame>& frames)
{
    FrameIndex index;
    index.frames = std::int64_t(frames.size());
    // Numbers are used only when every frame has one; a single unnumbered frame switches the whole
    // stream to ordering by time.
    const bool numbered = !frames.empty() && std::all_of(frames.begin(), frames.end(), [](const ParsedFrame& f) { return f.number >= 0; });
    // Timed frames in display order: by their numbers where the stream tells them, else by time.
    std::vector<std::pair<std::int64_t, std::int64_t>> timed;  // (number or time, time)
    for (const ParsedFrame& f : frames)
        if (f.time != kNoTime) timed.emplace_back(numbered ? f.number : f.time, f.time);
    std::sort(timed.begin(), timed.end());
    // Duplicates are judged by the first member alone, so the first entry in sort order is kept
    // for each number or time.
    timed.erase(std::unique(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first == b.first; }), timed.end());
    // The frame duration: the median step between successive timed frames, per frame where the
    // frames are numbered (frames without a time of their own make some steps longer).
    std::vector<std::int64_t> steps;
    for (std::size_t i = 1; i < timed.size(); ++i) {
        // With numbers, a gap spans several frames. Numbers 0 and 3 at 0 and 120 ms give a step of
        // 40 ms.
        const std::int64_t frames = numbered ? timed[i].first - timed[i - 1].first : 1;
        if (timed[i].second > timed[i - 1].second) steps.push_back((timed[i].second - timed[i - 1].second) / frames);
    }
    if (!steps.empty()) {
        std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
        // The median is taken for numbered frames and the smallest step otherwise.
        index.frameDuration = numbered ? steps[steps.size() / 2] : *std::min_element(steps.begin(), steps.end());
    }
    for (std::size_t i = 1; numbered && i < timed.size(); ++i)
        if (timed[i].second <= timed[i - 1].second) index.timedInOrder = false;
    if (numbered && index.timedInOrder && index.frameDuration > 0) {
        // The first frame's time is a timed frame's time less its place (the earliest, as
        // timestamps only run late).
        for (const auto& [number, time] : timed)
            index.firstTime = std::min(index.firstTime == kNoTime ? time : index.firstTime, time - number * index.frameDuration);
    } else if (!timed.empty()) {
        // Times in decoding order (some muxers write them so): decoders give the frames the
        // times in rising order, the first frame the earliest.
        index.firstTime = std::min_element(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->second;
    }
    std::vector<std::tuple<std::int64_t, std::int64_t, std::uint64_t>> keys;  // (display number, time, signature)
    for (const ParsedFrame& f : frames) {
        if (!f.key) continue;
        if (numbered) {
            keys.emplace_back(f.number, f.time, f.signature);
        } else if (f.time != kNoTime && index.frameDuration > 0) {
            // Unnumbered key frames are placed by rounding. With firstTime 0 and duration 40, a
            // time of 119 gives (119+20)/40 = 3.
            keys.emplace_back((f.time - index.firstTime + index.frameDuration / 2) / index.frameDuration, f.time, f.signature);
        }
    }
    std::sort(keys.begin(), keys.end());
    // Sorted by display number; on a duplicate number the entry sorting first is kept.
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return std::get<0>(a) == std::get<0>(b); }),
               keys.end());
    for (const auto& [number, time, signature] : keys) {
        index.keyFrames.push_back(number);
        index.keyTimes.push_back(time);
        index.keySignatures.push_back(signature);
    }
    return index;
}

// Drops the frames before firstShown, rounded to whole frames and capped so that at least one
// remains. With firstTime 0, length 40 and firstShown 100, unshown is 3: frames falls by 3,
// firstTime becomes 120 and each key number drops by 3.
FrameIndex FrameIndex::presentedFrom(std::int64_t firstShown, std::int64_t frameLength) const
{
    if (!valid() || firstTime == kNoTime || frameLength <= 0 || firstShown <= firstTime) return *this;
    const std::int64_t unshown = std::min((firstShown - firstTime + frameLength / 2) / frameLength, frames - 1);
    FrameIndex shown = *this;
    shown.frames -= unshown;
    shown.firstTime += unshown * frameLength;
    for (std::int64_t& key : shown.keyFrames) key -= unshown;
    return shown;
}

FrameIndex FrameCounter::index(const QString& uri, int timeoutMs)
{
    Run run;
    run.pipeline = adoptRef(gst_pipeline_new(nullptr));
    GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
    // Decoding stops at parsed video: the parser gives one buffer per frame.
    const GstRef<GstCaps> stopAt = adoptRef(gst_caps_from_string("video/mpeg,parsed=true; video/x-h264,parsed=true; video/x-h265,parsed=true;"
                                                                 " audio/x-raw; audio/mpeg"));
    // The caps make uridecodebin hand out parsed video and audio pads instead of decoding further.
    g_object_set(decode, "uri", uri.toUtf8().constData(), "caps", stopAt.get(), nullptr);
    // The callbacks hold &run, a stack object, so the pipeline must be stopped before index
    // returns.
    g_signal_connect(decode, "pad-added", G_CALLBACK(&onPadAdded), &run);
    gst_bin_add(GST_BIN(run.pipeline.get()), decode);
    bool ended = false;
    if (gst_element_set_state(run.pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(run.pipeline.get()));
        // The wait is bounded by timeoutMs; a timeout, an error or no video pad gives an empty
        // index.
        const GstRef<GstMessage> done = adoptRef(gst_bus_timed_pop_filtered(bus.get(), GstClockTime(timeoutMs) * GST_MSECOND,
                                                                            GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        ended = done && GST_MESSAGE_TYPE(done.get()) == GST_MESSAGE_EOS && run.videoLinked;
    }
    // Going to NULL stops the streaming threads before run.frames is read and run is destroyed.
    gst_element_set_state(run.pipeline.get(), GST_STATE_NULL);
    run.pipeline.reset();
    if (!ended) return {};
    std::lock_guard lock(run.mutex);
    return build(run.frames);
}

}  // namespace zm
