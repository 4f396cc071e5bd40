/*
 * Drops buffers ahead of MPEG-1/2 video decoders so that after each flush the first picture
 * decoded is an I-picture. The pipeline's deep-element-added signal reaches onElementAdded, which
 * puts a probe on the sink pad of every video decoder. Each probe has its own Gate; flush and caps
 * events pass through onEvent, and buffers run through onData's small state machine (waiting, then
 * afterKey, then pass-through). The key frame's stream time and signature go into the one Landing
 * shared by all probes and the KeyFrameGate, which reads it through atomics from another thread.
 */
#include "platform/media/KeyFrameGate.h"

#include "platform/media/FrameCounter.h"
#include "platform/media/GstRef.h"

#include <gst/gst.h>

#include <cstring>

namespace zm {

namespace {

struct Gate {
    std::shared_ptr<KeyFrameGate::Landing> landing;  // shared with the pipeline's gate
    bool mpeg = false;        // the decoder takes MPEG-1/2 video
    bool waiting = false;     // flushed: no key frame passed yet
    bool afterKey = false;    // a key frame passed, no P-picture since
    int keyReference = 0;     // display number of that key frame in its group
};

GstPadProbeReturn onEvent(GstPadProbeInfo* info, Gate& gate)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // The landing is cleared too, so lastKeyTime reads kNoTime until the next key frame passes.
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) {
        gate.waiting = true;
        gate.landing->time = kNoTime;
        gate.landing->signature = 0;
    }
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        int version = 0;
        gboolean system = FALSE;
        gst_structure_get_boolean(s, "systemstream", &system);
        // Each caps event decides anew: only elementary MPEG video with an mpegversion of 1 or 2
        // is gated, and a system stream or a missing version turns the gate off.
        gate.mpeg = std::strcmp(gst_structure_get_name(s), "video/mpeg") == 0 && !system
                    && gst_structure_get_int(s, "mpegversion", &version) && version <= 2;
    }
    return GST_PAD_PROBE_OK;
}

// The buffer's stream time, negative before the segment's start (as the frame index has it).
std::int64_t streamTimeOf(GstPad* pad, GstBuffer* buffer)
{
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (!GST_CLOCK_TIME_IS_VALID(pts)) return kNoTime;
    std::int64_t t = std::int64_t(pts);
    if (const GstRef<GstEvent> event = adoptRef(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0))) {
        const GstSegment* segment = nullptr;
        gst_event_parse_segment(event.get(), &segment);
        guint64 st = pts;
        // A sign of -1 means pts lies st before the segment's start, and 0 means no conversion,
        // which leaves the raw pts in t.
        const int sign = gst_segment_to_stream_time_full(segment, GST_FORMAT_TIME, pts, &st);
        if (sign != 0) t = sign > 0 ? std::int64_t(st) : -std::int64_t(st);
    }
    return t;
}

GstPadProbeReturn onData(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    auto& gate = *static_cast<Gate*>(data);
    // Events go to onEvent, so only buffers go past this line.
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_BOTH) return onEvent(info, gate);
    // Once the first picture after the key frame has passed, buffers are neither mapped nor
    // parsed.
    if (!gate.mpeg || !(gate.waiting || gate.afterKey)) return GST_PAD_PROBE_OK;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
    const FrameCounter::Picture picture = FrameCounter::mpegPicture(map.data, map.size);
    // A picture counts as the key frame only while waiting and with coding type 1 (I).
    const bool key = gate.waiting && picture.type == 1;
    // The signature is taken only for that key frame, while the buffer is still mapped.
    const std::uint64_t signature = key ? FrameCounter::pictureSignature(map.data, map.size) : 0;
    gst_buffer_unmap(buffer, &map);
    // A buffer with no picture header found (reference < 0) passes as it is, waiting or not.
    if (picture.reference < 0) return GST_PAD_PROBE_OK;
    if (gate.waiting) {
        // Every picture before the key frame is dropped.
        if (!key) return GST_PAD_PROBE_DROP;
        gate.waiting = false;
        gate.afterKey = true;
        gate.keyReference = picture.reference;
        gate.landing->signature = signature;
        gate.landing->time = streamTimeOf(pad, buffer);
        return GST_PAD_PROBE_OK;
    }
    // Drops B-pictures (type 3) of the same group shown before the key frame; any other picture
    // ends the window. Example: key reference 2, then B 0 and B 1 are dropped, and the next P
    // clears afterKey.
    if (picture.type == 3 && !picture.groupStart && picture.reference < gate.keyReference) return GST_PAD_PROBE_DROP;
    gate.afterKey = false;
    return GST_PAD_PROBE_OK;
}

void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    // Probes any element whose class names both Decoder and Video, whatever its codec; the MPEG
    // check waits for its caps.
    if (!klass || !std::strstr(klass, "Decoder") || !std::strstr(klass, "Video")) return;
    const GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(element, "sink"));
    if (!pad) return;
    // Flush events need their own probe flag. The new Gate copies the shared_ptr, so the Landing
    // lives while any probe does, and the destroy notify deletes the Gate with its probe.
    gst_pad_add_probe(pad.get(), GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      &onData, new Gate{*static_cast<std::shared_ptr<KeyFrameGate::Landing>*>(data)},
                      [](gpointer gate) { delete static_cast<Gate*>(gate); });
}

}  // namespace

KeyFrameGate::KeyFrameGate(GstElement* pipeline) : landing_(std::make_shared<Landing>())
{
    // Landing leaves time without an initialiser, so it is set here before any decoder can be
    // added.
    landing_->time = kNoTime;
    // The signal's data lives as long as the pipeline's connection.
    g_signal_connect_data(pipeline, "deep-element-added", G_CALLBACK(&onElementAdded), new std::shared_ptr<Landing>(landing_),
                          [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<Landing>*>(data); }, GConnectFlags(0));
}

std::int64_t KeyFrameGate::lastKeyTime() const { return landing_->time.load(); }
std::uint64_t KeyFrameGate::lastKeySignature() const { return landing_->signature.load(); }

}  // namespace zm
