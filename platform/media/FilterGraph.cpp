/*
 * Implements the graph manager's interfaces over one MediaPipeline and one VideoWindow. Filters
 * added to the graph are only recorded until a render, when startRender sorts their elements into
 * the pipeline's Setup by kind. Opening happens in two steps: startRender starts it, and
 * FinishOpen picks up the result, keeps the opened local file and sizes the window. Control,
 * seeking, audio and video calls go to the pipeline, and window calls go to the VideoWindow. Calls
 * that need an open pipeline answer VFW_E_NOT_CONNECTED or E_NOINTERFACE before it is open.
 */
#include "platform/media/FilterGraph.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/media/GstRef.h"
#include "platform/media/MediaPipeline.h"
#include "platform/media/SnapshotEnumerator.h"
#include "platform/media/VideoWindow.h"
#include "platform/system/PathModel.h"
#include "platform/system/RegularFile.h"
#include "platform/ui/Canvas.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <gst/gst.h>

#include <cmath>
#include <optional>

namespace zm {

namespace {

// Source name given with every error raised here.
constexpr auto kSource = "Media";
// Wait used wherever a caller passes a negative timeout, and by StopWhenReady.
constexpr int kDefaultWaitMs = 10000;

// 100-ns units <-> ns <-> seconds.
std::int64_t toNs(REFERENCE_TIME t) { return t * 100; }
// Integer division truncates: 250 ns gives 2 units of 100 ns. For the other direction, 1 s is
// 10,000,000 units, which is 1e9 ns.
REFERENCE_TIME fromNs(std::int64_t ns) { return ns / 100; }
// Rounded to the nearest nanosecond, so 0.1 s gives exactly 100,000,000 ns.
std::int64_t secondsToNs(REFTIME s) { return std::llround(s * 1e9); }
REFTIME nsToSeconds(std::int64_t ns) { return static_cast<double>(ns) / 1e9; }

// The URI a name is played from, or nothing for an address of a kind that names no video: a
// content file is outside input, and GStreamer's other sources read devices, sockets or open
// descriptors (fd://0 is standard input).
std::optional<QString> uriOf(const QString& file)
{
    // A one-letter scheme is taken for a drive letter. "C:/v.avi" parses with scheme "c" and is
    // played as a local file, the same as a name with no scheme.
    const QUrl url(file);
    if (!url.isValid() || url.scheme().size() < 2)  // no scheme, or a drive letter
        return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    static const QStringList played = {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp")};
    if (!played.contains(url.scheme().toLower())) return std::nullopt;
    return file;
}

// A sink is told by the element's SINK flag, not by its pads.
bool isSink(GstElement* e) { return GST_OBJECT_FLAG_IS_SET(e, GST_ELEMENT_FLAG_SINK); }

bool isTee(GstElement* e)
{
    GstElementFactory* factory = gst_element_get_factory(e);
    // Only elements made by the factory named "tee" count. A tee built some other way, or one with
    // no factory, does not.
    return factory && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), "tee") == 0;
}

GstElement* elementOf(const ComPtr<IBaseFilter>& filter)
{
    // Null for a filter that has no element, either because it lacks IElementFilter or because its
    // element could not be made.
    auto element = filter.query<IElementFilter>();
    return element ? element->element() : nullptr;
}

// Whether a sink element takes audio (else it is taken for a video renderer).
bool takesAudio(GstElement* e)
{
    // Only the static pad named "sink" is looked at. A sink with no such pad is treated as video.
    const GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(e, "sink"));
    if (!pad) return false;
    const GstRef<GstCaps> caps = adoptRef(gst_pad_query_caps(pad.get(), nullptr));
    bool audio = false;
    // One caps structure whose name starts with "audio/" is enough. Caps that also list video
    // still count as audio.
    for (guint i = 0; caps && i < gst_caps_get_size(caps.get()); ++i)
        if (g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps.get(), i)), "audio/")) audio = true;
    return audio;
}

}  // namespace

ComPtr<IGraphBuilder> FilterGraph::create()
{
    // Each call makes a separate graph with its own pipeline and window.
    return ComPtr<IGraphBuilder>(new FilterGraph);
}

FilterGraph::FilterGraph() : media_(std::make_unique<MediaPipeline>()), window_(std::make_unique<VideoWindow>())
{
    // A non-empty ZM_AUDIO_SINK replaces the default audio sink factory. setAudioSink can change
    // it again before a render.
    const QByteArray sink = qgetenv("ZM_AUDIO_SINK");
    if (!sink.isEmpty()) audioSink_ = QString::fromUtf8(sink);
    // Frames reach the window through a Qt connection. The frame counter argument is dropped, and
    // the window gets the full frame together with the one already scaled to its size.
    QObject::connect(media_.get(), &MediaPipeline::framePresented, window_.get(),
                     [w = window_.get()](const QImage& frame, qint64, const QImage& atSize) { w->present(frame, atSize); });
    // Played frames come at the window's size too, scaled on the video sink's thread.
    if (Canvas* canvas = window_->canvas()) {
        // The shown size is at least 1x1, so a canvas that is not laid out yet never asks for a
        // zero-sized scale.
        media_->setShownSize(canvas->size().expandedTo(QSize(1, 1)));
        QObject::connect(canvas, &Canvas::surfaceResized, media_.get(), [m = media_.get()](QSize size) { m->setShownSize(size); });
    }
}

FilterGraph::~FilterGraph()
{
    // The order matters: the pipeline is torn down first. The filters are then told to leave the
    // graph, while the graph still holds them.
    media_.reset();  // the pipeline ends before the filters it holds are released
    for (auto& [filter, name] : filters_) filter->JoinFilterGraph(nullptr, QString());
}

HRESULT FilterGraph::report(HRESULT result)
{
    // Failures are raised as error info carrying the pipeline's last error text. Success codes,
    // S_FALSE included, pass through unchanged.
    return failed(result) ? raise(result, kSource, media_->lastError()) : result;
}

// --- IFilterGraph ----------------------------------------------------------------------------

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, const QString& name)
{
    if (!filter) return E_POINTER;
    // Adding the same object twice is S_FALSE and does not join it again. Duplicate names are
    // allowed, and FindFilterByName returns the first of them.
    for (auto& [f, n] : filters_)
        if (f.get() == filter) return S_FALSE;
    filters_.emplace_back(ComPtr<IBaseFilter>(filter), name);
    filter->JoinFilterGraph(this, name);
    return S_OK;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter)
{
    for (auto it = filters_.begin(); it != filters_.end(); ++it) {
        if (it->first.get() == filter) {
            // A filter cannot leave while the pipeline is open, since its element may be linked
            // into it. A filter not in the graph, null included, gives VFW_E_NOT_FOUND.
            if (media_->isOpen()) return VFW_E_WRONG_STATE;
            filter->JoinFilterGraph(nullptr, QString());
            filters_.erase(it);
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT FilterGraph::EnumFilters(IEnumFilters** filters)
{
    if (!filters) return E_POINTER;
    // The enumerator walks a copy taken now, so adding or removing filters later does not change
    // it.
    std::vector<ComPtr<IBaseFilter>> snapshot;
    for (auto& [f, n] : filters_) snapshot.push_back(f);
    *filters = ComPtr<IEnumFilters>(new SnapshotEnumerator<IEnumFilters, IBaseFilter>(std::move(snapshot))).detach();
    return S_OK;
}

HRESULT FilterGraph::FindFilterByName(const QString& name, IBaseFilter** filter)
{
    if (!filter) return E_POINTER;
    *filter = nullptr;
    for (auto& [f, n] : filters_) {
        if (n == name) {
            *filter = ComPtr<IBaseFilter>(f).detach();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT FilterGraph::ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) { return E_NOTIMPL; }
HRESULT FilterGraph::Reconnect(IPin*) { return E_NOTIMPL; }
HRESULT FilterGraph::Disconnect(IPin* pin)
{
    // Forwards to the pin. ElementPin only reports whether its pad is linked.
    return pin ? pin->Disconnect() : E_POINTER;
}
// The pipeline picks its own clock, so there is nothing to choose.
HRESULT FilterGraph::SetDefaultSyncSource() { return S_OK; }

// --- IGraphBuilder ---------------------------------------------------------------------------

HRESULT FilterGraph::Connect(IPin*, IPin*) { return E_NOTIMPL; }
// Every output of the graph's filters is rendered by RenderFile (added video renderers get the
// frames beside the video window), so rendering a pin of a filter in the graph has nothing left to do.
HRESULT FilterGraph::Render(IPin* out)
{
    if (!out) return E_POINTER;
    PinInfo info;
    if (failed(out->QueryPinInfo(&info))) return E_FAIL;
    // Adopting the filter releases the reference QueryPinInfo handed out, on every return below.
    ComPtr<IBaseFilter> owner = ComPtr<IBaseFilter>::adopt(info.filter);
    // Only outputs can be rendered: an input pin is E_INVALIDARG.
    if (info.direction != PINDIR_OUTPUT) return E_INVALIDARG;
    // A filter object may list the pins of an element filter inside it: its element tells.
    GstElement* element = elementOf(owner);
    for (auto& [f, n] : filters_)
        if (sameObject(f, owner) || (element && elementOf(f) == element)) return S_OK;
    return VFW_E_NOT_FOUND;
}

HRESULT FilterGraph::RenderFile(const QString& file, const QString&)
{
    // The synchronous path is the asynchronous one with no ready callback, followed at once by
    // FinishOpen.
    const HRESULT started = startRender(file, {});
    return failed(started) ? started : FinishOpen(nullptr);
}

HRESULT FilterGraph::StartOpen(const QString& file, std::function<void()> ready)
{
    const HRESULT started = startRender(file, std::move(ready));
    // A failure to start is kept in openResult_ and returned by the next FinishOpen. StartOpen
    // itself then answers S_FALSE rather than the error.
    openResult_ = failed(started) ? started : S_FALSE;
    return failed(started) ? S_FALSE : S_OK;
}

HRESULT FilterGraph::FinishOpen(std::int32_t*)
{
    // A stored start failure is returned once, and the stored result goes back to S_FALSE, so the
    // following call asks the pipeline again.
    if (openResult_ != S_FALSE) return std::exchange(openResult_, S_FALSE);
    const HRESULT result = media_->finishOpen();
    // opening_ is emptied here on every call that reaches the pipeline. Only a successful open
    // keeps the file, as source_, for as long as the media plays.
    RegularFile local = std::move(opening_);
    if (result == S_FALSE) return S_FALSE;
    if (failed(result)) return report(result);
    source_ = std::move(local);
    const auto& info = media_->info();
    // The window takes the video's native size only when the media has video. With audio only, it
    // keeps its geometry.
    if (info.hasVideo) window_->setVideoSize(info.width, info.height);
    return S_OK;
}

HRESULT FilterGraph::startRender(const QString& file, std::function<void()> ready)
{
    if (file.isEmpty()) return raise(E_INVALIDARG, kSource, QStringLiteral("No file name"));
    if (media_->isOpen()) return VFW_E_WRONG_STATE;
    MediaPipeline::Setup setup;
    setup.audioSink = audioSink_;
    for (auto& [filter, name] : filters_) {
        auto element = ComPtr<IBaseFilter>(filter).query<IElementFilter>();
        GstElement* e = element ? element->element() : nullptr;
        if (!e) continue;
        // Filters are sorted in the order they were added. The first tee becomes the branch point.
        // Other non-sinks, a second tee among them, become video filters. The first audio-taking
        // sink plays audio. Every other sink, a later audio sink too, is added as a video
        // renderer.
        if (isTee(e) && !setup.tee)
            setup.tee = e;
        else if (!isSink(e))
            setup.videoFilters.push_back(e);
        else if (takesAudio(e) && !setup.audioRenderer)
            setup.audioRenderer = e;
        else
            setup.videoRenderers.push_back(e);
    }
    std::optional<QString> uri = uriOf(file);
    // Addresses of other kinds fail before any file is opened, and no event is posted for them.
    if (!uri) return raise(VFW_E_UNKNOWN_FILE_TYPE, kSource, QStringLiteral("Not a file or web address: %1").arg(file));
    RegularFile local;
    if (QUrl(*uri).scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
        // A FIFO would hold the open until a writer came; devices and folders are no videos
        // either. The pipeline reads the file opened here, so the path cannot change under it.
        bool notRegular = false;
        const std::optional<QString> path = PathModel::toLocal(*uri);
        // A file: URI that does not map to a local path is handled as a file that cannot be
        // opened.
        local = path ? RegularFile::open(*path, &notRegular) : RegularFile();
        if (!local.isOpen()) {
            const HRESULT refused = notRegular ? VFW_E_UNKNOWN_FILE_TYPE : VFW_E_CANNOT_RENDER;
            // A completion event is posted as well as the error, so a caller waiting on events
            // sees the abort. It is EC_ERRORABORT, and param1 holds the refusing code.
            media_->events().complete({EC_ERRORABORT, refused, 0});
            return raise(refused, kSource, (notRegular ? QStringLiteral("Not a regular file: %1") : QStringLiteral("The file cannot be opened: %1")).arg(file));
        }
        // The pipeline is pointed at the path of the open descriptor, not at the given name, so
        // renaming or replacing the file does not change what plays.
        uri = QUrl::fromLocalFile(local.descriptorPath()).toString(QUrl::FullyEncoded);
    }
    // The file stays open through the asynchronous open, and FinishOpen takes it over.
    opening_ = std::move(local);
    const HRESULT result = media_->startOpen(*uri, setup, std::move(ready));
    if (failed(result)) {
        // If the pipeline refuses to start, the file opened above is closed again.
        opening_ = RegularFile();
        return report(result);
    }
    return S_OK;
}

HRESULT FilterGraph::AddSourceFilter(const QString&, const QString&, IBaseFilter** filter)
{
    if (filter) *filter = nullptr;
    return E_NOTIMPL;
}

// Logging, abort and continue checks have nothing to act on, so they report success.
HRESULT FilterGraph::SetLogFile(std::intptr_t) { return S_OK; }
HRESULT FilterGraph::Abort() { return S_OK; }
HRESULT FilterGraph::ShouldOperationContinue() { return S_OK; }

// --- IMediaControl ---------------------------------------------------------------------------

HRESULT FilterGraph::Run()
{
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    // The window is told before the pipeline changes state, whether or not the change then
    // succeeds.
    window_->graphActive();
    return report(media_->run());
}

HRESULT FilterGraph::Pause()
{
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    window_->graphActive();
    return report(media_->pause());
}

HRESULT FilterGraph::Stop()
{
    // A graph that is not open still stops its filters and reports S_OK.
    HRESULT result = media_->isOpen() ? media_->stop() : S_OK;
    // As a graph manager does, stop the filters too: a renderer that writes a file finishes it.
    for (auto& [filter, name] : filters_) {
        const HRESULT r = filter->Stop();
        // The pipeline's own failure comes first. After it, the first filter failure other than
        // E_NOTIMPL is kept. ElementFilter answers E_NOTIMPL, so plain element filters never fail
        // a Stop.
        if (failed(r) && r != E_NOTIMPL && succeeded(result)) result = r;
    }
    return result;
}

HRESULT FilterGraph::GetState(std::int32_t msTimeout, OAFilterState* state)
{
    if (!state) return E_POINTER;
    *state = media_->state();
    if (!media_->isOpen()) return S_OK;
    // A negative timeout waits 10 s. Zero checks once, and an unsettled state is
    // VFW_S_STATE_INTERMEDIATE, not a failure.
    return media_->waitSettled(msTimeout < 0 ? kDefaultWaitMs : msTimeout) ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

HRESULT FilterGraph::RenderFile(const QString& file)
{
    return RenderFile(file, QString());
}

HRESULT FilterGraph::AddSourceFilter(const QString&, IDispatch** filter)
{
    if (filter) *filter = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::get_FilterCollection(IDispatch** filters)
{
    if (filters) *filters = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::get_RegFilterCollection(IDispatch** filters)
{
    if (filters) *filters = nullptr;
    return E_NOTIMPL;
}

HRESULT FilterGraph::StopWhenReady()
{
    if (!media_->isOpen()) return S_OK;
    // The pipeline pauses and is given up to 10 s to settle before it stops. A failed pause is
    // returned, and the stop is then skipped.
    const HRESULT r = media_->pause();
    media_->waitSettled(kDefaultWaitMs);
    return failed(r) ? r : media_->stop();
}

// --- IMediaEvent -----------------------------------------------------------------------------

HRESULT FilterGraph::GetEventHandle(OAEVENT* handle)
{
    if (handle) *handle = 0;
    return E_NOTIMPL;
}

HRESULT FilterGraph::GetEvent(std::int32_t* code, LONG_PTR* param1, LONG_PTR* param2, std::int32_t msTimeout)
{
    if (!code || !param1 || !param2) return E_POINTER;
    // A negative timeout waits 10 s instead of forever, and no event in time is E_ABORT.
    const auto event = media_->events().take(msTimeout < 0 ? kDefaultWaitMs : msTimeout);
    if (!event) return E_ABORT;
    *code = event->code;
    *param1 = event->param1;
    *param2 = event->param2;
    return S_OK;
}

HRESULT FilterGraph::WaitForCompletion(std::int32_t msTimeout, std::int32_t* evCode)
{
    if (!evCode) return E_POINTER;
    *evCode = 0;
    // A completion that is already in is returned at once, whatever the state.
    const auto done = media_->events().waitForCompletion(0);
    if (done) {
        *evCode = *done;
        return S_OK;
    }
    // With no completion yet, waiting only makes sense while running. Paused or stopped gives
    // VFW_E_WRONG_STATE and does not wait.
    if (media_->state() != State_Running) return VFW_E_WRONG_STATE;
    const auto later = media_->events().waitForCompletion(msTimeout < 0 ? kDefaultWaitMs : msTimeout);
    if (!later) return E_ABORT;
    *evCode = *later;
    return S_OK;
}

HRESULT FilterGraph::CancelDefaultHandling(std::int32_t) { return S_OK; }
HRESULT FilterGraph::RestoreDefaultHandling(std::int32_t) { return S_OK; }
// Event parameters are plain numbers here, so there is nothing to free.
HRESULT FilterGraph::FreeEventParams(std::int32_t, LONG_PTR, LONG_PTR) { return S_OK; }

// --- IMediaPosition --------------------------------------------------------------------------

HRESULT FilterGraph::get_Duration(REFTIME* length)
{
    REFERENCE_TIME d = 0;
    const HRESULT r = GetDuration(&d);
    // The result of GetDuration is passed on even when length is null. Unknown or closed gives 0
    // s.
    if (length) *length = nsToSeconds(toNs(d));
    return r;
}

HRESULT FilterGraph::put_CurrentPosition(REFTIME time)
{
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    // Seconds go to nanoseconds: 1.5 s asks for 1,500,000,000 ns.
    return report(media_->setPosition(secondsToNs(time)));
}

HRESULT FilterGraph::get_CurrentPosition(REFTIME* time)
{
    if (!time) return E_POINTER;
    *time = media_->isOpen() ? nsToSeconds(media_->position()) : 0.0;
    return S_OK;
}

HRESULT FilterGraph::get_StopTime(REFTIME* time)
{
    REFERENCE_TIME stop = 0;
    const HRESULT r = GetStopPosition(&stop);
    if (time) *time = nsToSeconds(toNs(stop));
    return r;
}

HRESULT FilterGraph::put_StopTime(REFTIME time)
{
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    return report(media_->setStopTime(secondsToNs(time)));
}

HRESULT FilterGraph::get_PrerollTime(REFTIME* time)
{
    if (!time) return E_POINTER;
    *time = 0;
    return S_OK;
}

HRESULT FilterGraph::put_PrerollTime(REFTIME) { return E_NOTIMPL; }

HRESULT FilterGraph::put_Rate(double rate) { return SetRate(rate); }
HRESULT FilterGraph::get_Rate(double* rate) { return GetRate(rate); }

HRESULT FilterGraph::CanSeekForward(std::int32_t* canSeek)
{
    if (!canSeek) return E_POINTER;
    *canSeek = media_->isOpen() && media_->info().seekable ? -1 : 0;
    return S_OK;
}

// Seeking is either possible both ways or not at all, so both questions share one answer.
HRESULT FilterGraph::CanSeekBackward(std::int32_t* canSeek) { return CanSeekForward(canSeek); }

// --- IMediaSeeking ---------------------------------------------------------------------------

HRESULT FilterGraph::GetCapabilities(std::uint32_t* capabilities)
{
    if (!capabilities) return E_POINTER;
    *capabilities = AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
    if (media_->isOpen() && media_->info().seekable)
        *capabilities |= AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards;
    return S_OK;
}

HRESULT FilterGraph::CheckCapabilities(std::uint32_t* capabilities)
{
    if (!capabilities) return E_POINTER;
    std::uint32_t have = 0;
    GetCapabilities(&have);
    const std::uint32_t asked = *capabilities;
    *capabilities &= have;
    if (*capabilities == asked) return S_OK;
    return *capabilities ? S_FALSE : E_FAIL;
}

HRESULT FilterGraph::IsFormatSupported(const Guid* format)
{
    if (!format) return E_POINTER;
    // Only media time, in 100-ns units, is supported. Every other format is reported unsupported,
    // and setting one is E_INVALIDARG.
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT FilterGraph::QueryPreferredFormat(Guid* format)
{
    if (!format) return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT FilterGraph::GetTimeFormat(Guid* format) { return QueryPreferredFormat(format); }

HRESULT FilterGraph::IsUsingTimeFormat(const Guid* format)
{
    if (!format) return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT FilterGraph::SetTimeFormat(const Guid* format)
{
    if (!format) return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

HRESULT FilterGraph::GetDuration(REFERENCE_TIME* duration)
{
    if (!duration) return E_POINTER;
    *duration = 0;
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    // A negative duration means the pipeline does not know it, which gives E_FAIL with *duration
    // left at 0.
    if (media_->info().duration < 0) return E_FAIL;
    *duration = fromNs(media_->info().duration);
    return S_OK;
}

HRESULT FilterGraph::GetStopPosition(REFERENCE_TIME* stop)
{
    if (!stop) return E_POINTER;
    *stop = 0;
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    const std::int64_t s = media_->stopTime();
    *stop = fromNs(s >= 0 ? s : std::max<std::int64_t>(media_->info().duration, 0));
    return S_OK;
}

HRESULT FilterGraph::GetCurrentPosition(REFERENCE_TIME* current)
{
    if (!current) return E_POINTER;
    *current = media_->isOpen() ? fromNs(media_->position()) : 0;
    return S_OK;
}

HRESULT FilterGraph::ConvertTimeFormat(REFERENCE_TIME* target, const Guid* targetFormat, REFERENCE_TIME source,
                                       const Guid* sourceFormat)
{
    if (!target) return E_POINTER;
    // A null format stands for the current one, which is always media time, so the value is copied
    // unconverted.
    const bool targetOk = !targetFormat || *targetFormat == TIME_FORMAT_MEDIA_TIME;
    const bool sourceOk = !sourceFormat || *sourceFormat == TIME_FORMAT_MEDIA_TIME;
    if (!targetOk || !sourceOk) return E_INVALIDARG;
    *target = source;
    return S_OK;
}

HRESULT FilterGraph::SetPositions(REFERENCE_TIME* current, std::uint32_t currentFlags, REFERENCE_TIME* stop,
                                  std::uint32_t stopFlags)
{
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    // Relative and incremental positioning are treated alike, as an offset from the base. -1 is
    // returned only for no positioning, which the callers below filter out.
    const auto resolve = [this](REFERENCE_TIME value, std::uint32_t flags, std::int64_t base) -> std::int64_t {
        switch (flags & AM_SEEKING_PositioningBitsMask) {
        case AM_SEEKING_AbsolutePositioning: return toNs(value);
        case AM_SEEKING_RelativePositioning:
        case AM_SEEKING_IncrementalPositioning: return base + toNs(value);
        default: return -1;
        }
    };
    HRESULT r = S_OK;
    if (stop && (stopFlags & AM_SEEKING_PositioningBitsMask)) {
        // A relative stop counts from the set stop, or from the duration when none is set. A stop
        // at +2 s with no stop set and a 10 s duration gives 12 s.
        const std::int64_t base = media_->stopTime() >= 0 ? media_->stopTime() : media_->info().duration;
        r = media_->setStopTime(resolve(*stop, stopFlags, base));
    }
    // The stop is applied before the position, and a failed stop skips the seek.
    if (succeeded(r) && current && (currentFlags & AM_SEEKING_PositioningBitsMask))
        r = media_->setPosition(resolve(*current, currentFlags, media_->position()));
    return report(r);
}

HRESULT FilterGraph::GetPositions(REFERENCE_TIME* current, REFERENCE_TIME* stop)
{
    HRESULT r = S_OK;
    if (current) r = GetCurrentPosition(current);
    // A failed current position leaves *stop unwritten.
    if (stop && succeeded(r)) r = GetStopPosition(stop);
    return r;
}

HRESULT FilterGraph::GetAvailable(REFERENCE_TIME* earliest, REFERENCE_TIME* latest)
{
    if (earliest) *earliest = 0;
    // The whole media counts as available, from 0 to its duration.
    if (latest) return GetDuration(latest);
    return S_OK;
}

HRESULT FilterGraph::SetRate(double rate)
{
    // Zero and negative rates are refused even before anything is open. GetRate answers even when
    // nothing is open.
    if (rate <= 0) return E_INVALIDARG;
    if (!media_->isOpen()) return VFW_E_NOT_CONNECTED;
    return report(media_->setRate(rate));
}

HRESULT FilterGraph::GetRate(double* rate)
{
    if (!rate) return E_POINTER;
    *rate = media_->rate();
    return S_OK;
}

HRESULT FilterGraph::GetPreroll(REFERENCE_TIME* preroll)
{
    if (!preroll) return E_POINTER;
    *preroll = 0;
    return S_OK;
}

// --- IBasicVideo -----------------------------------------------------------------------------

namespace {
template <class T>
HRESULT answer(bool ok, T* out, T value)
{
    // Without video the out value becomes zero and the call answers E_NOINTERFACE, as a graph with
    // no video renderer would.
    if (!out) return E_POINTER;
    *out = ok ? value : T{};
    return ok ? S_OK : E_NOINTERFACE;
}
}  // namespace

#define ZM_VIDEO media_->isOpen() && media_->info().hasVideo

HRESULT FilterGraph::get_AvgTimePerFrame(REFTIME* time)
{
    const auto& t = media_->info().timing;
    // Needs valid timing as well as video. The frame duration in ns is given in seconds, so
    // 40,000,000 ns gives 0.04.
    return answer(ZM_VIDEO && t.valid(), time, nsToSeconds(t.frameDuration()));
}

HRESULT FilterGraph::get_BitRate(std::int32_t* rate) { return answer(ZM_VIDEO, rate, 0); }
HRESULT FilterGraph::get_BitErrorRate(std::int32_t* rate) { return answer(ZM_VIDEO, rate, 0); }
HRESULT FilterGraph::get_VideoWidth(std::int32_t* width) { return answer(ZM_VIDEO, width, media_->info().width); }
HRESULT FilterGraph::get_VideoHeight(std::int32_t* height) { return answer(ZM_VIDEO, height, media_->info().height); }
HRESULT FilterGraph::put_SourceLeft(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_SourceLeft(std::int32_t* v) { return answer(ZM_VIDEO, v, 0); }
HRESULT FilterGraph::put_SourceWidth(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_SourceWidth(std::int32_t* v) { return answer(ZM_VIDEO, v, media_->info().width); }
HRESULT FilterGraph::put_SourceTop(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_SourceTop(std::int32_t* v) { return answer(ZM_VIDEO, v, 0); }
HRESULT FilterGraph::put_SourceHeight(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_SourceHeight(std::int32_t* v) { return answer(ZM_VIDEO, v, media_->info().height); }
HRESULT FilterGraph::put_DestinationLeft(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_DestinationLeft(std::int32_t* v) { return answer(ZM_VIDEO, v, 0); }
HRESULT FilterGraph::put_DestinationWidth(std::int32_t) { return E_NOTIMPL; }
// The destination is the window's own rectangle, at the origin.
HRESULT FilterGraph::get_DestinationWidth(std::int32_t* v) { return answer(ZM_VIDEO, v, window_->geometry().width()); }
HRESULT FilterGraph::put_DestinationTop(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_DestinationTop(std::int32_t* v) { return answer(ZM_VIDEO, v, 0); }
HRESULT FilterGraph::put_DestinationHeight(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::get_DestinationHeight(std::int32_t* v) { return answer(ZM_VIDEO, v, window_->geometry().height()); }
HRESULT FilterGraph::SetSourcePosition(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return E_NOTIMPL; }

HRESULT FilterGraph::GetSourcePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    if (!left || !top) return E_POINTER;
    *left = *top = 0;
    // A null width or height is still E_POINTER, from GetVideoSize, after left and top were
    // written.
    return GetVideoSize(width, height);
}

HRESULT FilterGraph::SetDefaultSourcePosition() { return S_OK; }
HRESULT FilterGraph::SetDestinationPosition(std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return E_NOTIMPL; }

HRESULT FilterGraph::GetDestinationPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    if (!left || !top || !width || !height) return E_POINTER;
    *left = *top = 0;
    *width = window_->geometry().width();
    *height = window_->geometry().height();
    // The window rectangle is written even without video, but the call then answers E_NOINTERFACE.
    return ZM_VIDEO ? S_OK : E_NOINTERFACE;
}

HRESULT FilterGraph::SetDefaultDestinationPosition() { return S_OK; }

HRESULT FilterGraph::GetVideoSize(std::int32_t* width, std::int32_t* height)
{
    if (!width || !height) return E_POINTER;
    // Both sides use the same video check, so the width's answer stands for the pair.
    answer(ZM_VIDEO, height, media_->info().height);
    return answer(ZM_VIDEO, width, media_->info().width);
}

HRESULT FilterGraph::GetVideoPaletteEntries(std::int32_t, std::int32_t, std::int32_t*, std::int32_t*) { return E_NOTIMPL; }
HRESULT FilterGraph::GetCurrentImage(std::int32_t*, std::int32_t*) { return E_NOTIMPL; }
HRESULT FilterGraph::IsUsingDefaultSource() { return S_OK; }
HRESULT FilterGraph::IsUsingDefaultDestination() { return S_OK; }

#undef ZM_VIDEO

// --- IBasicAudio -----------------------------------------------------------------------------

HRESULT FilterGraph::put_Volume(std::int32_t volume)
{
    // Volume is in hundredths of a decibel, from -10000 to 0. The gain is 10^(v/2000): -2000 gives
    // 0.1, and -10000 is exactly silent.
    if (volume < -10000 || volume > 0) return E_INVALIDARG;
    if (!media_->isOpen() || !media_->info().hasAudio) return E_NOTIMPL;
    const HRESULT r = media_->setVolume(volume <= -10000 ? 0.0 : std::pow(10.0, volume / 2000.0));
    // The value is cached only when the pipeline took it. get_Volume reads back this cache.
    if (succeeded(r)) volume_ = volume;
    return r;
}

HRESULT FilterGraph::get_Volume(std::int32_t* volume)
{
    if (!volume) return E_POINTER;
    *volume = volume_;
    return media_->isOpen() && media_->info().hasAudio ? S_OK : E_NOTIMPL;
}

HRESULT FilterGraph::put_Balance(std::int32_t balance)
{
    if (balance < -10000 || balance > 10000) return E_INVALIDARG;
    if (!media_->isOpen() || !media_->info().hasAudio) return E_NOTIMPL;
    // -10000…10000 maps to -1.0…1.0: -5000 gives -0.5.
    const HRESULT r = media_->setBalance(balance / 10000.0);
    if (succeeded(r)) balance_ = balance;
    return r;
}

HRESULT FilterGraph::get_Balance(std::int32_t* balance)
{
    if (!balance) return E_POINTER;
    *balance = balance_;
    return media_->isOpen() && media_->info().hasAudio ? S_OK : E_NOTIMPL;
}

// --- IVideoWindow ----------------------------------------------------------------------------

namespace {
template <class T>
HRESULT read(T* out, T value)
{
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
}
// Automation booleans: true is -1.
std::int32_t vbBool(bool b) { return b ? -1 : 0; }
}  // namespace

HRESULT FilterGraph::put_Caption(const QString& caption)
{
    // The caption is kept even when there is no canvas, and get_Caption reads it back.
    window_->caption = caption;
    if (window_->canvas()) window_->canvas()->setWindowTitle(caption);
    return S_OK;
}

HRESULT FilterGraph::get_Caption(QString* caption) { return read(caption, window_->caption); }
HRESULT FilterGraph::put_WindowStyle(std::int32_t style) { window_->windowStyle = style; return S_OK; }
HRESULT FilterGraph::get_WindowStyle(std::int32_t* style) { return read(style, window_->windowStyle); }
HRESULT FilterGraph::put_WindowStyleEx(std::int32_t style) { window_->windowStyleEx = style; return S_OK; }
HRESULT FilterGraph::get_WindowStyleEx(std::int32_t* style) { return read(style, window_->windowStyleEx); }
// Any non-zero value turns auto show on.
HRESULT FilterGraph::put_AutoShow(std::int32_t autoShow) { window_->autoShow = autoShow != 0; return S_OK; }
HRESULT FilterGraph::get_AutoShow(std::int32_t* autoShow) { return read(autoShow, vbBool(window_->autoShow)); }
HRESULT FilterGraph::put_WindowState(std::int32_t state) { window_->windowState = state; return S_OK; }
HRESULT FilterGraph::get_WindowState(std::int32_t* state) { return read(state, window_->windowState); }
HRESULT FilterGraph::put_BackgroundPalette(std::int32_t v) { window_->backgroundPalette = v; return S_OK; }
HRESULT FilterGraph::get_BackgroundPalette(std::int32_t* v) { return read(v, window_->backgroundPalette); }
HRESULT FilterGraph::put_Visible(std::int32_t visible) { window_->setVisible(visible != 0); return S_OK; }
HRESULT FilterGraph::get_Visible(std::int32_t* visible) { return read(visible, vbBool(window_->isVisible())); }

HRESULT FilterGraph::put_Left(std::int32_t v)
{
    // Moves the window and keeps its size. The other window calls below do the same for their own
    // edge.
    window_->setGeometry(window_->geometry().translated(v - window_->geometry().left(), 0));
    return S_OK;
}

HRESULT FilterGraph::get_Left(std::int32_t* v) { return read(v, window_->geometry().left()); }

HRESULT FilterGraph::put_Width(std::int32_t v)
{
    QRect r = window_->geometry();
    // A negative width is clamped to 0.
    r.setWidth(std::max(v, 0));
    window_->setGeometry(r);
    return S_OK;
}

HRESULT FilterGraph::get_Width(std::int32_t* v) { return read(v, window_->geometry().width()); }

HRESULT FilterGraph::put_Top(std::int32_t v)
{
    window_->setGeometry(window_->geometry().translated(0, v - window_->geometry().top()));
    return S_OK;
}

HRESULT FilterGraph::get_Top(std::int32_t* v) { return read(v, window_->geometry().top()); }

HRESULT FilterGraph::put_Height(std::int32_t v)
{
    QRect r = window_->geometry();
    r.setHeight(std::max(v, 0));
    window_->setGeometry(r);
    return S_OK;
}

HRESULT FilterGraph::get_Height(std::int32_t* v) { return read(v, window_->geometry().height()); }
HRESULT FilterGraph::put_Owner(OAHWND owner) { return window_->setOwner(owner); }
HRESULT FilterGraph::get_Owner(OAHWND* owner) { return read(owner, window_->owner()); }
HRESULT FilterGraph::put_MessageDrain(OAHWND drain) { return window_->setMessageDrain(drain); }
HRESULT FilterGraph::get_MessageDrain(OAHWND* drain) { return read(drain, window_->messageDrain()); }
HRESULT FilterGraph::get_BorderColor(std::int32_t* colour) { return read(colour, window_->borderColor); }
HRESULT FilterGraph::put_BorderColor(std::int32_t colour) { window_->borderColor = colour; return S_OK; }
// Full screen is never on, and turning it on is E_NOTIMPL.
HRESULT FilterGraph::get_FullScreenMode(std::int32_t* mode) { return read(mode, 0); }
HRESULT FilterGraph::put_FullScreenMode(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::SetWindowForeground(std::int32_t) { return E_NOTIMPL; }
HRESULT FilterGraph::NotifyOwnerMessage(OAHWND, std::int32_t, LONG_PTR, LONG_PTR) { return S_OK; }

HRESULT FilterGraph::SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height)
{
    // Negative sizes are clamped to 0. The position is taken as given.
    window_->setGeometry(QRect(left, top, std::max(width, 0), std::max(height, 0)));
    return S_OK;
}

HRESULT FilterGraph::GetWindowPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    if (!left || !top || !width || !height) return E_POINTER;
    const QRect r = window_->geometry();
    *left = r.left();
    *top = r.top();
    *width = r.width();
    *height = r.height();
    return S_OK;
}

// The ideal image size is always the native video size, for both minimum and maximum.
HRESULT FilterGraph::GetMinIdealImageSize(std::int32_t* width, std::int32_t* height) { return GetVideoSize(width, height); }
HRESULT FilterGraph::GetMaxIdealImageSize(std::int32_t* width, std::int32_t* height) { return GetVideoSize(width, height); }

HRESULT FilterGraph::GetRestorePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    // There is no separate restore rectangle, so the current one is given.
    return GetWindowPosition(left, top, width, height);
}

HRESULT FilterGraph::HideCursor(std::int32_t hide)
{
    window_->cursorHidden = hide != 0;
    // The flag is kept without a canvas, but the cursor changes only over the canvas.
    if (window_->canvas()) window_->canvas()->setCursor(hide ? Qt::BlankCursor : Qt::ArrowCursor);
    return S_OK;
}

HRESULT FilterGraph::IsCursorHidden(std::int32_t* hidden) { return read(hidden, vbBool(window_->cursorHidden)); }

// --- IMediaGraph -----------------------------------------------------------------------------

void FilterGraph::setAudioSink(const QString& factory) { audioSink_ = factory; }
// Null when the window has no canvas. lastFrame is then an empty image.
QWidget* FilterGraph::videoWidget() { return window_->canvas(); }
QImage FilterGraph::lastFrame() { return window_->canvas() ? window_->canvas()->frame() : QImage(); }
std::uint64_t FilterGraph::presentedFrames() { return media_->framesPresented(); }
GstElement* FilterGraph::pipeline() { return media_->pipeline(); }
// The frame duration goes from ns to 100-ns units: 40,000,000 ns gives 400,000.
REFERENCE_TIME FilterGraph::frameDuration() { return fromNs(media_->info().timing.frameDuration()); }
std::int64_t FilterGraph::frameCount() { return media_->info().timing.frameCount(); }

}  // namespace zm
