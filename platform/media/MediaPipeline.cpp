#include "platform/media/MediaPipeline.h"

#include "platform/media/BgrFrame.h"
#include "platform/media/FrameCounter.h"
#include "platform/media/GroupPositioning.h"
#include "platform/media/KeyFrameGate.h"
#include "platform/media/MediaLog.h"
#include "platform/media/PositionEngine.h"
#include "platform/media/SeekPositioning.h"
#include "platform/net/RangeProbe.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <optional>
#include <utility>

namespace zm {

namespace {

constexpr int kSeekWaitMs = 10000;
// A web stream's waits are short: a server that stalls must not hold the user-interface thread.
constexpr int kWebWaitMs = 900;
constexpr int kRangeProbeMs = 800;
constexpr int kStateWaitMs = 10000;
constexpr int kCountTimeoutMs = 60000;
constexpr int kPlayStartWaitMs = 500;
constexpr std::int64_t kThreadedPixels = 640 * 480;  // frames this large convert on several threads

void ensureGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] {
#ifdef __GLIBC__
        // Frames are blocks of megabytes. By default glibc maps each one afresh and hands freed heap
        // tops back at once, so every pipeline faults its frame pools in anew, page by page (at 720p
        // that cost more than the colour conversions of the first frame). Kept in the heap, a later
        // pipeline reuses them.
        mallopt(M_MMAP_THRESHOLD, 16 << 20);
        mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
        gst_init(nullptr, nullptr);
    });
}

bool isWebAddress(const QString& uri)
{
    return uri.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) || uri.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

GstElement* make(const char* factory)
{
    return gst_element_factory_make(factory, nullptr);
}

// Wraps a BGRx frame in an image without copying it: the image keeps the buffer mapped and
// referenced until its last copy goes. The image is read-only; writing to it detaches a copy.
// A BGR frame (the filters' own, taken as it leaves them) is wrapped as Format_BGR888 and
// padded to 32 bits on the user-interface thread (see shownImage).
QImage wrapFrame(GstSample* sample)
{
    GstVideoInfo vinfo;
    if (!gst_video_info_from_caps(&vinfo, gst_sample_get_caps(sample))) return {};
    auto* frame = new GstVideoFrame;
    if (!gst_video_frame_map(frame, &vinfo, gst_sample_get_buffer(sample), GST_MAP_READ)) {
        delete frame;
        return {};
    }
    const auto unmap = [](void* data) {
        auto* f = static_cast<GstVideoFrame*>(data);
        gst_video_frame_unmap(f);
        delete f;
    };
    const auto* pixels = static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    const int width = GST_VIDEO_FRAME_WIDTH(frame), height = GST_VIDEO_FRAME_HEIGHT(frame);
    const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    const bool bgr = GST_VIDEO_FRAME_FORMAT(frame) == GST_VIDEO_FORMAT_BGR;
    return QImage(pixels, width, height, stride, bgr ? QImage::Format_BGR888 : QImage::Format_RGB32, unmap, frame);
}

// The frame as the video window takes it (BGRx as QImage::Format_RGB32). A padded copy is made
// here, on the user-interface thread: its block comes from that thread's heap, which the frames
// of earlier pipelines went back to, while a streaming thread's heap would fault it in afresh,
// page by page, at every open.
QImage shownImage(const QImage& frame)
{
    if (frame.format() != QImage::Format_BGR888) return frame;
    return rgb32FromBgr(frame.constBits(), frame.width(), frame.height(), frame.bytesPerLine());
}

// The element's first always pad of a direction (referenced), or null.
GstPad* alwaysPad(GstElement* e, GstPadDirection direction)
{
    for (const GList* t = gst_element_class_get_pad_template_list(GST_ELEMENT_GET_CLASS(e)); t; t = t->next) {
        auto* templ = static_cast<GstPadTemplate*>(t->data);
        if (GST_PAD_TEMPLATE_DIRECTION(templ) == direction && GST_PAD_TEMPLATE_PRESENCE(templ) == GST_PAD_ALWAYS)
            return gst_element_get_static_pad(e, GST_PAD_TEMPLATE_NAME_TEMPLATE(templ));
    }
    return nullptr;
}

// Links a's always output to b's always input; elements without such pads link as GStreamer
// finds. gst_element_link asks each pad of both elements for its caps twice, and each ask runs
// through the converters of the branch linked so far: that cost about a millisecond of every open.
// `check` says what the link itself compares.
bool linkPads(GstElement* a, GstElement* b, GstPadLinkCheck check)
{
    GstPad* src = alwaysPad(a, GST_PAD_SRC);
    GstPad* sink = alwaysPad(b, GST_PAD_SINK);
    const bool ok = src && sink ? gst_pad_link_full(src, sink, check) == GST_PAD_LINK_OK : gst_element_link(a, b);
    if (src) gst_object_unref(src);
    if (sink) gst_object_unref(sink);
    return ok;
}

// The stream time of a timestamp in its segment; a time before the segment's start counts as
// its start (a frame that begins before a seek target).
std::optional<std::int64_t> streamTime(const GstSegment* segment, GstClockTime pts)
{
    if (!GST_CLOCK_TIME_IS_VALID(pts)) return std::nullopt;
    if (!segment) return static_cast<std::int64_t>(pts);
    guint64 st = pts;
    const int sign = gst_segment_to_stream_time_full(segment, GST_FORMAT_TIME, pts, &st);
    return sign > 0 ? static_cast<std::int64_t>(st) : 0;
}

// The running time of a timestamp in its segment; 0 before the segment's start.
std::int64_t runningTime(const GstSegment* segment, GstClockTime pts)
{
    if (!segment || !GST_CLOCK_TIME_IS_VALID(pts)) return 0;
    guint64 rt = 0;
    return gst_segment_to_running_time_full(segment, GST_FORMAT_TIME, pts, &rt) > 0 ? static_cast<std::int64_t>(rt) : 0;
}

}  // namespace

struct MediaPipeline::Impl : PositionEngine {
    enum class WaitResult { Done, Error, Timeout };

    MediaPipeline* q = nullptr;
    GstElement* pipeline = nullptr;
    GstElement* videoSink = nullptr;
    GstElement* volume = nullptr;
    GstElement* panorama = nullptr;
    Setup setup;
    // A stream from a web server, and whether the server answered a range request as asked.
    bool web = false;
    bool rangesServed = false;
    int errorsAtBuild = 0;  // errors before the pipeline was built
    // The audio levels put, kept for a pipeline built again.
    double volumeLevel = 1.0;
    float pan = 0;
    QString uri;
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
    std::mutex linkMutex;  // serialises pad-added handlers; taken before `mutex`, never after it
    std::vector<GstElement*> prebuilt;  // a video branch built ahead that no stream feeds yet (under linkMutex)
    bool allPads = false;               // the source has given all its streams (under linkMutex)
    GstBuffer* prerolled = nullptr;  // the buffer last shown at preroll, until it is rendered
    GstClockTime prerolledPts = GST_CLOCK_TIME_NONE;
    std::int64_t shown = -1;          // stream time of the frame shown
    std::uint64_t received = 0;       // frames the video sink took
    int steps = 0;                    // steps done
    int flushes = 0;                  // flushes that reached the video sink
    int frameFlushes = 0;             // the flush count when the last frame came
    std::int64_t landedRunning = 0;   // running time of the frame prerolled after the last flush
    int playedFlushes = 0;            // the flush count when the pipeline last started playing
    int eosFlushes = -1;              // the flush count when the video stream last ended
    int ends = 0;                     // ends of the video stream
    // After a seek whose frames are badly timed, frames are counted from the one it landed on.
    std::int64_t countedBase = -1;    // the frame landed on, -1: frames known by their timestamps
    std::uint64_t countedFrom = 0;    // frames received when it was shown
    // The same frames as they reach the video sink, stepped ones too: they are timed by their
    // number, so the sink shows them at their pace.
    std::int64_t stampBase = -1;      // the frame landed on, -1: timestamps left as they come
    std::uint64_t stampFrom = 0;      // frames arrived when it was shown
    std::uint64_t arrived = 0;        // frames that reached the video sink
    bool holding = false;             // a positioning is under way: keep its frames back
    QImage held;
    std::int64_t heldTime = -1;
    QImage lastImage;                 // the frame shown now, given again when a positioning stays on it
    std::atomic<std::uint64_t> presented{0};
    // Each positioning starts a new generation: frames of an older one still waiting in the event
    // queue are dropped there, as nothing from before a positioning may be shown after it.
    std::uint64_t generation = 0;
    int pending = 0;  // frames of this generation handed to the event queue, not yet delivered
    // The frames those hand-overs deliver, oldest first. A user-interface thread that falls
    // behind by more than kMostQueued frames gets the newest frame in place of the last one
    // queued, instead of a backlog that grows (each frame holding its buffer) while it stays behind.
    static constexpr std::size_t kMostQueued = 3;
    std::deque<std::pair<QImage, std::int64_t>> queued;
    // The stop, enforced where each stream enters its branch: buffers whose stream time is at or
    // past the cut end that stream there. Demuxers cut segments by packet times, which for
    // program streams ends a frame or two early or late.
    static constexpr std::int64_t kNoCut = std::numeric_limits<std::int64_t>::max();
    std::atomic<std::int64_t> videoCut{kNoCut};
    std::atomic<std::int64_t> audioCut{kNoCut};
    std::unique_ptr<KeyFrameGate> keyFrameGate;
    // How this stream is positioned (chosen at open from the kind of stream).
    std::unique_ptr<PositioningStrategy> strategy;
    // Every wait of one positioning shares its bound.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    bool resumeAfterPositioning = false;  // a running graph paused for steps
    HRESULT failedPositioning = S_OK;     // the failure of the last positioning, until the next one
    // The graph ran since the last positioning: the sink may hold a frame it prerolled on pausing
    // without handing it over, so the frame shown is no base to step from.
    bool ranSincePositioning = false;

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
        if (setup.tee) removeBorrowed(setup.tee);
        gst_object_unref(pipeline);
        pipeline = nullptr;
        videoSink = volume = panorama = nullptr;
        {
            std::lock_guard linking(linkMutex);
            prebuilt.clear();
            allPads = false;
        }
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
        case GST_MESSAGE_STEP_DONE:
            d->signal([d] { ++d->steps; });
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
        // A sync handler that drops a message owns it. A message kept alive keeps its source, and
        // so the pipeline with its bus (a socket pair) and every element in it.
        gst_message_unref(message);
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
        changed.wait_until(lock, waitEnd(timeoutMs), [&] { return asyncDone > seen || errors > errorsSeen; });
        if (errors > errorsSeen) return WaitResult::Error;
        return asyncDone > seen ? WaitResult::Done : WaitResult::Timeout;
    }

    // A wait ends after its own time-out or at the end of the positioning's bound, whichever is first.
    std::chrono::steady_clock::time_point waitEnd(int timeoutMs) const
    {
        return std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
    }

    std::pair<int, int> counters()
    {
        std::lock_guard lock(mutex);
        return {asyncDone, errors};
    }

    // Waits until `done` holds (checked under the lock) or an error after `errorsSeen` comes.
    template <class F>
    WaitResult waitFor(int errorsSeen, int timeoutMs, F done)
    {
        std::unique_lock lock(mutex);
        changed.wait_until(lock, waitEnd(timeoutMs), [&] { return done() || errors > errorsSeen; });
        if (errors > errorsSeen) return WaitResult::Error;
        return done() ? WaitResult::Done : WaitResult::Timeout;
    }

    // --- Building, on a streaming thread --------------------------------------------------------

    static void onPadAdded(GstElement*, GstPad* pad, gpointer data)
    {
        auto* d = static_cast<Impl*>(data);
        GstCaps* caps = gst_pad_get_current_caps(pad);
        if (!caps) caps = gst_pad_query_caps(pad, nullptr);
        const GstStructure* structure = gst_caps_get_structure(caps, 0);
        const char* name = gst_structure_get_name(structure);
        const bool video = g_str_has_prefix(name, "video/");
        const bool audio = g_str_has_prefix(name, "audio/");
        int width = 0, height = 0;
        if (video) {
            gst_structure_get_int(structure, "width", &width);
            gst_structure_get_int(structure, "height", &height);
        }
        gst_caps_unref(caps);
        // Linking takes element locks that the sink thread may hold while it waits for `mutex` in
        // onFrame, so it runs under its own lock and only the result is published under `mutex`.
        std::lock_guard linking(d->linkMutex);
        if (video && !d->linked(&Impl::videoLinked)) {
            const std::int64_t pixels = std::int64_t(width) * height;
            bool ok = false;
            if (d->prebuilt.empty()) {
                ok = d->linkBranch(pad, d->videoBranch(pixels), &Impl::onVideoBuffer);
            } else {
                threadConverter(d->prebuilt.front(), pixels);
                ok = d->linkHead(pad, d->prebuilt.front(), &Impl::onVideoBuffer);
                d->prebuilt.clear();
            }
            d->signal([d, ok] { d->videoLinked = ok; });
        }
        if (audio && !d->linked(&Impl::audioLinked)) {
            const bool ok = d->linkBranch(pad, d->audioBranch(), &Impl::onAudioBuffer);
            d->signal([d, ok] { d->audioLinked = ok; });
        }
    }

    // All streams are known: a video branch built ahead that no stream took leaves the pipeline,
    // so its sink does not hold back the preroll.
    static void onNoMorePads(GstElement*, gpointer data)
    {
        auto* d = static_cast<Impl*>(data);
        std::lock_guard linking(d->linkMutex);
        d->allPads = true;
        if (d->prebuilt.empty()) return;
        d->dropBranch(d->prebuilt);
        d->prebuilt.clear();
        d->videoSink = nullptr;
    }

    // Builds the video branch while the source is still being typed and demuxed, so the first
    // video stream only links to its head (building it cost half a millisecond of every open).
    // Only the plain shapes: a tee's branches would have to leave with it.
    void prebuildVideo()
    {
        std::lock_guard linking(linkMutex);
        if (allPads || setup.tee || !setup.videoRenderers.empty() || linked(&Impl::videoLinked)) return;
        std::vector<GstElement*> chain = videoBranch(0);
        if (addBranch(chain, nullptr, nullptr)) {
            prebuilt = std::move(chain);
            return;
        }
        dropBranch(chain);
        videoSink = nullptr;
    }

    // The pipeline for the URI, prerolled within timeoutMs; on failure lastError says why.
    HRESULT build(int timeoutMs)
    {
        pipeline = gst_pipeline_new(nullptr);
        keyFrameGate = std::make_unique<KeyFrameGate>(pipeline);
        GstElement* decode = make("uridecodebin");
        g_object_set(decode, "uri", uri.toUtf8().constData(), nullptr);
        g_signal_connect(decode, "pad-added", G_CALLBACK(&Impl::onPadAdded), this);
        g_signal_connect(decode, "no-more-pads", G_CALLBACK(&Impl::onNoMorePads), this);
        gst_bin_add(GST_BIN(pipeline), decode);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, &Impl::onBus, this, nullptr);
        gst_object_unref(bus);

        const auto [seen, errorsSeen] = counters();
        errorsAtBuild = errorsSeen;
        const GstStateChangeReturn change = gst_element_set_state(pipeline, GST_STATE_PAUSED);
        HRESULT result = S_OK;
        if (change == GST_STATE_CHANGE_FAILURE) {
            result = VFW_E_CANNOT_RENDER;
        } else if (change == GST_STATE_CHANGE_ASYNC) {
            prebuildVideo();
            WaitResult r = waitAsync(seen, errorsSeen, timeoutMs);
            // A web source reads ahead: its error at a later byte (a server that cut the stream
            // short) comes before the preroll of what it read, and is met when the stream plays
            // there. A source that gave no stream at all failed. What it read prerolls at once or
            // never (the source has stopped), so the wait is a web wait, not the open's.
            if (r == WaitResult::Error && web && (linked(&Impl::videoLinked) || linked(&Impl::audioLinked)))
                r = waitFor(std::numeric_limits<int>::max(), std::min(timeoutMs, kWebWaitMs), [&] { return asyncDone > seen; });
            switch (r) {
            case WaitResult::Done: break;
            case WaitResult::Error: result = VFW_E_CANNOT_RENDER; break;
            case WaitResult::Timeout: result = VFW_E_TIMEOUT; break;
            }
        }
        {
            std::lock_guard lock(mutex);
            if (succeeded(result) && !videoLinked && !audioLinked) result = VFW_E_CANNOT_RENDER;
            if (failed(result)) lastError = errorText.isEmpty() ? QStringLiteral("The file cannot be rendered") : errorText;
        }
        return result;
    }

    // A stream that cannot seek goes back to its start the one way it can: opened again (a web
    // stream's first request asks for no range). Bounded as a positioning; the first frame is
    // shown at its end and a running graph plays on from it. A failure is queued as an error.
    HRESULT restart(std::chrono::steady_clock::time_point from = std::chrono::steady_clock::now())
    {
        events.resetCompletion();
        deadline = from + std::chrono::milliseconds(web ? kWebWaitMs : kSeekWaitMs);
        hold();
        lastError.clear();
        teardown();
        {
            std::lock_guard lock(mutex);
            errorText.clear();
            countedBase = stampBase = -1;
            eosFlushes = -1;
            playedFlushes = flushes;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        HRESULT r = build(int(std::max<std::int64_t>(left.count(), 0)));
        if (succeeded(r) && target == State_Running && play() == GST_STATE_CHANGE_FAILURE) r = E_FAIL;
        deadline = std::chrono::steady_clock::time_point::max();
        failedPositioning = r;
        ranSincePositioning = false;
        resumeAfterPositioning = false;
        release(succeeded(r));
        if (failed(r)) events.complete({EC_ERRORABORT, r, 0});
        return r;
    }

    // Whether a position put goes to the stream's start (the first frame).
    bool isStart(std::int64_t t) const
    {
        return info.hasVideo && info.timing.valid() ? info.timing.frameForPosition(t) == 0 : t <= 0;
    }

    // A put to the start of a stream that cannot seek there. Standing on the first frame already
    // (the cue after an open), the frame is given again.
    HRESULT reopenAtStart()
    {
        if (!ranSincePositioning && !broken() && shownFrame() == 0) return positioning([] { return S_OK; });
        return restart();
    }

    // After a failed positioning: a seek to the start where the stream can seek, else opened again.
    HRESULT backToStart()
    {
        if (!info.seekable || web) return restart();
        return positioning([this] { return seekOnce(0, false); });
    }

    // Whether the stream went wrong since it was built: a web stream then starts again rather
    // than asking its server for more.
    bool broken()
    {
        std::lock_guard lock(mutex);
        return failed(failedPositioning) || errors > errorsAtBuild;
    }

    bool linked(bool Impl::*branch)
    {
        std::lock_guard lock(mutex);
        return this->*branch;
    }

    static GstPadProbeReturn onVideoBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer data)
    {
        return cutAt(pad, info, static_cast<Impl*>(data)->videoCut);
    }

    static GstPadProbeReturn onAudioBuffer(GstPad* pad, GstPadProbeInfo* info, gpointer data)
    {
        return cutAt(pad, info, static_cast<Impl*>(data)->audioCut);
    }

    // Lets buffers before the cut into the branch; the first one at or past it is dropped and
    // ends the stream there, as its natural end would (later buffers meet an ended pad).
    static GstPadProbeReturn cutAt(GstPad* pad, GstPadProbeInfo* info, const std::atomic<std::int64_t>& cut)
    {
        const std::int64_t limit = cut.load();
        if (limit == kNoCut) return GST_PAD_PROBE_OK;
        GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
        const GstSegment* segment = nullptr;
        if (event) gst_event_parse_segment(event, &segment);
        const std::optional<std::int64_t> t = streamTime(segment, GST_BUFFER_PTS(GST_PAD_PROBE_INFO_BUFFER(info)));
        if (event) gst_event_unref(event);
        if (!t || *t < limit) return GST_PAD_PROBE_OK;
        gst_pad_send_event(pad, gst_event_new_eos());
        return GST_PAD_PROBE_DROP;
    }

    std::vector<GstElement*> videoBranch(std::int64_t pixels)
    {
        std::vector<GstElement*> chain;
        chain.push_back(makeDecodedConverter(pixels));
        videoSink = makeVideoSink();
        // BGR is the format the added filters work on. Without them the frames go to BGRx in one
        // conversion: the pixels are the same (BGR to BGRx only pads) and the second conversion
        // would double the cost of every frame, most visibly of each positioning.
        if (setup.videoFilters.empty() && setup.videoRenderers.empty() && !setup.tee) {
            chain.push_back(videoSink);
            return chain;
        }
        GstElement* bgr = make("capsfilter");
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGR");
        g_object_set(bgr, "caps", caps, nullptr);
        gst_caps_unref(caps);
        chain.push_back(bgr);
        for (GstElement* f : setup.videoFilters) chain.push_back(GST_ELEMENT(gst_object_ref(f)));
        if (setup.tee) {
            // A tee of the graph's own follows the filters directly; each branch converts.
            gst_bin_add(GST_BIN(pipeline), setup.tee);  // the bin takes a reference of its own
            chain.push_back(GST_ELEMENT(gst_object_ref(setup.tee)));
            addBranchOfTee(setup.tee, {make("queue"), make("videoconvert"), videoSink});
            for (GstElement* r : setup.videoRenderers)
                addBranchOfTee(setup.tee, {make("queue"), make("videoconvert"), GST_ELEMENT(gst_object_ref(r))});
            return chain;
        }
        chain.push_back(make("videoconvert"));
        if (setup.videoRenderers.empty()) {
            // The sink takes the filters' BGR as it comes (the converter passes it through) and
            // pads it itself, several times faster than a second conversion.
            setSinkFormats(videoSink, "video/x-raw,format={BGR,BGRx}");
            chain.push_back(videoSink);
            return chain;
        }
        // Further renderers take the same frames through a tee with a queue on each branch.
        GstElement* tee = make("tee");
        gst_bin_add(GST_BIN(pipeline), tee);
        chain.push_back(GST_ELEMENT(gst_object_ref(tee)));
        addBranchOfTee(tee, {make("queue"), videoSink});
        for (GstElement* r : setup.videoRenderers)
            addBranchOfTee(tee, {make("queue"), make("videoconvert"), GST_ELEMENT(gst_object_ref(r))});
        return chain;
    }

    // The converter of the decoded frames. A large frame converts on several threads: at 720p the
    // conversion to BGR took about twice as long as decoding the frame, most of it in the one
    // thread that also faulted in the converter's new frame pool.
    static GstElement* makeDecodedConverter(std::int64_t pixels)
    {
        GstElement* convert = make("videoconvert");
        threadConverter(convert, pixels);
        return convert;
    }

    static void threadConverter(GstElement* convert, std::int64_t pixels)
    {
        if (convert && pixels >= kThreadedPixels) g_object_set(convert, "n-threads", std::min(4u, g_get_num_processors()), nullptr);
    }

    void addBranchOfTee(GstElement* tee, std::vector<GstElement*> branch)
    {
        for (GstElement* e : branch) gst_bin_add(GST_BIN(pipeline), e);
        for (std::size_t i = 0; i + 1 < branch.size(); ++i) gst_element_link(branch[i], branch[i + 1]);
        gst_element_link(tee, branch.front());
        for (auto it = branch.rbegin(); it != branch.rend(); ++it) gst_element_sync_state_with_parent(*it);
    }

    static void setSinkFormats(GstElement* sink, const char* formats)
    {
        GstCaps* caps = gst_caps_from_string(formats);
        g_object_set(sink, "caps", caps, nullptr);
        gst_caps_unref(caps);
    }

    GstElement* makeVideoSink()
    {
        GstElement* sink = make("appsink");
        setSinkFormats(sink, "video/x-raw,format=BGRx");
        g_object_set(sink, "sync", TRUE, "max-buffers", 2, "enable-last-sample", FALSE, nullptr);
        GstAppSinkCallbacks callbacks{};
        callbacks.new_preroll = [](GstAppSink* s, gpointer data) {
            return static_cast<Impl*>(data)->onFrame(gst_app_sink_pull_preroll(s), true);
        };
        callbacks.new_sample = [](GstAppSink* s, gpointer data) {
            return static_cast<Impl*>(data)->onFrame(gst_app_sink_pull_sample(s), false);
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        GstPad* pad = gst_element_get_static_pad(sink, "sink");
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_EVENT_FLUSH | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                          &Impl::onVideoEvent, this, nullptr);
        gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, &Impl::onVideoArrival, this, nullptr);
        gst_object_unref(pad);
        return sink;
    }

    // After a seek into a program stream decoders time the pictures of the first group wrongly
    // (three frames late, then several at once): frames known by counting take their own time.
    static GstPadProbeReturn onVideoArrival(GstPad* pad, GstPadProbeInfo* probe, gpointer data)
    {
        auto* d = static_cast<Impl*>(data);
        std::int64_t frame = -1;
        {
            std::lock_guard lock(d->mutex);
            ++d->arrived;
            if (d->stampBase >= 0) frame = d->stampBase + std::int64_t(d->arrived - d->stampFrom);
        }
        if (frame < 0) return GST_PAD_PROBE_OK;
        const std::optional<FrameTimes> times = d->timesOf(pad, frame);
        if (!times) return GST_PAD_PROBE_OK;
        GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(probe));
        GST_BUFFER_PTS(buffer) = GstClockTime(times->pts);
        GST_BUFFER_DURATION(buffer) = GstClockTime(d->info.timing.frameDuration());
        GST_PAD_PROBE_INFO_DATA(probe) = buffer;
        return GST_PAD_PROBE_OK;
    }

    struct FrameTimes {
        std::int64_t pts;
        std::int64_t running;
    };

    // The timestamp and running time of a frame in the segment the pad has now.
    std::optional<FrameTimes> timesOf(GstPad* pad, std::int64_t frame)
    {
        GstEvent* event = gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0);
        if (!event) return std::nullopt;
        const GstSegment* segment = nullptr;
        gst_event_parse_segment(event, &segment);
        const guint64 pts = gst_segment_position_from_stream_time(segment, GST_FORMAT_TIME,
                                                                  guint64(firstFrame + info.timing.frameStart(frame)));
        std::optional<FrameTimes> times;
        if (GST_CLOCK_TIME_IS_VALID(pts)) times = FrameTimes{std::int64_t(pts), runningTime(segment, pts)};
        gst_event_unref(event);
        return times;
    }

    // Counts the flushes that reach the video sink, so a wait knows the frames of a positioning,
    // and notes an end of the video stream after the last one.
    static GstPadProbeReturn onVideoEvent(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        auto* d = static_cast<Impl*>(data);
        const GstEventType type = GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info));
        if (type == GST_EVENT_FLUSH_STOP) d->signal([d] {
            ++d->flushes;
            d->countedBase = -1;
            d->stampBase = -1;
            // A frame prerolled before the flush is no longer held.
            if (d->prerolled) gst_buffer_unref(std::exchange(d->prerolled, nullptr));
        });
        if (type == GST_EVENT_EOS) d->signal([d] {
            d->eosFlushes = d->flushes;
            ++d->ends;
        });
        // A gap would preroll the sink without a picture (program-stream demuxers send one
        // after a seek, ahead of the video): the positioning waits for the frame instead.
        if (type == GST_EVENT_GAP) return GST_PAD_PROBE_DROP;
        return GST_PAD_PROBE_OK;
    }

    std::vector<GstElement*> audioBranch()
    {
        std::vector<GstElement*> chain{make("audioconvert"), make("audioresample")};
        panorama = make("audiopanorama");
        if (panorama) {
            g_object_set(panorama, "panorama", pan, nullptr);
            chain.push_back(panorama);
        }
        chain.push_back(make("audioconvert"));
        volume = make("volume");
        if (volume) g_object_set(volume, "volume", volumeLevel, nullptr);
        chain.push_back(volume);
        GstElement* sink = setup.audioRenderer ? GST_ELEMENT(gst_object_ref(setup.audioRenderer))
                                               : make(setup.audioSink.toUtf8().constData());
        if (!sink) sink = make("fakesink");
        if (!setup.audioRenderer && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "sync"))
            g_object_set(sink, "sync", TRUE, nullptr);
        chain.push_back(sink);
        return chain;
    }

    bool isBorrowed(GstElement* e) const
    {
        const auto in = [e](const std::vector<GstElement*>& v) { return std::find(v.begin(), v.end(), e) != v.end(); };
        return e == setup.audioRenderer || e == setup.tee || in(setup.videoFilters) || in(setup.videoRenderers);
    }

    // Adds the chain to the pipeline, links it and the pad to its head. Elements of a chain that
    // cannot be built or linked are taken out again.
    bool linkBranch(GstPad* pad, const std::vector<GstElement*>& chain, GstPadProbeCallback cut)
    {
        return addBranch(chain, pad, cut);
    }

    // Adds the chain to the pipeline and links it; with a pad, links the pad to its head too.
    bool addBranch(const std::vector<GstElement*>& chain, GstPad* pad, GstPadProbeCallback cut)
    {
        const bool complete = std::all_of(chain.begin(), chain.end(), [](GstElement* e) { return e != nullptr; });
        if (!complete) {
            for (GstElement* e : chain)
                if (e) gst_object_unref(e);
            return false;
        }
        for (GstElement* e : chain) {
            // The chain holds one reference of each element: the floating one of an element made
            // here, which the bin sinks, or a full one (a borrowed element, a tee in the bin
            // already), which the bin never takes over: kept, it would keep the element, and all
            // it holds, after the graph's end.
            const bool full = !g_object_is_floating(e);
            if (GST_ELEMENT_PARENT(e) != GST_ELEMENT(pipeline)) gst_bin_add(GST_BIN(pipeline), e);
            if (full) gst_object_unref(e);
        }
        bool ok = true;
        for (std::size_t i = 0; ok && i + 1 < chain.size(); ++i) {
            // Our own elements fit by construction; an added filter or renderer must show that
            // its caps meet its neighbour's here (a failure at negotiation can go unreported).
            const bool added = isBorrowed(chain[i]) || isBorrowed(chain[i + 1]);
            ok = linkPads(chain[i], chain[i + 1], added ? GST_PAD_LINK_CHECK_DEFAULT : GST_PAD_LINK_CHECK_TEMPLATE_CAPS);
        }
        if (pad) ok = ok && linkHead(pad, chain.front(), cut);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) gst_element_sync_state_with_parent(*it);
        return ok;
    }

    bool linkHead(GstPad* pad, GstElement* front, GstPadProbeCallback cut)
    {
        GstPad* head = gst_element_get_static_pad(front, "sink");
        const bool ok = gst_pad_link(pad, head) == GST_PAD_LINK_OK;
        if (ok) gst_pad_add_probe(head, GST_PAD_PROBE_TYPE_BUFFER, cut, this, nullptr);
        gst_object_unref(head);
        return ok;
    }

    // Takes a branch that no stream feeds out of the pipeline again.
    void dropBranch(const std::vector<GstElement*>& chain)
    {
        for (GstElement* e : chain) {
            if (!e || GST_ELEMENT_PARENT(e) != GST_ELEMENT(pipeline)) continue;
            gst_element_set_state(e, GST_STATE_NULL);
            gst_bin_remove(GST_BIN(pipeline), e);
        }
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
                changed.notify_all();  // the sink plays (pausePipeline)
                return GST_FLOW_OK;
            }
            // A frame that starts before the seek target lies partly before the segment: its
            // stream time is still its own start.
            if (const auto st = streamTime(gst_sample_get_segment(sample), pts)) shown = *st;
        }
        const std::int64_t running = runningTime(gst_sample_get_segment(sample), pts);
        const QImage image = wrapFrame(sample);
        gst_sample_unref(sample);
        {
            std::lock_guard lock(mutex);
            ++received;
            if (frameFlushes != flushes) landedRunning = running;
            frameFlushes = flushes;
            lastImage = image;
            if (holding) {
                held = image;
                heldTime = shown;
            } else {
                present(image, shown);
            }
        }
        changed.notify_all();
        return GST_FLOW_OK;
    }

    // Hands a frame to the user-interface thread (under the lock, so frames keep their order).
    void present(const QImage& image, std::int64_t time)
    {
        if (queued.size() >= kMostQueued) {
            queued.back() = {image, time};  // the last hand-over on its way takes this frame instead
            return;
        }
        queued.emplace_back(image, time);
        ++presented;
        ++pending;
        QMetaObject::invokeMethod(q, [this, queuedIn = generation] {
            std::pair<QImage, std::int64_t> frame;
            {
                std::lock_guard lock(mutex);
                if (queuedIn != generation || queued.empty()) return;
                --pending;
                frame = std::move(queued.front());
                queued.pop_front();
            }
            emit q->framePresented(shownImage(frame.first), frame.second);
        }, Qt::QueuedConnection);
    }

    // A positioning starts: its intermediate frames are not shown, nor are those still on their
    // way to the user-interface thread from before it (they no longer count as presented).
    void hold()
    {
        std::lock_guard lock(mutex);
        holding = true;
        held = QImage();
        ++generation;
        presented -= pending;
        pending = 0;
        queued.clear();
    }

    // The positioning is over: its last frame is shown, once. Positionings run on the
    // user-interface thread, so the frame is handed over at once, before the put returns: frames
    // still on their way from before it are dropped in the event queue, and those of a graph
    // that plays on queue behind it. A positioning that stays on the frame shown gives it again.
    void release(bool moved)
    {
        std::unique_lock lock(mutex);
        holding = false;
        QImage image = std::exchange(held, QImage());
        if (image.isNull() && moved && !lastImage.isNull()) {
            image = lastImage;
            heldTime = shown;
        }
        if (image.isNull()) return;
        if (QThread::currentThread() != q->thread()) return present(image, heldTime);
        ++presented;
        const std::int64_t time = heldTime;
        lock.unlock();
        emit q->framePresented(shownImage(image), time);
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
            info.seekable = seekable && (!web || rangesServed);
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
        strategy = std::make_unique<SeekPositioning>();
        const bool programStream = contains("mpegpsdemux");
        if (!info.hasVideo || (!programStream && info.timing.valid())) return;
        // Program streams: their seeks land on other frames and their duration leaves the last
        // frame out; some streams (H.264 in transport streams) tell no frame rate. The parse
        // indexes the frames once, without decoding them.
        FrameIndex index = FrameCounter::index(uri, kCountTimeoutMs);
        if (!index.valid()) return;
        if (!info.timing.valid()) info.timing = FrameTiming::ofFrameDuration(index.frameDuration, info.duration);
        if (!info.timing.valid()) return;
        // Frames count from the first one the player presents (prerolled now): pictures the muxer
        // timed before the stream's start, or that do not decode, are none of its frames.
        index = index.presentedFrom(firstFrame, info.timing.frameDuration());
        if (index.firstTime != kNoTime) firstFrame = index.firstTime;
        // The duration is the frames': demuxers measure from the first timestamp to the last,
        // which leaves the last frame out (a transport stream of 300 frames lasted 299).
        info.duration = info.timing.frameStart(index.frames);
        info.timing = FrameTiming(info.timing.rateNum(), info.timing.rateDen(), info.duration);
        if (!programStream) return;
        strategy = std::make_unique<GroupPositioning>(index.keyFrames, index.keyTimes, index.keySignatures);
    }

    // Whether an element of the factory is in the pipeline (inside the decoding bins too).
    bool contains(const char* factory)
    {
        GstIterator* it = gst_bin_iterate_recurse(GST_BIN(pipeline));
        GValue item = G_VALUE_INIT;
        bool found = false;
        while (!found && gst_iterator_next(it, &item) == GST_ITERATOR_OK) {
            GstElementFactory* f = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
            found = f && g_strcmp0(GST_OBJECT_NAME(f), factory) == 0;
            g_value_reset(&item);
        }
        g_value_unset(&item);
        gst_iterator_free(it);
        return found;
    }

    // --- Seeking --------------------------------------------------------------------------------

    HRESULT failure(WaitResult r, const char* timeoutText)
    {
        if (r == WaitResult::Error) {
            std::lock_guard lock(mutex);
            lastError = errorText;
            return E_FAIL;
        }
        lastError = QString::fromUtf8(timeoutText);
        return VFW_E_TIMEOUT;
    }

    // The cuts of the stop in force: video after the last frame that starts before it.
    void applyStop()
    {
        videoCut = stopTime < 0 ? kNoCut : firstFrame + info.timing.stopCut(stopTime - firstFrame);
        audioCut = stopTime < 0 ? kNoCut : stopTime;
    }

    // One flushing seek to `start` (ns, stream time) with the rate in force, waited for until the
    // pipeline has prerolled the frame there. Frames stay held. The segment runs to the end: the
    // stop is cut at the branches.
    HRESULT seekOnce(std::int64_t start, bool accurate)
    {
        const auto [seen, errorsSeen] = counters();
        int flushesBefore;
        {
            std::lock_guard lock(mutex);
            flushesBefore = flushes;
        }
        const auto flags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | (accurate ? GST_SEEK_FLAG_ACCURATE : 0));
        // With video the seek goes up the video branch alone: sent to every sink, some demuxers
        // (avidemux) act on each copy and flush twice.
        GstEvent* event = gst_event_new_seek(rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, std::max<std::int64_t>(start, 0),
                                             GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
        if (!gst_element_send_event(info.hasVideo ? videoSink : pipeline, event)) {
            lastError = QStringLiteral("The media cannot be positioned");
            return E_FAIL;
        }
        // With video, the seek is done when a frame after its flush came (an ASYNC_DONE may be
        // a late one of an earlier step) or the video stream ended there.
        const WaitResult r = info.hasVideo
                                 ? waitFor(errorsSeen, kSeekWaitMs, [&] { return frameFlushes > flushesBefore || eosFlushes > flushesBefore; })
                                 : waitAsync(seen, errorsSeen, kSeekWaitMs);
        if (r != WaitResult::Done) return failure(r, "Positioning timed out");
        return S_OK;
    }

    // --- PositionEngine: the moves a positioning strategy makes -----------------------------------

    HRESULT seekToFrame(std::int64_t frame, bool accurate) override
    {
        // A seek that steps follow must not play on before them.
        if (!accurate) pauseForSteps();
        return seekOnce(firstFrame + (accurate ? info.timing.seekTarget(frame) : info.timing.frameStart(frame)), accurate);
    }

    // Time 0 rather than the first frame's time: program-stream demuxers land a group or two
    // late on the latter.
    HRESULT rewind() override
    {
        pauseForSteps();
        return seekOnce(0, false);
    }

    HRESULT step(std::int64_t count) override
    {
        if (count <= 0) return S_OK;
        pauseForSteps();
        std::uint64_t before;
        int stepsBefore, errorsSeen, endsBefore;
        {
            std::lock_guard lock(mutex);
            before = received;
            stepsBefore = steps;
            errorsSeen = errors;
            endsBefore = ends;
        }
        // A sink steps from where it paused: the frame it prerolls after the step runs at the
        // sink's start time, whatever the frame before it ran at.
        const GstClockTime stepStart = gst_element_get_start_time(videoSink ? videoSink : pipeline);
        if (!gst_element_send_event(pipeline, gst_event_new_step(GST_FORMAT_BUFFERS, guint64(count), 1.0, TRUE, FALSE))) {
            lastError = QStringLiteral("The media cannot step");
            return E_FAIL;
        }
        const WaitResult r =
            waitFor(errorsSeen, kSeekWaitMs, [&] { return (steps > stepsBefore && received > before) || ends > endsBefore; });
        if (r != WaitResult::Done) return failure(r, "Stepping timed out");
        std::lock_guard lock(mutex);
        if (ends == endsBefore) {
            if (countedBase >= 0) countedBase += count - 1;  // the frames skipped never reach the sink
            landedRunning = GST_CLOCK_TIME_IS_VALID(stepStart) ? std::int64_t(stepStart) : 0;
            return S_OK;
        }
        lastError = QStringLiteral("The media ended before the frame");
        return E_FAIL;
    }

    std::int64_t currentFrame() override
    {
        {
            std::lock_guard lock(mutex);
            if (frameFlushes != flushes || eosFlushes == flushes || received == 0) return -1;
        }
        return shownFrame();
    }

    bool paused() const override { return target != State_Running || resumeAfterPositioning; }

    std::int64_t landedKeyTime() override { return keyFrameGate ? keyFrameGate->lastKeyTime() : kNoTime; }
    std::uint64_t landedKeySignature() override { return keyFrameGate ? keyFrameGate->lastKeySignature() : 0; }

    void correctFrame(std::int64_t frame) override
    {
        // Played on from here, the frame runs at its own time, as the frames after it are timed.
        std::optional<FrameTimes> times;
        if (GstPad* pad = videoSink ? gst_element_get_static_pad(videoSink, "sink") : nullptr) {
            times = timesOf(pad, frame);
            gst_object_unref(pad);
        }
        std::lock_guard lock(mutex);
        countedBase = frame;
        countedFrom = received;
        stampBase = frame;
        stampFrom = arrived;
        if (times) landedRunning = times->running;
    }

    // Steps, and the seeks they follow, are taken in the paused state; a running graph runs on
    // after the positioning.
    void pauseForSteps()
    {
        if (target != State_Running || resumeAfterPositioning) return;
        resumeAfterPositioning = true;
        pausePipeline();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        gst_element_get_state(pipeline, nullptr, nullptr, GstClockTime(std::max<std::int64_t>(left.count(), 0)) * GST_MSECOND);
    }

    // The whole positioning of one request: exactly one frame shown at its end, or an error;
    // all its waits together within the bound of one. A running graph is positioned paused, so
    // the frame asked is the one prerolled (a seek while playing could play on past it before the
    // positioning sees it), and runs on from it.
    template <class F>
    HRESULT positioning(F body)
    {
        events.resetCompletion();
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(web ? kWebWaitMs : kSeekWaitMs);
        hold();
        pauseForSteps();
        HRESULT r = body();
        if (failed(r) && lastError.isEmpty()) lastError = QStringLiteral("The media cannot be positioned");
        if (resumeAfterPositioning) play();
        resumeAfterPositioning = false;
        deadline = std::chrono::steady_clock::time_point::max();
        failedPositioning = r;
        ranSincePositioning = false;
        release(succeeded(r));
        return r;
    }

    HRESULT seek(std::int64_t start)
    {
        lastError.clear();
        return positioning([&] { return seekOnce(start, true); });
    }

    // `resegment`: the stop or rate changed, so the pipeline must be sought even to the frame shown.
    HRESULT seekFrame(std::int64_t frame, bool resegment = false)
    {
        // A frame at or past the stop never reaches the video sink: refused at once, as demuxers
        // refuse a seek past their segment's stop, rather than waited for in vain.
        if (firstFrame + info.timing.frameStart(frame) >= videoCut) {
            lastError = QStringLiteral("The media cannot be positioned");
            return E_FAIL;
        }
        lastError.clear();
        const bool seekAgain = resegment || ranSincePositioning;
        return positioning([&] { return strategy->moveTo(*this, frame, seekAgain); });
    }

    // Whether the last seek brought a frame (else it ran into the end of the stream).
    bool landedOnFrame()
    {
        std::lock_guard lock(mutex);
        return frameFlushes == flushes;
    }

    // The frame shown now, by its stream time. Timestamps may be rounded a little below a
    // frame's start, or clipped to the seek target inside the frame.
    std::int64_t shownFrame()
    {
        {
            std::lock_guard lock(mutex);
            if (countedBase >= 0) return countedBase + std::int64_t(received - countedFrom);
        }
        return info.timing.frameAt(std::max<std::int64_t>(shownTime() - firstFrame, 0) + FrameTiming::kNudge);
    }

    // Plays on from the frame prerolled. After a flush the pipeline's running time starts at 0
    // again, while that frame may lie later in the new segment (a seek lands on the key frame
    // after the time it asks). Started there, the next frame follows at once instead of after
    // the time skipped.
    GstStateChangeReturn play()
    {
        std::int64_t start = -1;
        {
            std::lock_guard lock(mutex);
            if (playedFlushes != flushes && frameFlushes == flushes) start = landedRunning;
            playedFlushes = flushes;
        }
        if (start > 0) gst_element_set_start_time(pipeline, GstClockTime(start));
        return gst_element_set_state(pipeline, GST_STATE_PLAYING);
    }

    // Pauses the pipeline. A sink holds its prerolled frame in a wait that playing ends; a pause
    // that comes before the sink's streaming thread has left that wait finds the sink's preroll
    // flag still set, takes the sink for prerolled, and the sink renders on while paused, at the
    // clock's pace (a put while running, or a run, paused at once played on behind a paused
    // graph). So a pause of a graph set playing waits, bounded, until that frame was rendered.
    GstStateChangeReturn pausePipeline()
    {
        if (target == State_Running) {
            std::unique_lock lock(mutex);
            const int flushesBefore = flushes, endsBefore = ends, errorsSeen = errors;
            changed.wait_for(lock, std::chrono::milliseconds(kPlayStartWaitMs), [&] {
                return !prerolled || flushes != flushesBefore || ends != endsBefore || errors > errorsSeen;
            });
        }
        return gst_element_set_state(pipeline, GST_STATE_PAUSED);
    }

    HRESULT setState(GstState state, OAFilterState newTarget)
    {
        const GstStateChangeReturn r = state == GST_STATE_PLAYING  ? play()
                                       : state == GST_STATE_PAUSED ? pausePipeline()
                                                                   : gst_element_set_state(pipeline, state);
        if (r == GST_STATE_CHANGE_FAILURE) {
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

void MediaPipeline::initialise() { ensureGstreamer(); }

HRESULT MediaPipeline::open(const QString& uri, const Setup& setup)
{
    d_->teardown();
    d_->setup = setup;
    d_->uri = uri;
    d_->lastError.clear();
    {
        std::lock_guard lock(d_->mutex);
        d_->errorText.clear();
        d_->shown = -1;
        d_->holding = false;
        d_->held = QImage();
    }
    d_->strategy.reset();
    d_->failedPositioning = S_OK;
    d_->stopTime = -1;
    d_->applyStop();
    d_->volumeLevel = 1.0;
    d_->pan = 0;
    d_->web = isWebAddress(uri);
    d_->rangesServed = false;
    // The server is asked for a range while the stream prerolls.
    std::future<bool> ranges;
    if (d_->web) ranges = std::async(std::launch::async, [uri] { return net::RangeProbe::servesRanges(uri, kRangeProbeMs); });
    HRESULT result = d_->build(setup.prerollTimeoutMs);
    if (ranges.valid()) d_->rangesServed = ranges.get();
    if (failed(result)) {
        if (d_->events.waitForCompletion(0) != EC_ERRORABORT) d_->events.complete({EC_ERRORABORT, result, 0});
        d_->teardown();
        return result;
    }
    d_->readInfo();
    d_->target = State_Stopped;
    d_->rate = 1.0;
    return S_OK;
}

bool MediaPipeline::isOpen() const { return d_->pipeline != nullptr; }
const MediaPipeline::StreamInfo& MediaPipeline::info() const { return d_->info; }
QString MediaPipeline::lastError() const { return d_->lastError; }

HRESULT MediaPipeline::run()
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    // After a failed positioning the stream may stand still where no frame came: it plays from
    // its start again, and when even that fails, playing ends in that error rather than in silence.
    if (failed(d_->failedPositioning)) d_->backToStart();
    d_->events.resetCompletion();
    const HRESULT r = d_->setState(GST_STATE_PLAYING, State_Running);
    d_->ranSincePositioning = true;
    if (succeeded(r) && failed(d_->failedPositioning)) d_->events.complete({EC_ERRORABORT, d_->failedPositioning, 0});
    return r;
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
    if (d_->web) timeoutMs = std::min(timeoutMs, kWebWaitMs);
    const GstStateChangeReturn r =
        gst_element_get_state(d_->pipeline, nullptr, nullptr, GstClockTime(std::max(timeoutMs, 0)) * GST_MSECOND);
    return r != GST_STATE_CHANGE_ASYNC;
}

HRESULT MediaPipeline::setPosition(std::int64_t t)
{
    qCDebug(positionLog) << "put" << t << "ns";
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    if (d_->isStart(t) && (!d_->info.seekable || (d_->web && d_->broken()))) return d_->reopenAtStart();
    if (!d_->info.seekable) return E_FAIL;
    const auto started = std::chrono::steady_clock::now();
    HRESULT r = S_OK;
    if (!d_->info.hasVideo || !d_->info.timing.valid()) {
        const std::int64_t end = d_->info.duration >= 0 ? d_->info.duration : t;
        r = d_->seek(std::clamp<std::int64_t>(t, 0, end));
    } else {
        r = d_->seekFrame(d_->info.timing.frameForPosition(t));
    }
    // A web stream that went wrong on its way back to the start is opened again, within the
    // bound of the one call.
    if (failed(r) && d_->web && d_->isStart(t)) r = d_->restart(started);
    qCDebug(positionLog) << "landed at" << position() << "ns, frame" << d_->shownFrame() << "result" << Qt::hex << r;
    return r;
}

std::int64_t MediaPipeline::position()
{
    if (!d_->pipeline) return 0;
    const bool timed = d_->info.hasVideo && d_->info.timing.valid();
    if (d_->target == State_Running || !d_->info.hasVideo) {
        gint64 now = -1;
        if (gst_element_query_position(d_->pipeline, GST_FORMAT_TIME, &now)) {
            const std::int64_t played = std::max<std::int64_t>(now - d_->firstFrame, 0);
            // Never before the frame shown: right after a put the sinks may still answer from the
            // key frame a seek landed on, whose followers a decoder times wrongly.
            return timed ? std::max(played, d_->info.timing.frameStart(d_->shownFrame())) : played;
        }
    }
    if (timed) return d_->info.timing.frameStart(d_->shownFrame());
    return std::max<std::int64_t>(d_->shownTime() - d_->firstFrame, 0);
}

HRESULT MediaPipeline::setStopTime(std::int64_t t)
{
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    d_->stopTime = t < 0 ? -1 : d_->firstFrame + t;
    d_->applyStop();
    if (!d_->info.seekable) return S_OK;
    return d_->info.hasVideo && d_->info.timing.valid() ? d_->seekFrame(d_->shownFrame(), true) : d_->seek(position());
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
    return d_->info.hasVideo && d_->info.timing.valid() ? d_->seekFrame(d_->shownFrame(), true) : d_->seek(position());
}

double MediaPipeline::rate() const { return d_->rate; }

HRESULT MediaPipeline::setVolume(double linear)
{
    if (!d_->volume) return E_NOTIMPL;
    d_->volumeLevel = std::clamp(linear, 0.0, 1.0);
    g_object_set(d_->volume, "volume", d_->volumeLevel, nullptr);
    return S_OK;
}

HRESULT MediaPipeline::setBalance(double pan)
{
    if (!d_->panorama) return E_NOTIMPL;
    d_->pan = static_cast<float>(std::clamp(pan, -1.0, 1.0));
    g_object_set(d_->panorama, "panorama", d_->pan, nullptr);
    return S_OK;
}

MediaEventQueue& MediaPipeline::events() { return d_->events; }
GstElement* MediaPipeline::pipeline() const { return d_->pipeline; }
std::uint64_t MediaPipeline::framesPresented() const { return d_->presented; }

}  // namespace zm
