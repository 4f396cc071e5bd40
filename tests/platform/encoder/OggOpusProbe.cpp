/*
 * Decodes an Ogg Opus file through a GStreamer pipeline and collects OggOpusFacts. The pipeline
 * runs from a file source through the Ogg demuxer, the Opus decoder and a converter to an app
 * sink. The demuxer's output pad appears only once a stream is found, so onPad links it to the
 * decoder and records its media type in a Linking shared with the call. Samples are pulled until
 * end of stream or a 10 s wait, then the bus is drained for errors and tags.
 */
#include "tests/platform/encoder/OggOpusProbe.h"

#include <gst/app/gstappsink.h>
#include <gst/audio/audio.h>
#include <gst/gst.h>

namespace zmtest {

namespace {

// Reaches onPad through the signal's data pointer. It lives on probeOggOpus's stack, which
// outlasts the pipeline's running state.
struct Linking {
    GstElement* decoder;
    std::string caps;
};

void onPad(GstElement*, GstPad* pad, gpointer data)
{
    auto* linking = static_cast<Linking*>(data);
    // Records the media type of each new pad that already has caps, so the last such pad wins.
    // Only the first pad is linked, because after that the decoder's sink is taken.
    if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
        linking->caps = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        gst_caps_unref(caps);
    }
    GstPad* sink = gst_element_get_static_pad(linking->decoder, "sink");
    if (!gst_pad_is_linked(sink)) gst_pad_link(pad, sink);
    gst_object_unref(sink);
}

void readTags(GstTagList* tags, OggOpusFacts& facts)
{
    // Copies a tag's text when it is present and leaves the field unchanged otherwise. g_free
    // accepts the null left by a missing tag.
    auto take = [tags](const char* tag, std::string& out) {
        gchar* value = nullptr;
        if (gst_tag_list_get_string(tags, tag, &value)) out = value;
        g_free(value);
    };
    take(GST_TAG_TITLE, facts.title);
    take(GST_TAG_ARTIST, facts.artist);
    take(GST_TAG_COPYRIGHT, facts.copyright);
}

}  // namespace

OggOpusFacts probeOggOpus(const std::string& path)
{
    // GStreamer is initialised once per process, and later probes reuse it.
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    OggOpusFacts facts;
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* demux = gst_element_factory_make("oggdemux", nullptr);
    GstElement* decoder = gst_element_factory_make("opusdec", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, demux, decoder, convert, sink, nullptr);
    g_object_set(source, "location", path.c_str(), nullptr);
    GstCaps* s16 = gst_caps_from_string("audio/x-raw, format=S16LE");
    // With sync off, the sink takes samples as fast as they decode instead of at playback speed.
    // The S16LE caps fix the frame size used to count samples.
    g_object_set(sink, "sync", FALSE, "caps", s16, nullptr);
    gst_caps_unref(s16);
    gst_element_link(source, demux);
    gst_element_link_many(decoder, convert, sink, nullptr);
    Linking linking{decoder, {}};
    g_signal_connect(demux, "pad-added", G_CALLBACK(onPad), &linking);

    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    // Returns null at end of stream, or after 10 s with no sample. Bytes per frame turn buffer
    // sizes into frames per channel: a 3840-byte stereo buffer holds 3840 / 4 = 960.
    while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), 10 * GST_SECOND)) {
        GstAudioInfo info;
        if (gst_audio_info_from_caps(&info, gst_sample_get_caps(sample))) {
            facts.channels = GST_AUDIO_INFO_CHANNELS(&info);
            facts.rate = GST_AUDIO_INFO_RATE(&info);
            facts.samples += gst_buffer_get_size(gst_sample_get_buffer(sample)) / GST_AUDIO_INFO_BPF(&info);
        }
        gst_sample_unref(sample);
    }
    // A timeout leaves the sink short of end of stream, so decoded is false.
    facts.decoded = gst_app_sink_is_eos(GST_APP_SINK(sink));
    GstBus* bus = gst_element_get_bus(pipeline);
    // Nothing else reads the bus, so the messages posted during decoding are still queued here. An
    // error clears decoded, and each tag message overwrites earlier values of the same tags.
    while (GstMessage* m = gst_bus_pop(bus)) {
        if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) facts.decoded = false;
        if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_TAG) {
            GstTagList* tags = nullptr;
            gst_message_parse_tag(m, &tags);
            readTags(tags, facts);
            // gst_message_parse_tag hands over a reference, which is released here.
            gst_tag_list_unref(tags);
        }
        gst_message_unref(m);
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    // Read after the pipeline has stopped, when onPad can no longer write it.
    facts.streamCaps = linking.caps;
    return facts;
}

}  // namespace zmtest
