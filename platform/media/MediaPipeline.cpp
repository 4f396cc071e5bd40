#include "platform/media/MediaPipeline.h"

#include "platform/media/BranchBuilder.h"
#include "platform/media/BusWatch.h"
#include "platform/media/FrameCounter.h"
#include "platform/media/FrameHandover.h"
#include "platform/media/GstRef.h"
#include "platform/media/GroupPositioning.h"
#include "platform/media/KeyFrameGate.h"
#include "platform/media/MediaLog.h"
#include "platform/media/PositionEngine.h"
#include "platform/media/SeekPositioning.h"
#include "platform/media/SegmentTime.h"
#include "platform/media/WebStream.h"

#include <QTimer>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

namespace zm {

namespace {

constexpr int kSeekWaitMs = 10000;
constexpr int kCountTimeoutMs = 60000;
constexpr int kPlayStartWaitMs = 500;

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

// Wraps a BGRx frame in an image without copying it: the image keeps the buffer mapped and
// referenced until its last copy goes. The image is read-only; writing to it detaches a copy.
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
    return QImage(pixels, width, height, stride, QImage::Format_RGB32, unmap, frame);
}

}  // namespace

// The coordinator: opens, drives and positions the pipeline through its parts (FrameHandover,
// BranchBuilder, BusWatch, WebStream; each states its own threads and lock).
//
// Threads: the public calls, positionings and everything not marked below run on the
// user-interface thread. GStreamer's threads only report: the bus (BusWatch::Listener), the video
// sink's frame callback and pad probes (onFrame, onVideoEvent, onVideoArrival). What they report
// is under `mutex` and signalled on `changed`: one lock for bus and sink alike, as a wait joins an
// error with a frame condition. `mutex` is taken after BranchBuilder's link lock, never before it;
// onFrame hands a frame to FrameHandover under it, so a frame is counted and held as one step.
// Fields above `mutex` belong to the user-interface thread (`firstFrame` and `info` are read by
// the sink's probes, set only while nothing plays).
struct MediaPipeline::Impl : PositionEngine, BusWatch::Listener {
    enum class WaitResult { Done, Error, Timeout };

    explicit Impl(MediaPipeline& owner) : q(&owner), frames(owner), branches(sinkHooks(this)), bus(*this, events) {}

    MediaPipeline* q = nullptr;
    FrameHandover frames;
    BranchBuilder branches;
    GstRef<GstElement> pipeline;
    WebStream web;
    int errorsAtBuild = 0;  // errors before the pipeline was built
    QString uri;
    StreamInfo info;
    OAFilterState target = State_Stopped;
    std::int64_t stopTime = -1;
    double rate = 1.0;
    std::int64_t firstFrame = 0;  // stream time of the first frame
    QString lastError;
    MediaEventQueue events;
    BusWatch bus;

    // Shared with GStreamer's threads.
    std::mutex mutex;
    std::condition_variable changed;
    bool readyArmed = false;  // a preroll or error tells the pending open
    int armedGeneration = 0;
    int asyncDone = 0;
    int errors = 0;
    QString errorText;
    GstRef<GstBuffer> prerolled;  // the buffer last shown at preroll, until it is rendered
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

    // A pipeline set prerolling: the counters its wait starts from, and how its state change began.
    struct Preroll {
        int seen = 0;
        int errorsSeen = 0;
        GstStateChangeReturn change = GST_STATE_CHANGE_FAILURE;
    };
    // An open started and not finished (startOpen), user-interface thread only.
    struct PendingOpen {
        Preroll preroll;
        std::chrono::steady_clock::time_point end;  // of the open's preroll time-out
        std::function<void()> ready;
    };
    std::optional<PendingOpen> pendingOpen;
    std::optional<HRESULT> settledOpen;  // the result of one that a call ended, for its finishOpen
    int openGeneration = 0;

    ~Impl() { teardown(); }

    void teardown()
    {
        pendingOpen.reset();
        {
            std::lock_guard lock(mutex);
            readyArmed = false;
        }
        if (!pipeline) return;
        gst_element_set_state(pipeline.get(), GST_STATE_NULL);
        bus.stop();
        // Borrowed elements leave the bin before it goes, so their owners can keep them.
        branches.detach();
        pipeline.reset();
        std::lock_guard lock(mutex);
        prerolled.reset();
    }

    // --- BusWatch::Listener, on the thread that posts the message ------------------------------

    void onPrerolled() override
    {
        signal([this] { ++asyncDone; });
        tellReady();
    }
    void onStepped() override { signal([this] { ++steps; }); }
    void onError(const QString& text) override
    {
        signal([this, &text] {
            ++errors;
            if (errorText.isEmpty()) errorText = text;
        });
        tellReady();
    }

    // --- The open in two stages ------------------------------------------------------------------

    // The pending open's preroll is done or failed: its `ready` is called on the user-interface
    // thread. Any thread.
    void tellReady()
    {
        int generation = 0;
        {
            std::lock_guard lock(mutex);
            if (!readyArmed) return;
            readyArmed = false;
            generation = armedGeneration;
        }
        QMetaObject::invokeMethod(q, [this, generation] { callReady(generation); }, Qt::QueuedConnection);
    }

    void callReady(int generation)
    {
        if (!pendingOpen || generation != openGeneration || !pendingOpen->ready) return;
        std::exchange(pendingOpen->ready, {})();
    }

    // Arms `ready` for the open just started: the bus tells it, or its time-out, or, for a
    // pipeline that did not preroll asynchronously, the next turn of the event loop.
    void armReady(int timeoutMs)
    {
        const int generation = openGeneration;
        {
            std::lock_guard lock(mutex);
            readyArmed = true;
            armedGeneration = generation;
        }
        QTimer::singleShot(std::max(timeoutMs, 0), q, [this, generation] { callReady(generation); });
        if (pendingOpen->preroll.change != GST_STATE_CHANGE_ASYNC) tellReady();
    }

    // A pending open ends before anything else uses the pipeline.
    void settle()
    {
        if (pendingOpen) settledOpen = q->finishOpen();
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

    // The pipeline for the URI, prerolled within timeoutMs; on failure lastError says why.
    HRESULT build(int timeoutMs) { return finishBuild(startBuild(), timeoutMs); }

    // The pipeline for the URI, set prerolling.
    Preroll startBuild()
    {
        pipeline = adoptRef(GST_ELEMENT(gst_object_ref_sink(gst_pipeline_new(nullptr))));
        keyFrameGate = std::make_unique<KeyFrameGate>(pipeline.get());
        GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
        g_object_set(decode, "uri", uri.toUtf8().constData(), nullptr);
        branches.attach(pipeline.get(), decode);
        gst_bin_add(GST_BIN(pipeline.get()), decode);
        bus.watch(pipeline.get());

        Preroll preroll;
        std::tie(preroll.seen, preroll.errorsSeen) = counters();
        errorsAtBuild = preroll.errorsSeen;
        preroll.change = gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
        if (preroll.change == GST_STATE_CHANGE_ASYNC) branches.prebuildVideo();
        return preroll;
    }

    // Waits up to timeoutMs for the preroll of the pipeline startBuild set going.
    HRESULT finishBuild(const Preroll& preroll, int timeoutMs)
    {
        const int seen = preroll.seen, errorsSeen = preroll.errorsSeen;
        HRESULT result = S_OK;
        if (preroll.change == GST_STATE_CHANGE_FAILURE) {
            result = VFW_E_CANNOT_RENDER;
        } else if (preroll.change == GST_STATE_CHANGE_ASYNC) {
            WaitResult r = waitAsync(seen, errorsSeen, timeoutMs);
            // A web source reads ahead: its error at a later byte (a server that cut the stream
            // short) comes before the preroll of what it read, and is met when the stream plays
            // there. A source that gave no stream at all failed. What it read prerolls at once or
            // never (the source has stopped), so the wait is a web wait, not the open's.
            if (r == WaitResult::Error && web.isWeb() && (branches.videoLinked() || branches.audioLinked()))
                r = waitFor(std::numeric_limits<int>::max(), web.waitBound(timeoutMs), [&] { return asyncDone > seen; });
            switch (r) {
            case WaitResult::Done: break;
            case WaitResult::Error: result = VFW_E_CANNOT_RENDER; break;
            case WaitResult::Timeout: result = VFW_E_TIMEOUT; break;
            }
        }
        {
            std::lock_guard lock(mutex);
            if (succeeded(result) && !branches.videoLinked() && !branches.audioLinked()) result = VFW_E_CANNOT_RENDER;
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
        deadline = from + std::chrono::milliseconds(web.waitBound(kSeekWaitMs));
        frames.hold();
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
        frames.release(succeeded(r), shownTime());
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
        if (!info.seekable || web.isWeb()) return restart();
        return positioning([this] { return seekOnce(0, false); });
    }

    // Whether the stream went wrong since it was built: a web stream then starts again rather
    // than asking its server for more.
    bool broken()
    {
        std::lock_guard lock(mutex);
        return failed(failedPositioning) || errors > errorsAtBuild;
    }

    // Our video sink calls back here, on its streaming thread.
    static BranchBuilder::SinkHooks sinkHooks(Impl* d)
    {
        BranchBuilder::SinkHooks hooks;
        hooks.callbacks.new_preroll = [](GstAppSink* s, gpointer data) {
            return static_cast<Impl*>(data)->onFrame(adoptRef(gst_app_sink_pull_preroll(s)), true);
        };
        hooks.callbacks.new_sample = [](GstAppSink* s, gpointer data) {
            return static_cast<Impl*>(data)->onFrame(adoptRef(gst_app_sink_pull_sample(s)), false);
        };
        hooks.onEvent = &Impl::onVideoEvent;
        hooks.onArrival = &Impl::onVideoArrival;
        hooks.data = d;
        return hooks;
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
        const GstRef<GstEvent> event = adoptRef(gst_pad_get_sticky_event(pad, GST_EVENT_SEGMENT, 0));
        if (!event) return std::nullopt;
        const GstSegment* segment = nullptr;
        gst_event_parse_segment(event.get(), &segment);
        const guint64 pts = gst_segment_position_from_stream_time(segment, GST_FORMAT_TIME,
                                                                  guint64(firstFrame + info.timing.frameStart(frame)));
        std::optional<FrameTimes> times;
        if (GST_CLOCK_TIME_IS_VALID(pts)) times = FrameTimes{std::int64_t(pts), runningTime(segment, pts)};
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
            d->prerolled.reset();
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

    // --- Frames, on the video sink's thread ----------------------------------------------------

    GstFlowReturn onFrame(GstRef<GstSample> sample, bool preroll)
    {
        if (!sample) return GST_FLOW_ERROR;
        GstBuffer* buffer = gst_sample_get_buffer(sample.get());
        const GstClockTime pts = GST_BUFFER_PTS(buffer);
        {
            std::lock_guard lock(mutex);
            // Going from paused to playing renders the prerolled buffer once more: shown already.
            const bool again = !preroll && prerolled.get() == buffer && prerolledPts == pts;
            prerolled = preroll ? addRef(buffer) : nullptr;
            prerolledPts = pts;
            if (again) {
                changed.notify_all();  // the sink plays (pausePipeline)
                return GST_FLOW_OK;
            }
            // A frame that starts before the seek target lies partly before the segment: its
            // stream time is still its own start.
            if (const auto st = streamTime(gst_sample_get_segment(sample.get()), pts)) shown = *st;
        }
        const std::int64_t running = runningTime(gst_sample_get_segment(sample.get()), pts);
        const QImage image = wrapFrame(sample.get());
        sample.reset();
        const QImage atSize = frames.atShownSize(image, preroll);  // outside the lock: it takes a while
        {
            std::lock_guard lock(mutex);
            ++received;
            if (frameFlushes != flushes) landedRunning = running;
            frameFlushes = flushes;
            // Counted and handed in as one step: a positioning sees both or neither.
            frames.take(image, atSize, shown);
        }
        changed.notify_all();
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
        info.hasVideo = branches.videoLinked();
        info.hasAudio = branches.audioLinked();
        gint64 duration = -1;
        if (gst_element_query_duration(pipeline.get(), GST_FORMAT_TIME, &duration)) info.duration = duration;
        const GstRef<GstQuery> query = adoptRef(gst_query_new_seeking(GST_FORMAT_TIME));
        if (gst_element_query(pipeline.get(), query.get())) {
            gboolean seekable = FALSE;
            gst_query_parse_seeking(query.get(), nullptr, &seekable, nullptr, nullptr);
            info.seekable = web.seekable(seekable);
        }
        int num = 0, den = 1;
        if (info.hasVideo && branches.videoSink()) {
            const GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(branches.videoSink(), "sink"));
            if (const GstRef<GstCaps> caps = adoptRef(gst_pad_get_current_caps(pad.get()))) {
                const GstStructure* s = gst_caps_get_structure(caps.get(), 0);
                gst_structure_get_int(s, "width", &info.width);
                gst_structure_get_int(s, "height", &info.height);
                gst_structure_get_fraction(s, "framerate", &num, &den);
            }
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
        const GstRef<GstIterator> it = adoptRef(gst_bin_iterate_recurse(GST_BIN(pipeline.get())));
        GValue item = G_VALUE_INIT;
        bool found = false;
        while (!found && gst_iterator_next(it.get(), &item) == GST_ITERATOR_OK) {
            GstElementFactory* f = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
            found = f && g_strcmp0(GST_OBJECT_NAME(f), factory) == 0;
            g_value_reset(&item);
        }
        g_value_unset(&item);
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
        constexpr std::int64_t none = BranchBuilder::kNoCut;
        branches.setCuts(stopTime < 0 ? none : firstFrame + info.timing.stopCut(stopTime - firstFrame), stopTime < 0 ? none : stopTime);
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
        if (!gst_element_send_event(info.hasVideo ? branches.videoSink() : pipeline.get(), event)) {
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
        const GstClockTime stepStart = gst_element_get_start_time(branches.videoSink() ? branches.videoSink() : pipeline.get());
        if (!gst_element_send_event(pipeline.get(), gst_event_new_step(GST_FORMAT_BUFFERS, guint64(count), 1.0, TRUE, FALSE))) {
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
        if (const GstRef<GstPad> pad = adoptRef(branches.videoSink() ? gst_element_get_static_pad(branches.videoSink(), "sink") : nullptr))
            times = timesOf(pad.get(), frame);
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
        gst_element_get_state(pipeline.get(), nullptr, nullptr, GstClockTime(std::max<std::int64_t>(left.count(), 0)) * GST_MSECOND);
    }

    // The whole positioning of one request: exactly one frame shown at its end, or an error;
    // all its waits together within the bound of one. A running graph is positioned paused, so
    // the frame asked is the one prerolled (a seek while playing could play on past it before the
    // positioning sees it), and runs on from it.
    template <class F>
    HRESULT positioning(F body)
    {
        events.resetCompletion();
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(web.waitBound(kSeekWaitMs));
        frames.hold();
        pauseForSteps();
        HRESULT r = body();
        if (failed(r) && lastError.isEmpty()) lastError = QStringLiteral("The media cannot be positioned");
        if (resumeAfterPositioning) play();
        resumeAfterPositioning = false;
        deadline = std::chrono::steady_clock::time_point::max();
        failedPositioning = r;
        ranSincePositioning = false;
        frames.release(succeeded(r), shownTime());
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
        if (firstFrame + info.timing.frameStart(frame) >= branches.videoCut()) {
            lastError = QStringLiteral("The media cannot be positioned");
            return E_FAIL;
        }
        lastError.clear();
        const bool seekAgain = resegment || ranSincePositioning;
        return positioning([&] { return strategy->moveTo(*this, frame, seekAgain); });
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
        if (start > 0) gst_element_set_start_time(pipeline.get(), GstClockTime(start));
        return gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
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
        return gst_element_set_state(pipeline.get(), GST_STATE_PAUSED);
    }

    HRESULT setState(GstState state, OAFilterState newTarget)
    {
        const GstStateChangeReturn r = state == GST_STATE_PLAYING  ? play()
                                       : state == GST_STATE_PAUSED ? pausePipeline()
                                                                   : gst_element_set_state(pipeline.get(), state);
        if (r == GST_STATE_CHANGE_FAILURE) {
            lastError = QStringLiteral("The media cannot change its state");
            return E_FAIL;
        }
        target = newTarget;
        return S_OK;
    }
};

MediaPipeline::MediaPipeline(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>(*this))
{
    ensureGstreamer();
}

MediaPipeline::~MediaPipeline() = default;

void MediaPipeline::initialise() { ensureGstreamer(); }

HRESULT MediaPipeline::open(const QString& uri, const Setup& setup)
{
    const HRESULT r = startOpen(uri, setup);
    return r == S_OK ? finishOpen() : r;
}

HRESULT MediaPipeline::startOpen(const QString& uri, const Setup& setup, std::function<void()> ready)
{
    d_->teardown();
    d_->branches.use(setup);
    d_->uri = uri;
    d_->lastError.clear();
    {
        std::lock_guard lock(d_->mutex);
        d_->errorText.clear();
        d_->shown = -1;
    }
    d_->frames.reset();
    d_->strategy.reset();
    d_->failedPositioning = S_OK;
    d_->stopTime = -1;
    d_->applyStop();
    d_->branches.resetLevels();
    // The server is asked for a range while the stream prerolls.
    d_->web.open(uri);
    ++d_->openGeneration;
    d_->settledOpen.reset();
    d_->pendingOpen = Impl::PendingOpen{d_->startBuild(),
                                        std::chrono::steady_clock::now() + std::chrono::milliseconds(setup.prerollTimeoutMs), std::move(ready)};
    if (d_->pendingOpen->preroll.change == GST_STATE_CHANGE_FAILURE) {
        d_->pendingOpen->ready = {};  // failed at once, as open would: no `ready` follows
        return finishOpen();
    }
    if (d_->pendingOpen->ready) d_->armReady(setup.prerollTimeoutMs);
    return S_OK;
}

HRESULT MediaPipeline::finishOpen()
{
    if (!d_->pendingOpen) return std::exchange(d_->settledOpen, std::nullopt).value_or(S_FALSE);
    Impl::PendingOpen open = std::move(*d_->pendingOpen);
    d_->pendingOpen.reset();
    // Ended before its preroll said so (a call that needed the pipeline): the starter still hears.
    if (open.ready) QMetaObject::invokeMethod(this, std::move(open.ready), Qt::QueuedConnection);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(open.end - std::chrono::steady_clock::now());
    HRESULT result = d_->finishBuild(open.preroll, int(std::max<std::int64_t>(left.count(), 0)));
    d_->web.awaitProbe();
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

bool MediaPipeline::isOpen() const { return bool(d_->pipeline); }

const MediaPipeline::StreamInfo& MediaPipeline::info() const
{
    d_->settle();
    return d_->info;
}

QString MediaPipeline::lastError() const
{
    d_->settle();
    return d_->lastError;
}

HRESULT MediaPipeline::run()
{
    d_->settle();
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
    d_->settle();
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    return d_->setState(GST_STATE_PAUSED, State_Paused);
}

HRESULT MediaPipeline::stop()
{
    d_->settle();
    if (!d_->pipeline) return S_OK;
    return d_->setState(GST_STATE_PAUSED, State_Stopped);
}

OAFilterState MediaPipeline::state() const
{
    d_->settle();
    return d_->target;
}

bool MediaPipeline::waitSettled(int timeoutMs)
{
    d_->settle();
    if (!d_->pipeline) return true;
    timeoutMs = d_->web.waitBound(timeoutMs);
    const GstStateChangeReturn r =
        gst_element_get_state(d_->pipeline.get(), nullptr, nullptr, GstClockTime(std::max(timeoutMs, 0)) * GST_MSECOND);
    return r != GST_STATE_CHANGE_ASYNC;
}

HRESULT MediaPipeline::setPosition(std::int64_t t)
{
    d_->settle();
    qCDebug(positionLog) << "put" << t << "ns";
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    if (d_->isStart(t) && (!d_->info.seekable || (d_->web.isWeb() && d_->broken()))) return d_->reopenAtStart();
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
    if (failed(r) && d_->web.isWeb() && d_->isStart(t)) r = d_->restart(started);
    qCDebug(positionLog) << "landed at" << position() << "ns, frame" << d_->shownFrame() << "result" << Qt::hex << r;
    return r;
}

std::int64_t MediaPipeline::position()
{
    d_->settle();
    if (!d_->pipeline) return 0;
    const bool timed = d_->info.hasVideo && d_->info.timing.valid();
    if (d_->target == State_Running || !d_->info.hasVideo) {
        gint64 now = -1;
        if (gst_element_query_position(d_->pipeline.get(), GST_FORMAT_TIME, &now)) {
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
    d_->settle();
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    d_->stopTime = t < 0 ? -1 : d_->firstFrame + t;
    d_->applyStop();
    if (!d_->info.seekable) return S_OK;
    return d_->info.hasVideo && d_->info.timing.valid() ? d_->seekFrame(d_->shownFrame(), true) : d_->seek(position());
}

std::int64_t MediaPipeline::stopTime() const
{
    d_->settle();
    return d_->stopTime < 0 ? -1 : d_->stopTime - d_->firstFrame;
}

HRESULT MediaPipeline::setRate(double rate)
{
    d_->settle();
    if (!d_->pipeline) return VFW_E_WRONG_STATE;
    if (!(rate > 0)) return E_INVALIDARG;
    d_->rate = rate;
    if (!d_->info.seekable) return S_OK;
    return d_->info.hasVideo && d_->info.timing.valid() ? d_->seekFrame(d_->shownFrame(), true) : d_->seek(position());
}

double MediaPipeline::rate() const
{
    d_->settle();
    return d_->rate;
}

HRESULT MediaPipeline::setVolume(double linear)
{
    d_->settle();
    return d_->branches.setVolume(linear);
}

HRESULT MediaPipeline::setBalance(double pan)
{
    d_->settle();
    return d_->branches.setBalance(pan);
}

MediaEventQueue& MediaPipeline::events() { return d_->events; }
GstElement* MediaPipeline::pipeline() const { return d_->pipeline.get(); }
std::uint64_t MediaPipeline::framesPresented() const { return d_->frames.presented(); }
void MediaPipeline::setShownSize(QSize size) { d_->frames.setShownSize(size); }

}  // namespace zm
