// The GStreamer-only side of the player benchmarks: a plain playbin player of one clip, nothing
// but GStreamer.
//   bare_gst_player URI: shows the clip in an X window of its own (ximagesink, the display of the
//     environment) and writes "first-frame" on stderr once that frame is on the screen (the sink
//     renders its preroll frame before the pipeline reports ASYNC_DONE).
//   bare_gst_player --to-end URI: converts the frames to 32-bit BGRx into a fakesink that keeps
//     to the clock and writes "play-end" at the end of the streams.
// The sound goes to a synced fakesink, as the benchmarks give the player. The program plays on
// until the benchmark ends it, so no teardown is measured.

#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

GstMessageType told = GST_MESSAGE_ASYNC_DONE;

GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer)
{
    if (GST_MESSAGE_TYPE(message) == told) {
        std::fputs(told == GST_MESSAGE_EOS ? "play-end\n" : "first-frame\n", stderr);
        std::fflush(stderr);
    } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        std::_Exit(3);
    }
    return GST_BUS_PASS;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool toEnd = argc == 3 && std::strcmp(argv[1], "--to-end") == 0;
    if (argc != 2 && !toEnd) return 1;
    gst_init(nullptr, nullptr);
    told = toEnd ? GST_MESSAGE_EOS : GST_MESSAGE_ASYNC_DONE;
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* video = toEnd ? gst_parse_bin_from_description("videoconvert ! video/x-raw,format=BGRx ! fakesink sync=true", TRUE, nullptr)
                              : gst_element_factory_make("ximagesink", nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    if (!playbin || !video || !audio) return 2;
    g_object_set(audio, "sync", TRUE, nullptr);
    g_object_set(playbin, "uri", argv[argc - 1], "video-sink", video, "audio-sink", audio, nullptr);
    GstBus* bus = gst_element_get_bus(playbin);
    gst_bus_set_sync_handler(bus, onMessage, nullptr, nullptr);
    gst_object_unref(bus);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    // A clip that never shows ends the start benchmark's run here.
    if (!toEnd) g_timeout_add_seconds(20, +[](gpointer) -> gboolean { std::_Exit(4); }, nullptr);
    g_main_loop_run(g_main_loop_new(nullptr, FALSE));
    return 0;
}
