/*
 * Builds and drives one GStreamer pipeline that turns timed PCM blocks into an Ogg Opus file:
 * appsrc, audiorate, audioconvert, audioresample, capsfilter, opusenc, oggmux and filesink, in
 * that order. start checks the input, links and configures the chain and sets it playing. encode
 * pushes copies of blocks and waits while appsrc's queue is over its limit, woken by need-data
 * through drained. finish sends end-of-stream and waits for it to reach the sink. failed polls the
 * bus for errors and remembers the first one.
 */
#include "platform/encoder/OggOpusStream.h"

#include "platform/media/GstRef.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <chrono>
#include <iterator>

namespace zm::encoder {

namespace {

constexpr GstClockTime kFinishBound = 30 * GST_SECOND;
// This is appsrc's max-bytes. With min-percent 50, need-data fires once fewer than 128 KiB are
// queued, and encode waits while more than 256 KiB are.
constexpr guint64 kQueueBytes = 256 * 1024;
// How long a full queue may stay full before the stream counts as stuck.
constexpr auto kDrainBound = std::chrono::seconds(30);

// 8 bits maps to unsigned and wider samples to signed little-endian; any other width gives null,
// so start refuses it.
const char* rawFormat(std::uint32_t bits)
{
    switch (bits) {
    case 8: return "U8";
    case 16: return "S16LE";
    case 24: return "S24LE";
    case 32: return "S32LE";
    default: return nullptr;
    }
}

bool ensureGstreamer()
{
    return gst_is_initialized() || gst_init_check(nullptr, nullptr, nullptr);
}

GstElement* make(GstElement* bin, const char* factory)
{
    GstElement* e = gst_element_factory_make(factory, nullptr);
    if (e) gst_bin_add(GST_BIN(bin), e);
    return e;
}

}  // namespace

bool OggOpusStream::available()
{
    if (!ensureGstreamer()) return false;
    for (const char* factory : {"appsrc", "audiorate", "audioconvert", "audioresample", "opusenc", "oggmux", "filesink"}) {
        if (!adoptRef(gst_element_factory_find(factory))) return false;
    }
    return true;
}

std::unique_ptr<OggOpusStream> OggOpusStream::start(const std::string& file, const PcmInput& input, const OpusFlavour& flavour,
                                                    const StreamTags& tags)
{
    const char* format = rawFormat(input.bitsPerSample);
    if (!format || input.samplesPerSecond == 0 || input.channels == 0 || input.channels > 8 || !ensureGstreamer()) return nullptr;
    std::unique_ptr<OggOpusStream> s(new OggOpusStream);
    s->input_ = input;
    s->frameBytes_ = input.bitsPerSample / 8 * input.channels;
    // The block is 20 ms of whole frames, at least one. At 44100 Hz, 16-bit stereo, frames are 4
    // bytes and 882 of them make 3528 bytes; a rate below 50 still gives one frame.
    s->blockSize_ = std::max<std::uint32_t>(1, input.samplesPerSecond / 50) * s->frameBytes_;

    s->pipeline_ = adoptRef(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new("zm-opus-engine"))));
    GstElement* bin = s->pipeline_.get();
    GstElement* chain[] = {make(bin, "appsrc"), make(bin, "audiorate"), make(bin, "audioconvert"), make(bin, "audioresample"),
                           make(bin, "capsfilter"), make(bin, "opusenc"), make(bin, "oggmux"), make(bin, "filesink")};
    for (GstElement* e : chain)
        if (!e) return nullptr;
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
        if (!gst_element_link(chain[i], chain[i + 1])) return nullptr;
    s->source_ = chain[0];

    const GstRef<GstCaps> caps =
        adoptRef(gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, format, "layout", G_TYPE_STRING, "interleaved", "rate",
                                     G_TYPE_INT, gint(input.samplesPerSecond), "channels", G_TYPE_INT, gint(input.channels), nullptr));
    // Time format gives appsrc a time segment, so the timestamps encode sets are read as stream
    // times.
    g_object_set(s->source_, "caps", caps.get(), "format", GST_FORMAT_TIME, "max-bytes", kQueueBytes, "min-percent", 50u, nullptr);
    // A blocking push would wait forever once the pipeline failed: the queue is waited on here,
    // woken when it runs low, and the pipeline looked at meanwhile.
    GstAppSrcCallbacks callbacks{};
    // self is the stream object, which outlives the running pipeline because the destructor stops
    // the pipeline first; drained runs on appsrc's streaming thread.
    callbacks.need_data = [](GstAppSrc*, guint, gpointer self) { static_cast<OggOpusStream*>(self)->drained(); };
    gst_app_src_set_callbacks(GST_APP_SRC(s->source_), &callbacks, s.get(), nullptr);
    g_object_set(chain[1], "tolerance", guint64(40 * GST_MSECOND), nullptr);
    const GstRef<GstCaps> out = adoptRef(gst_caps_new_simple("audio/x-raw", "channels", G_TYPE_INT, gint(flavour.channels), nullptr));
    // This forces the flavour's channel count, so audioconvert mixes the input up or down to it.
    g_object_set(chain[4], "caps", out.get(), nullptr);

    GstElement* encoder = chain[5];
    g_object_set(encoder, "bitrate", gint(flavour.bitrate), nullptr);
    gst_util_set_object_arg(G_OBJECT(encoder), "audio-type", flavour.voice ? "voice" : "generic");
    if (flavour.bandwidth) gst_util_set_object_arg(G_OBJECT(encoder), "bandwidth", flavour.bandwidth);
    if (GST_IS_TAG_SETTER(encoder)) {
        const GstRef<GstTagList> owned = adoptRef(gst_tag_list_new_empty());
        GstTagList* list = owned.get();
        auto add = [list](const char* tag, const std::string& value) {
            if (!value.empty() && g_utf8_validate(value.c_str(), -1, nullptr)) gst_tag_list_add(list, GST_TAG_MERGE_REPLACE, tag, value.c_str(), nullptr);
        };
        add(GST_TAG_TITLE, tags.title);
        add(GST_TAG_ARTIST, tags.author);
        add(GST_TAG_COPYRIGHT, tags.copyright);
        gst_tag_setter_merge_tags(GST_TAG_SETTER(encoder), list, GST_TAG_MERGE_REPLACE);
    }
    g_object_set(chain[7], "location", file.c_str(), nullptr);

    // An error already posted while starting also counts. Returning null destroys s, which stops
    // the pipeline.
    if (gst_element_set_state(bin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE || s->failed()) return nullptr;
    return s;
}

OggOpusStream::~OggOpusStream()
{
    if (pipeline_) gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
}

bool OggOpusStream::failed()
{
    if (failed_) return true;
    const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(pipeline_.get()));
    // This check does not block. It takes the first error message, if any, and discards messages
    // of other types ahead of it; once an error has been seen, the result stays true.
    if (adoptRef(gst_bus_pop_filtered(bus.get(), GST_MESSAGE_ERROR))) failed_ = true;
    return failed_;
}

bool OggOpusStream::encode(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t count)
{
    if (finished_ || failed()) return false;
    if (count == 0) return true;
    if (!data) return false;
    GstBuffer* buffer = gst_buffer_new_memdup(data, count);
    GST_BUFFER_PTS(buffer) = GstClockTime(timeMs) * GST_MSECOND;
    // Duration counts whole frames: 3528 bytes of 4-byte frames at 44100 Hz are 882 frames, which
    // is 20 ms.
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(count / frameBytes_, GST_SECOND, input_.samplesPerSecond);
    if (gst_app_src_push_buffer(GST_APP_SRC(source_), buffer) != GST_FLOW_OK) return false;
    const auto giveUp = std::chrono::steady_clock::now() + kDrainBound;
    std::unique_lock lock(drainLock_);
    // The push itself does not block, so the queue can pass its limit. The loop then waits in 50
    // ms slices, is woken earlier by need-data, and checks for failure and the deadline on each
    // pass.
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source_)) > kQueueBytes) {
        if (failed() || std::chrono::steady_clock::now() > giveUp) return false;
        drain_.wait_for(lock, std::chrono::milliseconds(50));
    }
    return !failed();
}

void OggOpusStream::drained()
{
    // Notifying under the lock keeps a wake-up from falling between encode's level check and its
    // wait.
    std::lock_guard lock(drainLock_);
    drain_.notify_all();
}

bool OggOpusStream::finish()
{
    // Repeated calls return the first result without sending end-of-stream again.
    if (finished_) return !failed_;
    finished_ = true;
    if (failed() || gst_app_src_end_of_stream(GST_APP_SRC(source_)) != GST_FLOW_OK) return false;
    const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(pipeline_.get()));
    const GstRef<GstMessage> m =
        adoptRef(gst_bus_timed_pop_filtered(bus.get(), kFinishBound, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
    // A timeout gives no message and so, like an error, counts as an incomplete file.
    const bool whole = m && GST_MESSAGE_TYPE(m.get()) == GST_MESSAGE_EOS;
    failed_ = !whole;
    // Stopping closes the file before the caller looks at it.
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    return whole;
}

}  // namespace zm::encoder
