#include "platform/media/FrameCounter.h"

#include <gst/gst.h>

#include <atomic>

namespace zm {

namespace {

struct Run {
    GstElement* pipeline = nullptr;
    std::atomic<std::int64_t> frames{0};
    std::atomic<bool> videoLinked{false};
};

GstPadProbeReturn countBuffer(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto* run = static_cast<Run*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER) {
        ++run->frames;
    } else if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST) {
        run->frames += gst_buffer_list_length(GST_PAD_PROBE_INFO_BUFFER_LIST(info));
    }
    return GST_PAD_PROBE_OK;
}

// Every stream ends in a fake sink (an unlinked one could stop the demuxer); the parsed video
// stream's buffers are counted, one per frame.
void onPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* run = static_cast<Run*>(data);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(GST_BIN(run->pipeline), sink);
    gst_element_sync_state_with_parent(sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const bool video = g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/");
    gst_caps_unref(caps);
    if (video && !run->videoLinked.exchange(true))
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST), &countBuffer, run, nullptr);
}

}  // namespace

std::int64_t FrameCounter::count(const QString& uri, int timeoutMs)
{
    Run run;
    run.pipeline = gst_pipeline_new(nullptr);
    GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
    // Decoding stops at parsed video: the parser gives one buffer per frame.
    GstCaps* stopAt = gst_caps_from_string("video/mpeg,parsed=true; video/x-h264,parsed=true; audio/x-raw; audio/mpeg");
    g_object_set(decode, "uri", uri.toUtf8().constData(), "caps", stopAt, nullptr);
    gst_caps_unref(stopAt);
    g_signal_connect(decode, "pad-added", G_CALLBACK(&onPadAdded), &run);
    gst_bin_add(GST_BIN(run.pipeline), decode);
    std::int64_t result = -1;
    if (gst_element_set_state(run.pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE) {
        GstBus* bus = gst_element_get_bus(run.pipeline);
        GstMessage* done = gst_bus_timed_pop_filtered(bus, GstClockTime(timeoutMs) * GST_MSECOND,
                                                      GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
        if (done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS && run.videoLinked) result = run.frames;
        if (done) gst_message_unref(done);
        gst_object_unref(bus);
    }
    gst_element_set_state(run.pipeline, GST_STATE_NULL);
    gst_object_unref(run.pipeline);
    return result;
}

}  // namespace zm
