#include "tools/rmmerge/MapCueReader.h"

#include "tools/rmmerge/PipelineRun.h"

#include <gst/app/gstappsink.h>

#include <mutex>

namespace zm::rmmerge {

namespace {

struct Collector {
    GstElement* pipeline;
    std::atomic<unsigned long>* progress;
    std::mutex lock;
    MapCues* out;
    bool linked = false;
};

GstPadProbeReturn noteStreamFlags(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_STREAM_START) {
        GstStreamFlags flags = GST_STREAM_FLAG_NONE;
        gst_event_parse_stream_flags(event, &flags);
        auto* collector = static_cast<Collector*>(data);
        const std::lock_guard<std::mutex> guard(collector->lock);
        collector->out->selectedByDefault = (flags & GST_STREAM_FLAG_SELECT) != 0;
    }
    return GST_PAD_PROBE_OK;
}

GstFlowReturn onSample(GstAppSink* sink, gpointer data)
{
    auto* collector = static_cast<Collector*>(data);
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_EOS;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const std::string text(reinterpret_cast<const char*>(map.data), map.size);
        gst_buffer_unmap(buffer, &map);
        gsize size = 0;
        guchar* bytes = g_base64_decode(text.c_str(), &size);
        MapCue cue;
        cue.timeMs = GST_BUFFER_PTS_IS_VALID(buffer) ? GST_BUFFER_PTS(buffer) / GST_MSECOND : 0;
        cue.durationMs = GST_BUFFER_DURATION_IS_VALID(buffer) ? GST_BUFFER_DURATION(buffer) / GST_MSECOND : 0;
        cue.bytes.assign(bytes, bytes + size);
        g_free(bytes);
        const std::lock_guard<std::mutex> guard(collector->lock);
        collector->out->cues.push_back(std::move(cue));
    }
    gst_sample_unref(sample);
    ++*collector->progress;
    return GST_FLOW_OK;
}

void onPadAdded(GstElement*, GstPad* pad, gpointer data)
{
    auto* collector = static_cast<Collector*>(data);
    GstCaps* caps = gst_pad_get_current_caps(pad);
    const bool text = caps && gst_structure_has_name(gst_caps_get_structure(caps, 0), "text/x-raw");
    if (caps) gst_caps_unref(caps);
    if (!text || collector->linked) {
        attachSink(GST_BIN(collector->pipeline), pad);
        return;
    }
    collector->linked = true;
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    if (!sink) return;
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, collector, nullptr);
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, noteStreamFlags, collector, nullptr);
    {
        const std::lock_guard<std::mutex> guard(collector->lock);
        collector->out->found = true;
    }
    attachSink(GST_BIN(collector->pipeline), pad, sink);
}

}  // namespace

bool MapCueReader::read(const std::string& path, MapCues& out, std::string& error)
{
    out = {};
    const ElementPtr pipeline(gst_pipeline_new("rmmerge-dump"));
    GstElement* file = addElement(GST_BIN(pipeline.get()), "filesrc", error);
    GstElement* demuxer = addElement(GST_BIN(pipeline.get()), "matroskademux", error);
    if (!error.empty()) return false;
    g_object_set(file, "location", path.c_str(), nullptr);
    if (!gst_element_link(file, demuxer)) {
        error = "cannot build the reading pipeline";
        return false;
    }
    std::atomic<unsigned long> progress{0};
    Collector collector{pipeline.get(), &progress, {}, &out};
    g_signal_connect(demuxer, "pad-added", G_CALLBACK(onPadAdded), &collector);
    return playToEnd(pipeline.get(), progress, error);
}

std::string MapCueReader::format(const MapCues& cues)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text = std::string("default ") + (cues.selectedByDefault ? "1" : "0") + "\n";
    for (const MapCue& cue : cues.cues) {
        text += std::to_string(cue.timeMs) + ' ' + std::to_string(cue.durationMs) + ' ';
        for (const std::uint8_t byte : cue.bytes) text += {kHex[byte >> 4], kHex[byte & 15]};
        text += '\n';
    }
    return text;
}

}  // namespace zm::rmmerge
