/*
 * Defines a GstBaseSink subclass that re-encodes what it renders. Each instance owns a Shared
 * block holding the settings, the last caps and an Encoder pipeline of its own. start opens the
 * encoder, and render pushes a copy of each frame, retimed to its running time, into the encoder's
 * appsrc. The end of the stream, stop or RmVideoSink::finish ends the encoder's stream and waits
 * for its EOS. Every virtual method and RmVideoSink function takes Shared::lock, except position,
 * which reads an atomic.
 */
#include "tools/rmvideo/RmVideoSink.h"

#include "tools/rmvideo/Vp8Tuning.h"
#include "platform/media/ElementType.h"
#include "platform/media/GstRef.h"

#include <gst/app/gstappsrc.h>
#include <gst/base/gstbasesink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <mutex>

namespace zm::rmvideo {

namespace {

GST_DEBUG_CATEGORY_STATIC(rmvideoDebug);
#define GST_CAT_DEFAULT rmvideoDebug

constexpr GstClockTime kFinishWait = 10 * GST_SECOND;
// 16 << 20 is 16,777,216 bytes. With block TRUE the push in render waits instead of growing the
// queue, and it waits with Shared::lock held, so calls from other threads wait too.
constexpr guint64 kQueuedBytes = 16 << 20;  // frames waiting for the encoder block the sink beyond this

// The encoder pipeline: appsrc ! videorate ! capsfilter ! vp8enc ! matroskamux ! filesink.
struct Encoder {
    // A null pipeline means no encoder is open.
    GstRef<GstElement> pipeline;
    GstElement* source = nullptr;  // borrowed from the pipeline
    // Set once the encoder's stream is ended, so render pushes nothing more and a second finish
    // returns at once.
    bool finished = false;

    ~Encoder() { close(); }

    // Builds and starts it; the error text on failure (nothing left open then).
    QByteArray open(const EncoderSettings& s, GstCaps* caps)
    {
        pipeline = adoptRef(gst_pipeline_new("zmrmvideo-encoder"));
        source = gst_element_factory_make("appsrc", nullptr);
        GstElement* rate = gst_element_factory_make("videorate", nullptr);
        GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
        GstElement* vp8 = gst_element_factory_make("vp8enc", nullptr);
        GstElement* mux = gst_element_factory_make("matroskamux", nullptr);
        GstElement* file = gst_element_factory_make("filesink", nullptr);
        if (!source || !rate || !filter || !vp8 || !mux || !file) {
            // Elements not yet added are floating and held by no bin; sinking and dropping them
            // frees them.
            for (GstElement* e : {source, rate, filter, vp8, mux, file})
                if (e) adoptRef(GST_ELEMENT(gst_object_ref_sink(e)));
            // Cleared so render and setCaps, which test source, see no encoder.
            source = nullptr;
            close();
            return "The VP8 encoder or the Matroska writer is missing";
        }
        gst_bin_add_many(GST_BIN(pipeline.get()), source, rate, filter, vp8, mux, file, nullptr);
        // Buffers carry times, and blocking plus the byte cap bound the queue.
        g_object_set(source, "format", GST_FORMAT_TIME, "block", TRUE, "max-bytes", kQueuedBytes, nullptr);
        // Without caps here, setCaps puts them on the source once they arrive.
        if (caps) g_object_set(source, "caps", caps, nullptr);
        // Only the frame rate is fixed, so videorate drops or repeats frames to reach it; for
        // example, 7.5 becomes 15/2.
        const Fraction fps = frameRateFraction(s.frameRate);
        const GstRef<GstCaps> out = adoptRef(gst_caps_new_simple("video/x-raw", "framerate", GST_TYPE_FRACTION, fps.num, fps.den, nullptr));
        g_object_set(filter, "caps", out.get(), nullptr);
        const Vp8Tuning tuning = vp8TuningFor(s.speedVsQuality);
        // The graph plays in real time: the encoder keeps up with it.
        g_object_set(vp8, "deadline", gint64(1), "cpu-used", tuning.cpuUsed, "max-quantizer", tuning.maxQuantizer, nullptr);
        // Tags go to the muxer as a tag setter; empty texts are left out, and an empty list is not
        // merged.
        setTags(mux, s);
        g_object_set(file, "location", s.file.constData(), nullptr);
        if (!gst_element_link_many(source, rate, filter, vp8, mux, file, nullptr)) {
            close();
            return "The encoder pipeline cannot be linked";
        }
        // On failure the first error on the encoder's bus, if one was posted, gives the text.
        if (gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            QByteArray text = takeError();
            close();
            return text.isEmpty() ? QByteArray("The output file cannot be written") : text;
        }
        return {};
    }

    static void setTags(GstElement* mux, const EncoderSettings& s)
    {
        const GstRef<GstTagList> tags = adoptRef(gst_tag_list_new_empty());
        if (!s.title.isEmpty()) gst_tag_list_add(tags.get(), GST_TAG_MERGE_REPLACE, GST_TAG_TITLE, s.title.constData(), nullptr);
        if (!s.author.isEmpty()) gst_tag_list_add(tags.get(), GST_TAG_MERGE_REPLACE, GST_TAG_ARTIST, s.author.constData(), nullptr);
        if (!s.copyright.isEmpty()) gst_tag_list_add(tags.get(), GST_TAG_MERGE_REPLACE, GST_TAG_COPYRIGHT, s.copyright.constData(), nullptr);
        if (!gst_tag_list_is_empty(tags.get())) gst_tag_setter_merge_tags(GST_TAG_SETTER(mux), tags.get(), GST_TAG_MERGE_REPLACE);
    }

    // The first error the encoder pipeline reported, taken off its bus; empty when none.
    QByteArray takeError()
    {
        if (!pipeline) return {};
        // A non-blocking pop that takes only the first ERROR message; later ones stay for the next
        // call.
        return errorText(adoptRef(gst_bus_pop_filtered(adoptRef(gst_element_get_bus(pipeline.get())).get(), GST_MESSAGE_ERROR)));
    }

    static QByteArray errorText(const GstRef<GstMessage>& m)
    {
        if (!m) return {};
        // Any other message, or an error without a GError, reads as this general text.
        QByteArray text("Encoding failed");
        if (GST_MESSAGE_TYPE(m.get()) == GST_MESSAGE_ERROR) {
            GstRef<GError> error;
            gst_message_parse_error(m.get(), error.out(), nullptr);
            if (error) text = error->message;
        }
        return text;
    }

    // Ends the stream and waits (bounded) until the file is written whole; the error text if not.
    QByteArray finish()
    {
        if (!pipeline || finished) return {};
        // Set before the wait so render drops frames that arrive meanwhile.
        finished = true;
        gst_app_src_end_of_stream(GST_APP_SRC(source));
        // Waits up to kFinishWait (10 s) for EOS or an error; the pipeline stays PLAYING until
        // close.
        const GstRef<GstMessage> m =
            adoptRef(gst_bus_timed_pop_filtered(adoptRef(gst_element_get_bus(pipeline.get())).get(), kFinishWait, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        if (!m) return "The output file was not finished in time";
        if (GST_MESSAGE_TYPE(m.get()) == GST_MESSAGE_EOS) return {};
        return errorText(m);
    }

    void close()
    {
        if (!pipeline) return;
        // Going to NULL before the reference is dropped brings the file sink down with it.
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        pipeline.reset();
        source = nullptr;
    }
};

struct Shared {
    std::mutex lock;  // settings, caps, encoding; the encoder itself runs on the streaming thread
    EncoderSettings settings;
    GstRef<GstCaps> caps;
    bool encoding = false;
    Encoder encoder;
    // The running time of the last frame pushed; it is NONE until the first frame, so any first
    // time passes.
    GstClockTime lastTime = GST_CLOCK_TIME_NONE;
    // Atomic so position() reads it without the lock.
    std::atomic<std::int64_t> position{0};
};

struct ZmRmVideoSink {
    // The first member, so the instance pointer casts both to the base sink and to this struct.
    GstBaseSink parent;
    // Set where the element is made and read on streaming threads: GStreamer's own locks order
    // the two, which ThreadSanitizer cannot see through; the atomic shows it (memory is zeroed).
    std::atomic<Shared*> shared;
};

struct ZmRmVideoSinkClass {
    GstBaseSinkClass parentClass;
};

// The base sink class, set in classInit; finalize and event chain to it.
gpointer parentClass = nullptr;

Shared& sharedOf(gpointer element) { return *reinterpret_cast<ZmRmVideoSink*>(element)->shared.load(std::memory_order_acquire); }

void finalize(GObject* object)
{
    Shared* s = reinterpret_cast<ZmRmVideoSink*>(object)->shared.load(std::memory_order_acquire);
    // Deleting Shared destroys its Encoder, which closes any pipeline still open.
    delete s;
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

gboolean start(GstBaseSink* sink)
{
    Shared& s = sharedOf(sink);
    std::lock_guard lock(s.lock);
    // Each start begins a fresh run, resetting position, last time and the finished flag before
    // the encoder opens.
    s.position = 0;
    s.lastTime = GST_CLOCK_TIME_NONE;
    s.encoder.finished = false;
    if (s.settings.file.isEmpty()) {
        GST_ELEMENT_ERROR(sink, RESOURCE, NOT_FOUND, ("No output file is set"), (nullptr));
        return FALSE;
    }
    const QByteArray error = s.encoder.open(s.settings, s.caps.get());
    if (!error.isEmpty()) {
        GST_ELEMENT_ERROR(sink, RESOURCE, OPEN_WRITE, ("%s: %s", s.settings.file.constData(), error.constData()), (nullptr));
        return FALSE;
    }
    // Only a successful open marks the element as encoding, which stop, finish, EOS and
    // setSettings test.
    s.encoding = true;
    GST_DEBUG_OBJECT(sink, "encoding into %s", s.settings.file.constData());
    return TRUE;
}

// Finishes the file; an encoder failure becomes the element's error.
bool finishFile(GstBaseSink* sink, Shared& s)
{
    const QByteArray error = s.encoder.finish();
    if (error.isEmpty()) return true;
    GST_ELEMENT_ERROR(sink, RESOURCE, WRITE, ("%s: %s", s.settings.file.constData(), error.constData()), (nullptr));
    return false;
}

gboolean stop(GstBaseSink* sink)
{
    Shared& s = sharedOf(sink);
    std::lock_guard lock(s.lock);
    // The file is finished only when start opened it. The encoder is closed and encoding cleared
    // even when finishing failed, and that failure is returned.
    const bool ok = !s.encoding || finishFile(sink, s);
    GST_DEBUG_OBJECT(sink, "stopped at %" GST_TIME_FORMAT "%s", GST_TIME_ARGS(GstClockTime(s.position)), ok ? "" : ", the file failed");
    s.encoder.close();
    s.encoding = false;
    return ok;
}

gboolean setCaps(GstBaseSink* sink, GstCaps* caps)
{
    Shared& s = sharedOf(sink);
    std::lock_guard lock(s.lock);
    GST_DEBUG_OBJECT(sink, "caps %" GST_PTR_FORMAT, caps);
    // Keeps a reference so a later start opens the encoder with these caps; a running encoder gets
    // them at once.
    s.caps = addRef(caps);
    if (s.encoder.source) g_object_set(s.encoder.source, "caps", caps, nullptr);
    return TRUE;
}

GstFlowReturn render(GstBaseSink* sink, GstBuffer* buffer)
{
    Shared& s = sharedOf(sink);
    std::lock_guard lock(s.lock);
    // With no encoder, or a finished one, the frame is shown but not encoded.
    if (!s.encoder.source || s.encoder.finished) return GST_FLOW_OK;
    const GstClockTime t = gst_segment_to_running_time(&sink->segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    // A frame without a time, or at or before the time already encoded (a seek back), would
    // break the file's order: it is shown but not encoded.
    if (!GST_CLOCK_TIME_IS_VALID(t) || (GST_CLOCK_TIME_IS_VALID(s.lastTime) && t <= s.lastTime)) return GST_FLOW_OK;
    // An error the encoder posted since the last frame is taken off its bus and stops the stream.
    const QByteArray error = s.encoder.takeError();
    if (!error.isEmpty()) {
        GST_ELEMENT_ERROR(sink, RESOURCE, WRITE, ("%s: %s", s.settings.file.constData(), error.constData()), (nullptr));
        return GST_FLOW_ERROR;
    }
    // The copy carries the running time as PTS and no DTS, so the encoder sees times in the sink's
    // running time.
    GstBuffer* copy = gst_buffer_copy(buffer);  // shares the frame's memory
    GST_BUFFER_PTS(copy) = t;
    GST_BUFFER_DTS(copy) = GST_CLOCK_TIME_NONE;
    const GstClockTime duration = GST_BUFFER_DURATION(buffer);
    // appsrc takes ownership of copy whatever it returns.
    const GstFlowReturn r = gst_app_src_push_buffer(GST_APP_SRC(s.encoder.source), copy);
    if (r != GST_FLOW_OK) {
        GST_ELEMENT_ERROR(sink, RESOURCE, WRITE, ("%s: the encoder took no more frames", s.settings.file.constData()), (nullptr));
        return GST_FLOW_ERROR;
    }
    GST_LOG_OBJECT(sink, "frame at running time %" GST_TIME_FORMAT, GST_TIME_ARGS(t));
    s.lastTime = t;
    // The end of this frame: t = 2 s with duration 133,333,333 ns gives 2,133,333,333 ns, which
    // GetPosition reports as 2133 ms. A frame without a duration counts only its start.
    s.position = static_cast<std::int64_t>(t + (GST_CLOCK_TIME_IS_VALID(duration) ? duration : 0));
    return GST_FLOW_OK;
}

gboolean event(GstBaseSink* sink, GstEvent* e)
{
    if (GST_EVENT_TYPE(e) == GST_EVENT_EOS) {
        Shared& s = sharedOf(sink);
        std::lock_guard lock(s.lock);
        if (s.encoding) finishFile(sink, s);  // the end of the stream is told once the file is whole
    }
    return GST_BASE_SINK_CLASS(parentClass)->event(sink, e);
}

void classInit(gpointer klass, gpointer)
{
    parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = finalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Real Media Video Renderer", "Sink/Video",
                                          "Encodes the video it renders into a VP8 Matroska file", "Zelmarin");
    // Only I420 frames are accepted, at any size and rate.
    const GstRef<GstCaps> caps = adoptRef(gst_caps_from_string(GST_VIDEO_CAPS_MAKE("I420")));
    gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, caps.get()));
    auto* base = GST_BASE_SINK_CLASS(klass);
    // start and stop run on the element's state changes; set_caps, render and event run on the
    // streaming thread.
    base->start = start;
    base->stop = stop;
    base->set_caps = setCaps;
    base->render = render;
    base->event = event;
}

void instanceInit(GTypeInstance* instance, gpointer)
{
    // Shared is made per instance and freed in finalize; this release store pairs with the acquire
    // loads in sharedOf.
    reinterpret_cast<ZmRmVideoSink*>(instance)->shared.store(new Shared, std::memory_order_release);
    // Sync makes the base sink wait on the clock before render, so frames arrive in step with
    // playback.
    gst_base_sink_set_sync(GST_BASE_SINK(instance), TRUE);
}

GType sinkType()
{
    // A function-local static, so the type is registered once, on first use.
    static const GType type = ElementType::registerType({GST_TYPE_BASE_SINK, "ZmRmVideoSink", "zmrmvideosink",
                                                         sizeof(ZmRmVideoSinkClass), classInit, sizeof(ZmRmVideoSink), instanceInit, &rmvideoDebug,
                                                         "Zelmarin streaming video renderer"});
    return type;
}

}  // namespace

GstElement* RmVideoSink::create()
{
    return ElementType::make(sinkType);
}

bool RmVideoSink::setSettings(GstElement* element, const EncoderSettings& settings)
{
    Shared& s = sharedOf(element);
    std::lock_guard lock(s.lock);
    // Settings change only between runs; a running encoder keeps the settings it opened with.
    if (s.encoding) return false;
    s.settings = settings;
    return true;
}

EncoderSettings RmVideoSink::settings(GstElement* element)
{
    Shared& s = sharedOf(element);
    std::lock_guard lock(s.lock);
    return s.settings;
}

bool RmVideoSink::finish(GstElement* element)
{
    Shared& s = sharedOf(element);
    std::lock_guard lock(s.lock);
    // Ends the file as stop would but leaves the encoder open until stop closes it; later frames
    // are dropped because finished is set.
    return !s.encoding || finishFile(GST_BASE_SINK(element), s);
}

std::int64_t RmVideoSink::position(GstElement* element)
{
    // Read without the lock, so it never waits behind a push blocked in render.
    return sharedOf(element).position.load();
}

}  // namespace zm::rmvideo
