// The bare side of the page host's benchmark: a minimal GStreamer player and nothing else (no Qt,
// no project library), so its start costs only what GStreamer's own does. It plays one clip
// through the pipeline the media layer builds for a video without filters (uridecodebin,
// videoconvert to 32-bit BGRx, a sink that keeps to the clock) and prints, on standard output:
//   first <ns>            CLOCK_MONOTONIC when the first frame reached the sink while playing
//   memory <rss kB> <pss kB> <private kB>   after holding on for the time given, playing
// then ends without tearing down.
//   bench_bare_player URI HOLD_MS

#include <gst/gst.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

GMainLoop* loop = nullptr;
bool seen = false;
int holdMs = 0;

long long monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Rss, Pss and the private pages of the whole process, in kB.
void printMemory()
{
    long long rss = 0, pss = 0, privateClean = 0, privateDirty = 0;
    if (std::FILE* f = std::fopen("/proc/self/smaps_rollup", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long long v = 0;
            if (std::sscanf(line, "Rss: %lld", &v) == 1) rss = v;
            else if (std::sscanf(line, "Pss: %lld", &v) == 1) pss = v;
            else if (std::sscanf(line, "Private_Clean: %lld", &v) == 1) privateClean = v;
            else if (std::sscanf(line, "Private_Dirty: %lld", &v) == 1) privateDirty = v;
        }
        std::fclose(f);
    }
    std::printf("memory %lld %lld %lld\n", rss, pss, privateClean + privateDirty);
    std::fflush(stdout);
}

void onHandoff(GstElement*, GstBuffer*, GstPad*, gpointer)
{
    if (seen) return;
    seen = true;
    std::printf("first %lld\n", monotonicNs());
    std::fflush(stdout);
    g_timeout_add(guint(holdMs), +[](gpointer) -> gboolean {
        g_main_loop_quit(loop);
        return G_SOURCE_REMOVE;
    }, nullptr);
}

void onPadAdded(GstElement*, GstPad* pad, gpointer convert)
{
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (!caps) caps = gst_pad_query_caps(pad, nullptr);
    const bool video = caps && gst_caps_get_size(caps) > 0 &&
                       g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/");
    if (caps) gst_caps_unref(caps);
    if (!video) return;
    GstPad* sink = gst_element_get_static_pad(GST_ELEMENT(convert), "sink");
    if (!gst_pad_is_linked(sink)) gst_pad_link(pad, sink);
    gst_object_unref(sink);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_bare_player URI HOLD_MS\n");
        return 2;
    }
    gst_init(nullptr, nullptr);
    holdMs = std::atoi(argv[2]);
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    if (!pipeline || !decode || !convert || !filter || !sink) return 3;
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    g_object_set(decode, "uri", argv[1], nullptr);
    g_object_set(sink, "sync", TRUE, "signal-handoffs", TRUE, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), decode, convert, filter, sink, nullptr);
    if (!gst_element_link_many(convert, filter, sink, nullptr)) return 3;
    g_signal_connect(decode, "pad-added", G_CALLBACK(onPadAdded), convert);
    g_signal_connect(sink, "handoff", G_CALLBACK(onHandoff), nullptr);
    loop = g_main_loop_new(nullptr, FALSE);
    g_timeout_add_seconds(20, +[](gpointer) -> gboolean { std::_Exit(4); }, nullptr);
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return 5;
    g_main_loop_run(loop);
    printMemory();
    std::_Exit(0);  // the measurement is done: no teardown
}
