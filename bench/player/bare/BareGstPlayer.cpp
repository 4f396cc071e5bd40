// The GStreamer-only side of the start benchmark: a plain player of one clip, nothing but
// GStreamer. playbin shows the clip in an X window of its own (ximagesink, the display of the
// environment) and the program writes "first-frame" on stderr once that frame is on the screen:
// the sink renders its preroll frame before the pipeline reports ASYNC_DONE.
//
// bare_gst_player URI

#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>

namespace {

GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE) {
        std::fputs("first-frame\n", stderr);
        std::fflush(stderr);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        std::_Exit(3);
    }
    return GST_BUS_PASS;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 1;
    gst_init(nullptr, nullptr);
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* video = gst_element_factory_make("ximagesink", nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    if (!playbin || !video || !audio) return 2;
    g_object_set(audio, "sync", TRUE, nullptr);
    g_object_set(playbin, "uri", argv[1], "video-sink", video, "audio-sink", audio, nullptr);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, onMessage, nullptr, nullptr);
    gst_object_unref(bus);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    // Plays on until the benchmark ends the process; a clip that never shows ends it here.
    g_timeout_add_seconds(20, +[](gpointer) -> gboolean { std::_Exit(4); }, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
