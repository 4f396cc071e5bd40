/*
 * Turns a GStreamer base sink into the front end of the process-wide EncodingJob. setCaps converts
 * the negotiated caps into a PcmFormat for the job, render maps each buffer and hands it on with
 * its running-time start, waitEvent closes the job once the base class has passed an end-of-stream
 * event, and changeState opens the job on PAUSED to PLAYING and closes it on PAUSED to READY. The
 * instance flag `ended` keeps a stream that has already ended from opening a new job until READY
 * to PAUSED clears it. The type is registered on first use.
 */
#include "export/audio/NetsoundElement.h"

#include "export/audio/EncodingJob.h"
#include "export/audio/NetsoundSettings.h"
#include "platform/media/ElementType.h"
#include "platform/media/GstRef.h"

#include <gst/audio/audio.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>


namespace zm::netsound {

namespace {

GST_DEBUG_CATEGORY_STATIC(netsoundDebug);
#define GST_CAT_DEFAULT netsoundDebug

// GstBaseSink must stay the first member, because the callbacks reinterpret_cast the sink or
// element pointer to this struct.
struct ZmNetsound {
    GstBaseSink parent;
    bool ended;  // the end of the stream closed the job: no new job until the element is reset
};

struct ZmNetsoundClass {
    GstBaseSinkClass parentClass;
};

// Set in classInit; changeState and waitEvent chain up through it.
gpointer parentClass = nullptr;

GstBaseSinkClass* baseClass() { return GST_BASE_SINK_CLASS(parentClass); }

void postFailure(GstElement* element, const char* what, HRESULT result)
{
    // Posts an error message on the bus, with the encoder result in hex in the debug text.
    GST_ELEMENT_ERROR(element, RESOURCE, WRITE, ("%s", what), ("encoder result 0x%08x", static_cast<unsigned>(result)));
}

gboolean setCaps(GstBaseSink* sink, GstCaps* caps)
{
    GST_DEBUG_OBJECT(sink, "caps %" GST_PTR_FORMAT, caps);
    GstAudioInfo info;
    // Float caps fail here, and returning FALSE refuses the caps during negotiation.
    if (!gst_audio_info_from_caps(&info, caps) || !GST_AUDIO_INFO_IS_INTEGER(&info)) return FALSE;
    PcmFormat format;
    format.channels = static_cast<std::uint16_t>(GST_AUDIO_INFO_CHANNELS(&info));
    format.samplesPerSecond = static_cast<std::uint32_t>(GST_AUDIO_INFO_RATE(&info));
    format.blockAlign = static_cast<std::uint16_t>(GST_AUDIO_INFO_BPF(&info));
    // Bytes per frame times rate, e.g. 44100 Hz stereo S16LE has 4 bytes per frame, giving 176400.
    format.avgBytesPerSecond = format.samplesPerSecond * format.blockAlign;
    format.bitsPerSample = static_cast<std::uint16_t>(GST_AUDIO_INFO_WIDTH(&info));
    // setFormat returns false while a job is open with a different format, so the caps are refused
    // then.
    return EncodingJob::process().setFormat(format);
}

GstFlowReturn render(GstBaseSink* sink, GstBuffer* buffer)
{
    std::optional<std::int64_t> start;
    // Without a PTS or a time segment the start stays empty, and the job treats the buffer as
    // following the data before it.
    if (GST_BUFFER_PTS_IS_VALID(buffer) && sink->segment.format == GST_FORMAT_TIME) {
        const guint64 t = gst_segment_to_running_time(&sink->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
        // gst_segment_to_running_time returns GST_CLOCK_TIME_NONE for a PTS outside the segment,
        // and that buffer is also given no start.
        if (t != GST_CLOCK_TIME_NONE) start = static_cast<std::int64_t>(t);
    }
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
    GST_LOG_OBJECT(sink, "%" G_GSIZE_FORMAT " bytes at running time %" GST_TIME_FORMAT, map.size, GST_TIME_ARGS(start ? GstClockTime(*start) : GST_CLOCK_TIME_NONE));
    const HRESULT result = EncodingJob::process().encode(start, map.data, map.size);
    // The mapping is released before the result is checked, so a failure path does not leak the
    // map.
    gst_buffer_unmap(buffer, &map);
    if (failed(result)) {
        postFailure(GST_ELEMENT(sink), "The audio encoder failed", result);
        return GST_FLOW_ERROR;
    }
    return GST_FLOW_OK;
}

GstFlowReturn waitEvent(GstBaseSink* sink, GstEvent* event)
{
    // A non-OK result from the base class, such as when flushing, is returned unchanged and the
    // job stays open.
    const GstFlowReturn ret = baseClass()->wait_event(sink, event);
    if (ret != GST_FLOW_OK || GST_EVENT_TYPE(event) != GST_EVENT_EOS) return ret;
    // The file is finished before the end-of-stream message goes out.
    reinterpret_cast<ZmNetsound*>(sink)->ended = true;
    const HRESULT result = EncodingJob::process().close();
    if (failed(result)) {
        postFailure(GST_ELEMENT(sink), "The audio file could not be finished", result);
        return GST_FLOW_ERROR;
    }
    return GST_FLOW_OK;
}

GstStateChangeReturn changeState(GstElement* element, GstStateChange transition)
{
    auto* self = reinterpret_cast<ZmNetsound*>(element);
    // A fresh READY to PAUSED run may open a new job again.
    if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) self->ended = false;
    // The job opens before chaining up, so a failure stops the transition before the parent class
    // changes state.
    if (transition == GST_STATE_CHANGE_PAUSED_TO_PLAYING && !self->ended) {
        const HRESULT result = EncodingJob::process().open(NetsoundSettings::process().values());
        if (failed(result)) {
            postFailure(element, "The audio encoder could not start", result);
            return GST_STATE_CHANGE_FAILURE;
        }
    }
    const GstStateChangeReturn ret = GST_ELEMENT_CLASS(parentClass)->change_state(element, transition);
    // Closing comes after chaining up. A failure only posts an error and does not change the
    // returned state result; after an end-of-stream close this close finds no job open and gives
    // S_OK.
    if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) {
        const HRESULT result = EncodingJob::process().close();
        if (failed(result)) postFailure(element, "The audio file could not be finished", result);
    }
    return ret;
}

void classInit(gpointer klass, gpointer)
{
    parentClass = g_type_class_peek_parent(klass);
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Real Media Audio Render", "Sink/Audio", "Encodes the sound it receives into a file",
                                          "Zelmarin");
    // The engine converts and resamples: any interleaved integer PCM it takes.
    const GstRef<GstCaps> caps = adoptRef(gst_caps_from_string("audio/x-raw, format=(string){ U8, S16LE, S24LE, S32LE }, layout=(string)interleaved, "
                                                               "rate=(int)[ 1, 2147483647 ], channels=(int)[ 1, 8 ]"));
    gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, caps.get()));
    element->change_state = changeState;
    auto* sink = GST_BASE_SINK_CLASS(klass);
    sink->set_caps = setCaps;
    sink->render = render;
    sink->wait_event = waitEvent;
}

void instanceInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<ZmNetsound*>(instance)->ended = false;
    // With sync off the base class does not hold rendering back until a buffer's clock time.
    gst_base_sink_set_sync(GST_BASE_SINK(instance), FALSE);
}

GType netsoundType()
{
    // A function-local static, so the type is registered once even when several threads create
    // elements.
    static const GType type = ElementType::registerType({GST_TYPE_BASE_SINK, "ZmNetsound", "zmnetsound", sizeof(ZmNetsoundClass),
                                                         classInit, sizeof(ZmNetsound), instanceInit, &netsoundDebug,
                                                         "Zelmarin sound encoder sink"});
    return type;
}

}  // namespace

GstElement* NetsoundElement::create()
{
    return ElementType::make(netsoundType);
}

}  // namespace zm::netsound
