/*
 * Helpers for building and running a GStreamer pipeline: adding elements by factory name, parking
 * unwanted pads on sinks, posting a failure from within the pipeline, and running to end of
 * stream. A failure from postFailure travels on the bus as an application message with a private
 * name. playToEnd turns that message into error text, alongside GStreamer errors, end of stream, a
 * stall timeout and cancellation.
 */
#include "tools/rmmerge/PipelineRun.h"

namespace zm::rmmerge {

namespace {
// The structure name that playToEnd matches to tell these failures from any other application
// message.
constexpr const char* kFailure = "zm-rmmerge-failure";
}

GstElement* addElement(GstBin* bin, const char* factory, std::string& error)
{
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element) {
        error = std::string("the GStreamer element ") + factory + " is missing";
        return nullptr;
    }
    // The bin takes ownership of the new element.
    gst_bin_add(bin, element);
    return element;
}

void attachSink(GstBin* bin, GstPad* pad, GstElement* sink)
{
    // Without a given sink, a fakesink takes the pad's data and discards it; if even that cannot
    // be made, the pad stays unlinked.
    if (!sink) sink = gst_element_factory_make("fakesink", nullptr);
    if (!sink) return;
    // With sync off, data is not held to the clock; with async off, a sink added late does not
    // hold back the pipeline's state change.
    g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
    gst_bin_add(bin, sink);
    const GstRef<GstPad> sinkPad = adoptRef(gst_element_get_static_pad(sink, "sink"));
    gst_pad_link(pad, sinkPad.get());
    // The sink may be added while the pipeline already runs, so it is brought to the bin's state
    // before data arrives.
    gst_element_sync_state_with_parent(sink);
}

void postFailure(GstElement* element, const std::string& text)
{
    GstStructure* s = gst_structure_new(kFailure, "text", G_TYPE_STRING, text.c_str(), nullptr);
    gst_element_post_message(element, gst_message_new_application(GST_OBJECT(element), s));
}

bool playToEnd(GstElement* pipeline, const std::atomic<unsigned long>& progress, std::string& error,
               const std::atomic<bool>* cancelled, int stallSeconds)
{
    const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(pipeline));
    bool ended = false;
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        error = "the pipeline does not start";
    } else {
        // A stall is time spent with this counter unchanged.
        unsigned long seen = progress.load();
        gint64 still = 0;  // microseconds without progress
        const gint64 tick = 100 * 1000;
        while (error.empty() && !ended) {
            if (cancelled && cancelled->load()) {
                error = "cancelled";
                break;
            }
            // The wait is one tick of 100 ms, given in nanoseconds, so cancellation and stalls are
            // checked at least ten times a second.
            const GstRef<GstMessage> message = adoptRef(gst_bus_timed_pop_filtered(bus.get(), tick * 1000,
                GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION)));
            if (!message) {
                const unsigned long now = progress.load();
                // Only empty waits add to the stall, and any change of the counter resets it: with
                // stallSeconds 30, 300 empty ticks in a row fail the run.
                still = now == seen ? still + tick : 0;
                seen = now;
                if (still >= gint64(stallSeconds) * 1000 * 1000) error = "no progress for " + std::to_string(stallSeconds) + " s";
                continue;
            }
            switch (GST_MESSAGE_TYPE(message.get())) {
            case GST_MESSAGE_EOS: ended = true; break;
            case GST_MESSAGE_ERROR: {
                GstRef<GError> gerror;
                gst_message_parse_error(message.get(), gerror.out(), nullptr);
                // Falls back to a generic text when the message carries no GError.
                error = gerror ? gerror->message : "a GStreamer error";
                break;
            }
            default: {
                const GstStructure* s = gst_message_get_structure(message.get());
                // Other application messages are ignored, and the loop waits on.
                if (s && gst_structure_has_name(s, kFailure)) error = gst_structure_get_string(s, "text");
                break;
            }
            }
        }
    }
    // The pipeline is stopped on every path, including a failed start.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    // Success needs end of stream with no error; cancellation, a stall or any error returns false.
    return ended && error.empty();
}

}  // namespace zm::rmmerge
