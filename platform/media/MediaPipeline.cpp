#include "platform/media/MediaPipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace zm {

namespace {

constexpr int kSeekWaitMs = 10000;
constexpr int kStateWaitMs = 10000;

void ensureGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

GstElement* make(const char* factory)
{
    return gst_element_factory_make(factory, nullptr);
}

// Copies a mapped BGRx frame into an image of its own.
QImage copyFrame(GstSample* sample)
{
    GstVideoInfo vinfo;
    if (!gst_video_info_from_caps(&vinfo, gst_sample_get_caps(sample))) return {};
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &vinfo, gst_sample_get_buffer(sample), GST_MAP_READ)) return {};
    const int w = GST_VIDEO_FRAME_WIDTH(&frame);
    const int h = GST_VIDEO_FRAME_HEIGHT(&frame);
    QImage image(w, h, QImage::Format_RGB32);
    const auto* src = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    for (int y = 0; y < h; ++y) std::memcpy(image.scanLine(y), src + std::size_t(y) * stride, std::size_t(w) * 4);
    gst_video_frame_unmap(&frame);
    return image;
}

}  // namespace

struct MediaPipeline::Impl {
    enum class WaitResult { Done, Error, Timeout };

    MediaPipeline* q = nullptr;
    GstElement* pipeline = nullptr;
    GstElement* videoSink = nullptr;
    GstElement* volume = nullptr;
    GstElement* panorama = nullptr;
    Setup setup;
    StreamInfo info;
    OAFilterState target = State_Stopped;
    std::int64_t stopTime = -1;
    double rate = 1.0;
    std::int64_t firstFrame = 0;  // stream time of the first frame
    QString lastError;
    MediaEventQueue events;

    // Shared with GStreamer's threads.
    std::mutex mutex;
    std::condition_variable changed;
    int asyncDone = 0;
    int errors = 0;
    QString errorText;
    bool videoLinked = false;
    bool audioLinked = false;
    GstBuffer* prerolled = nullptr;  // the buffer last shown at preroll, until it is rendered
    GstClockTime prerolledPts = GST_CLOCK_TIME_NONE;
    std::int64_t shown = -1;          // stream time of the frame shown
    std::atomic<std::uint64_t> presented{0};

    ~Impl() { teardown(); }

    void teardown()
    {
        if (!pipeline) return;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        // Borrowed elements leave the bin before it goes, so their owners can keep them.
        for (GstElement* e : setup.videoFilters) removeBorrowed(e);
        for (GstElement* e : setup.videoRenderers) removeBorrowed(e);
        if (setup.audioRenderer) removeBorrowed(setup.audioRenderer);
        gst_object_unref(pipeline);
        pipeline = nullptr;
        videoSink = volume = panorama = nullptr;
        std::lock_guard lock(mutex);
        if (prerolled) gst_buffer_unref(prerolled);
        prerolled = nullptr;
        videoLinked = audioLinked = false;
    }

    void removeBorrowed(GstElement* e)
    {
        if (GST_ELEMENT_PARENT(e) != GST_ELEMENT(pipeline)) return;
        gst_element_set_state(e, GST_STATE_NULL);
        gst_bin_remove(GST_BIN(pipeline), e);
    }

    // --- Bus, on any thread --------------------------------------------------------------------

    static GstBusSyncReply onBus(GstBus*, GstMessage* message, gpointer data)
    {
        auto* d = static_cast<Impl*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
            if (GST_MESSAGE_SRC(message) == GST_OBJECT(d->pipeline)) d->signal([d] { ++d->asyncDone; });
            break;
        case GST_MESSAGE_EOS:
            d->events.complete({EC_COMPLETE, S_OK, 0});
            break;
        case GST_MESSAGE_ERROR: {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString text = QString::fromUtf8(error ? error->message : "media error");
            if (error) g_error_free(error);
            d->signal([d, &text] {
                ++d->errors;
                if (d->errorText.isEmpty()) d->errorText = text;
            });
            d->events.complete({EC_ERRORABORT, E_FAIL, 0});
            break;
        }
        default: break;
        }
        return GST_BUS_DROP;
    }

    template <class F>
    void signal(F change)
    {
        {
            std::lock_guard lock(mutex);
            change();
        }
        changed.notify_all();
    }

    // Waits for the pipeline's next ASYNC_DONE after `seen`, or an error after `errorsSeen`.
    WaitResult waitAsync(int seen, int errorsSeen, int timeoutMs)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [&] { return asyncDone > seen || errors > errorsSeen; });
        if (errors > errorsSeen) return WaitResult::Error;
        return asyncDone > seen ? WaitResult::Done : WaitResult::Timeout;
    }

    std::pair<int, int> counters()
    {
        std::lock_guard lock(mutex);
        return {asyncDone, errors};
    }

    // --- Building, on a streaming thread --------------------------------------------------------

    static void onPadAdded(GstElement*, GstPad* pad, gpointer data)
    {
        auto* d = static_cast<Impl*>(data);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        if (!caps) caps = gst_pad_query_caps(pad, nullptr);
        const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
        const bool video = g_str_has_prefix(name, "video/");
        const bool audio = g_str_has_prefix(name, "audio/");
        gst_caps_unref(caps);
        std::lock_guard lock(d->mutex);
        if (video && !d->videoLinked) d->videoLinked = d->linkBranch(pad, d->videoBranch());
        if (audio && !d->audioLinked) d->audioLinked = d->linkBranch(pad, d->audioBranch());
    }

    std::vector<GstElement*> videoBranch()
    {
        std::vector<GstElement*> chain;
        chain.push_back(make("videoconvert"));
        GstElement* bgr = make("capsfilter");
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGR");
        g_object_set(bgr, "caps", caps, nullptr);
        gst_caps_unref(caps);
        chain.push_back(bgr);
        for (GstElement* f : setup.videoFilters) chain.push_back(GST_ELEMENT(gst_object_ref(f)));
        chain.push_back(make("videoconvert"));
        videoSink = makeVideoSink();
        if (setup.videoRenderers.empty()) {
            chain.push_back(videoSink);
            return chain;
        }
        // Further renderers take the same frames through a tee with a queue on each branch.
        GstElement* tee = make("tee");
        chain.push_back(tee);
        addBranchOfTee(tee, {make("queue"), videoSink});
        for (GstElement* r : setup.videoRenderers)
            addBranchOfTee(tee, {make("queue"), make("videoconvert"), GST_ELEMENT(gst_object_ref(r))});
        return chain;
    }

    void addBranchOfTee(GstElement* tee, std::vector<GstElement*> branch)
    {
        for (GstElement* e : branch) gst_bin_add(GST_BIN(pipeline), e);
        for (std::size_t i = 0; i + 1 < branch.size(); ++i) gst_element_link(branch[i], branch[i + 1]);
        gst_element_link(tee, branch.front());
        for (auto it = branch.rbegin(); it != branch.rend(); ++it) gst_element_sync_state_with_parent(*it);
    }

    GstElement* makeVideoSink()
    {
        GstElement* sink = make("appsink");
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
        g_object_set(sink, "caps", caps, "sync", TRUE, "max-buffers", 2, "enable-last-sample", FALSE, nullptr);
        gst_caps_unref(caps);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_preroll = [](GstAppSink* s, gpointer data) {
            return static_cast<Impl*>(data)->onFrame(gst_app_sink_pull_preroll(s), true);
        };
        callbacks.new_sample = [](GstAppSink* s, gpointer data) {
            return static_cast<Impl*>(data)->onFrame(gst_app_sink_pull_sample(s), false);
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        return sink;
    }

    std::vector<GstElement*> audioBranch()
    {
        std::vector<GstElement*> chain{make("audioconvert"), make("audioresample")};
        panorama = make("audiopanorama");
        if (panorama) chain.push_back(panorama);
        chain.push_back(make("audioconvert"));
        volume = make("volume");
        chain.push_back(volume);
        GstElement* sink = setup.audioRenderer ? GST_ELEMENT(gst_object_ref(setup.audioRenderer))
                                               : make(setup.audioSink.toUtf8().constData());
        if (!sink) sink = make("fakesink");
        if (!setup.audioRenderer && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync"))
            g_object_set(sink, "sync", TRUE, nullptr);
        chain.push_back(sink);
        return chain;
    }

    // Adds the chain to the pipeline, links it and the pad to its head. Elements of a chain that
    // cannot be built or linked are taken out again.
    bool linkBranch(GstPad* pad, std::vector<GstElement*> chain)
    {
        const bool complete = std::all_of(chain.begin(), chain.end(), [](GstElement* e) { return e != nullptr; });
        if (!complete) {
            for (GstElement* e : chain)
                if (e) gst_object_unref(e);
            return false;
        }
        for (GstElement* e : chain) gst_bin_add(GST_BIN(pipeline), e);
        bool ok = true;
        for (std::size_t i = 0; ok && i + 1 < chain.size(); ++i) ok = gst_element_link(chain[i], chain[i + 1]);
        GstPad* head = gst_element_get_static_pad(chain.front(), "sink");
        ok = ok && gst_pad_link(pad, head) == GST_PAD_LINK_OK;
        gst_object_unref(head);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) gst_element_sync_state_with_parent(*it);
        return ok;
    }

    // --- Frames, on the video sink's thread ----------------------------------------------------

    GstFlowReturn onFrame(GstSample* sample, bool preroll)
    {
        if (!sample) return GST_FLOW_ERROR;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        const GstClockTime pts = GST_BUFFER_PTS(buffer);
        {
            std::lock_guard lock(mutex);
            // Going from paused to playing renders the prerolled buffer once more: shown already.
            const bool again = !preroll && prerolled == buffer && prerolledPts == pts;
            if (prerolled) gst_buffer_unref(prerolled);
            prerolled = preroll ? gst_buffer_ref(buffer) : nullptr;
            prerolledPts = pts;
            if (again) {
                gst_sample_unref(sample);
                return GST_FLOW_OK;
            }
            const GstSegment* segment = gst_sample_get_segment(sample);
            const guint64 st = segment ? gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts) : pts;
            shown = GST_CLOCK_TIME_IS_VALID(st) ? static_cast<std::int64_t>(st) : shown;
        }
        const QImage image = copyFrame(sample);
        gst_sample_unref(sample);
        const std::int64_t time = shownTime();
        ++presented;
        QMetaObject::invokeMethod(q, [q = q, image, time] { emit q->framePresented(image, time); },
                                  Qt::QueuedConnection);
        return GST_FLOW_OK;
    }

    std::int64_t shownTime()
    {
        std::lock_guard lock(mutex);
        return shown;
    }

    // --- Stream facts after preroll -------------------------------------------------------------

    void readInfo()
    {
        info = StreamInfo{};
        {
            std::lock_guard lock(mutex);
            info.hasVideo = videoLinked;
            info.hasAudio = audioLinked;
        }
        gint64 duration = -1;
        if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration)) info.duration = duration;
        GstQuery* query = gst_query_new_seeking(GST_FORMAT_TIME);
        if (gst_element_query(pipeline, query)) {
            gboolean seekable = FALSE;
            gst_query_parse_seeking(query, nullptr, &seekable, nullptr, nullptr);
            info.seekable = seekable;
        }
        gst_query_unref(query);
        int num = 0, den = 1;
        if (info.hasVideo && videoSink) {
            GstPad* pad = gst_element_get_static_pad(videoSink, "sink");
            if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                const GstStructure* s = gst_caps_get_structure(caps, 0);
                gst_structure_get_int(s, "width", &info.width);
                gst_structure_get_int(s, "height", &info.height);
                gst_structure_get_fraction(s, "framerate", &num, &den);
                gst_caps_unref(caps);
            }
            gst_object_unref(pad);
        }
        info.timing = FrameTiming(num, den, info.duration);
        firstFrame = std::max<std::int64_t>(shownTime(), 0);
    }

    // --- Seeking --------------------------------------------------------------------------------

    // One flushing accurate seek to `start` (ns, stream time) with the stop and rate in force,
    // waited for until the pipeline has prerolled the frame there.
    HRESULT seek(std::int64_t start)
    {
        const auto [seen, errorsSeen] = counters();
        events.resetCompletion();
        const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
        const bool stop = stopTime >= 0;
        if (!gst_element_seek(pipeline, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, std::max<std::int64_t>(start, 0),
                              stop ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stop ? stopTime : GST_CLOCK_TIME_NONE)) {
            lastError = QStringLiteral("The media cannot be positioned");
            return E_FAIL;
        }
        switch (waitAsync(seen, errorsSeen, kSeekWaitMs)) {
        case WaitResult::Done: return S_OK;
        case WaitResult::Error: lastError = errorText; return E_FAIL;
        case WaitResult::Timeout: lastError = QStringLiteral("Positioning timed out"); return VFW_E_TIMEOUT;
        }
        return E_FAIL;
    }

    HRESULT seekFrame(std::int64_t frame)
    {
        return seek(firstFrame + info.timing.seekTarget(frame));
    }

    // The frame shown now, by its stream time.
    std::int64_t shownFrame()
    {
        return info.timing.frameAt(std::max<std::int64_t>(shownTime() - firstFrame, 0) + info.timing.frameDuration() / 2);
    }

    HRESULT setState(GstState state, OAFilterState newTarget)
    {
        if (gst_element_set_state(pipeline, state) == GST_STATE_CHANGE_FAILURE) {
            lastError = QStringLiteral("The media cannot change its state");
            return E_FAIL;
        }
        target = newTarget;
        return S_OK;
    }
};

MediaPipeline::MediaPipeline(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>())
{
    ensureGstreamer();
    d_->q = this;
}

MediaPipeline::~MediaPipeline() = default;

HRESULT MediaPipeline::open(const QString& uri, const Setup& setup)
{
    d_->teardown();
    d_->setup = setup;
    d_->lastError.clear();
    {
        std::lock_guard lock(d_->mutex);
        d_->errorText.clear();
        d_->shown = -1;
    }
    d_->pipeline = gst_pipeline_new(nullptr);
    GstElement* decode = make("uridecodebin");
    g_object_set(decode, "uri", uri.toUtf8().constData(), nullptr);
    g_signal_connect(decode, "pad-added", G_CALLBACK(&Impl::onPadAdded), d_.get());
    gst_bin_add(GST_BIN(d_->pipeline), decode);
    GstBus* bus = gst_element_get_bus(d_->pipeline);
    gst_bus_set_sync_handler(bus, &Impl::onBus, d_.get(), nullptr);
    gst_object_unref(bus);

    const auto [seen, errorsSeen] = d_->counters();
    const GstStateChangeReturn change = gst_element_set_state(d_->pipeline, GST_STATE_PAUSED);
    HRESULT result = S_OK;
    if (change == GST_STATE_CHANGE_FAILURE) {
        result = VFW_E_CANNOT_RENDER;
    } else if (change == GST_STATE_CHANGE_ASYNC) {
        switch (d_->waitAsync(seen, errorsSeen, setup.prerollTimeoutMs)) {
        case Impl::WaitResult::Done: break;
        case Impl::WaitResult::Error: result = VFW_E_CANNOT_RENDER; break;
        case Impl::WaitResult::Timeout: result = VFW_E_TIMEOUT; break;
        }
    }
    {
        std::lock_guard lock(d_->mutex);
        if (succeeded(result) && !d_->videoLinked && !d_->audioLinked) result = VFW_E_CANNOT_RENDER;
        if (failed(result)) d_->lastError = d_->errorText.isEmpty() ? QStringLiteral("The file cannot be rendered") : d_->errorText;
    }
    if (failed(result)) {
        if (d_->events.waitForCompletion(0) != EC_ERRORABORT) d_->events.complete({EC_ERRORABORT, result, 0});
        d_->teardown();
        return result;
    }
    d_->readInfo();
    d_->target = State_Stopped;
    d_->stopTime = -1;
    d_->rate = 1.0;
    return S_OK;
}

bool MediaPipeline::isOpen() const { return d_->pipeline != nullptr; }
const MediaPipeline::StreamInfo& MediaPipeline::info() const { return d_->info; }
QString MediaPipeline::lastError() const { return d_->lastError; }

HRESULT MediaPipeline::run()
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    d_->events.resetCompletion();
    return d_->setState(GST_STATE_PLAYING, State_Running);
}

HRESULT MediaPipeline::pause()
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    return d_->setState(GST_STATE_PAUSED, State_Paused);
}

HRESULT MediaPipeline::stop()
{
    if (!d_->pipeline) return S_OK;
    return d_->setState(GST_STATE_PAUSED, State_Stopped);
}

OAFilterState MediaPipeline::state() const { return d_->target; }

bool MediaPipeline::waitSettled(int timeoutMs)
{
    if (!d_->pipeline) return true;
    const GstStateChangeReturn r =
        gst_element_get_state(d_->pipeline, nullptr, nullptr, GstClockTime(std::max(timeoutMs, 0)) * GST_MSECOND);
    return r != GST_STATE_CHANGE_ASYNC;
}

HRESULT MediaPipeline::setPosition(std::int64_t t)
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    if (!d_->info.seekable) return E_FAIL;
    if (!d_->info.hasVideo || !d_->info.timing.valid()) {
        const std::int64_t end = d_->info.duration >= 0 ? d_->info.duration : t;
        return d_->seek(std::clamp<std::int64_t>(t, 0, end));
    }
    return d_->seekFrame(d_->info.timing.frameForPosition(t));
}

std::int64_t MediaPipeline::position()
{
    if (!d_->pipeline) return 0;
    std::int64_t t = d_->shownTime();
    if (d_->target == State_Running || !d_->info.hasVideo) {
        gint64 now = -1;
        if (gst_element_query_position(d_->pipeline, GST_FORMAT_TIME, &now)) t = now;
    }
    return std::max<std::int64_t>(t - d_->firstFrame, 0);
}

HRESULT MediaPipeline::setStopTime(std::int64_t t)
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    d_->stopTime = t < 0 ? -1 : d_->firstFrame + t;
    if (!d_->info.seekable) return S_OK;
    return d_->info.hasVideo && d_->info.timing.valid() ? d_->seekFrame(d_->shownFrame()) : d_->seek(position());
}

std::int64_t MediaPipeline::stopTime() const
{
    return d_->stopTime < 0 ? -1 : d_->stopTime - d_->firstFrame;
}

HRESULT MediaPipeline::setRate(double rate)
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    if (!(rate > 0)) return E_INVALIDARG;
    d_->rate = rate;
    if (!d_->info.seekable) return S_OK;
    return d_->info.hasVideo && d_->info.timing.valid() ? d_->seekFrame(d_->shownFrame()) : d_->seek(position());
}

double MediaPipeline::rate() const { return d_->rate; }

HRESULT MediaPipeline::setVolume(double linear)
{
    if (!d_->volume) return E_NOTIMPL;
    g_object_set(d_->volume, "volume", std::clamp(linear, 0.0, 1.0), nullptr);
    return S_OK;
}

HRESULT MediaPipeline::setBalance(double pan)
{
    if (!d_->panorama) return E_NOTIMPL;
    g_object_set(d_->panorama, "panorama", static_cast<float>(std::clamp(pan, -1.0, 1.0)), nullptr);
    return S_OK;
}

MediaEventQueue& MediaPipeline::events() { return d_->events; }
GstElement* MediaPipeline::pipeline() const { return d_->pipeline; }
std::uint64_t MediaPipeline::framesPresented() const { return d_->presented; }

}  // namespace zm
