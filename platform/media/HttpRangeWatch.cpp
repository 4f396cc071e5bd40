/*
 * Marks a graph's HTTP source as refusing byte ranges, judged by its first response headers.
 * attach hooks the decode bin's source-setup signal, and onSourceSetup puts a downstream-event
 * probe on the source's src pad, but only for souphttpsrc. onEvent waits for the sticky
 * http-headers event, asks acceptsByteRanges, sets refused_ when ranges are not promised, and then
 * removes itself. The watch's own pointer travels as signal and probe data, and nothing here
 * disconnects or drops it.
 */
#include "platform/media/HttpRangeWatch.h"

#include <cstring>

namespace zm {

void HttpRangeWatch::attach(GstElement* uriDecodeBin)
{
    // this goes as user data to onSourceSetup, which passes it on to the pad probe.
    g_signal_connect(uriDecodeBin, "source-setup", G_CALLBACK(&HttpRangeWatch::onSourceSetup), this);
}

void HttpRangeWatch::onSourceSetup(GstElement*, GstElement* source, gpointer self)
{
    GstElementFactory* factory = gst_element_get_factory(source);
    // Any other factory gets no probe, so refused() stays false for it.
    if (!factory || std::strcmp(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "souphttpsrc") != 0) return;
    GstPad* pad = gst_element_get_static_pad(source, "src");
    if (!pad) return;
    // No destroy notify: the probe holds only the borrowed watch pointer.
    gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &HttpRangeWatch::onEvent, self, nullptr);
    // The probe stays on the pad after this reference is dropped.
    gst_object_unref(pad);
}

GstPadProbeReturn HttpRangeWatch::onEvent(GstPad*, GstPadProbeInfo* info, gpointer self)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    // Earlier events such as stream start or caps pass untouched, and the probe stays for the next
    // one.
    if (GST_EVENT_TYPE(event) != GST_EVENT_CUSTOM_DOWNSTREAM_STICKY || !gst_event_has_name(event, "http-headers"))
        return GST_PAD_PROBE_OK;
    const GstStructure* headers = nullptr;
    const GstStructure* s = gst_event_get_structure(event);
    // Without a response-headers structure, headers stays null, which acceptsByteRanges counts as
    // refusal.
    if (gst_structure_has_field_typed(s, "response-headers", GST_TYPE_STRUCTURE))
        headers = gst_value_get_structure(gst_structure_get_value(s, "response-headers"));
    // The first response decides; a refused server never turns seekable again.
    if (!acceptsByteRanges(headers)) static_cast<HttpRangeWatch*>(self)->refused_ = true;
    // Removed after the first headers event whatever it said, so later responses never change the
    // flag.
    return GST_PAD_PROBE_REMOVE;
}

bool HttpRangeWatch::acceptsByteRanges(const GstStructure* responseHeaders)
{
    if (!responseHeaders) return false;
    const int n = gst_structure_n_fields(responseHeaders);
    for (int i = 0; i < n; ++i) {
        const gchar* name = gst_structure_nth_field_name(responseHeaders, i);
        // Names are compared ignoring case, and only the first Accept-Ranges field found decides.
        if (g_ascii_strcasecmp(name, "Accept-Ranges") != 0) continue;
        const GValue* value = gst_structure_get_value(responseHeaders, name);
        // A header sent more than once comes as an array of its values.
        if (GST_VALUE_HOLDS_ARRAY(value)) {
            for (guint k = 0; k < gst_value_array_get_size(value); ++k)
                if (namesBytes(gst_value_array_get_value(value, k))) return true;
            return false;
        }
        return namesBytes(value);
    }
    return false;
}

bool HttpRangeWatch::namesBytes(const GValue* value)
{
    // A value that is not a string, or a null string, names no unit.
    if (!G_VALUE_HOLDS_STRING(value) || !g_value_get_string(value)) return false;
    // "bytes", possibly among other units: "none, bytes".
    gchar** units = g_strsplit(g_value_get_string(value), ",", -1);
    bool bytes = false;
    // Each piece is trimmed before the comparison, so "none, bytes" matches on its second piece;
    // the loop stops at the first match.
    for (gchar** u = units; *u && !bytes; ++u) bytes = g_ascii_strcasecmp(g_strstrip(*u), "bytes") == 0;
    g_strfreev(units);
    return bytes;
}

}  // namespace zm
