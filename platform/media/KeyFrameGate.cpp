#include "platform/media/KeyFrameGate.h"

#include "platform/media/FrameCounter.h"

#include <gst/gst.h>

#include <cstring>

namespace zm {

namespace {

struct Gate {
    bool mpeg = false;        // the decoder takes MPEG-1/2 video
    bool waiting = false;     // flushed: no key frame passed yet
    bool afterKey = false;    // a key frame passed, no P-picture since
    int keyReference = 0;     // display number of that key frame in its group
};

GstPadProbeReturn onEvent(GstPadProbeInfo* info, Gate& gate)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) == GST_EVENT_FLUSH_STOP) gate.waiting = true;
    if (GST_EVENT_TYPE(event) == GST_EVENT_CAPS) {
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        const GstStructure* s = gst_caps_get_structure(caps, 0);
        int version = 0;
        gboolean system = FALSE;
        gst_structure_get_boolean(s, "systemstream", &system);
        gate.mpeg = std::strcmp(gst_structure_get_name(s), "video/mpeg") == 0 && !system
                    && gst_structure_get_int(s, "mpegversion", &version) && version <= 2;
    }
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn onData(GstPad*, GstPadProbeInfo* info, gpointer data)
{
    auto& gate = *static_cast<Gate*>(data);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_BOTH) return onEvent(info, gate);
    if (!gate.mpeg || !(gate.waiting || gate.afterKey)) return GST_PAD_PROBE_OK;
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_PAD_PROBE_OK;
    const FrameCounter::Picture picture = FrameCounter::mpegPicture(map.data, map.size);
    gst_buffer_unmap(buffer, &map);
    if (picture.reference < 0) return GST_PAD_PROBE_OK;
    if (gate.waiting) {
        if (picture.type != 1) return GST_PAD_PROBE_DROP;
        gate.waiting = false;
        gate.afterKey = true;
        gate.keyReference = picture.reference;
        return GST_PAD_PROBE_OK;
    }
    if (picture.type == 3 && !picture.groupStart && picture.reference < gate.keyReference) return GST_PAD_PROBE_DROP;
    gate.afterKey = false;
    return GST_PAD_PROBE_OK;
}

void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    const char* klass = factory ? gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS) : nullptr;
    if (!klass || !std::strstr(klass, "Decoder") || !std::strstr(klass, "Video")) return;
    GstPad* pad = gst_element_get_static_pad(element, "sink");
    if (!pad) return;
    gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM | GST_PAD_PROBE_TYPE_EVENT_FLUSH),
                      &onData, new Gate, [](gpointer data) { delete static_cast<Gate*>(data); });
    gst_object_unref(pad);
}

}  // namespace

void KeyFrameGate::attach(GstElement* pipeline)
{
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(&onElementAdded), nullptr);
}

}  // namespace zm
