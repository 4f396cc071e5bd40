/*
 * Wraps one media graph as the editing window's video widget. setFileName renders a new graph
 * first and swaps it in only when it has video, so a failed open keeps the old one. Every result
 * is reported from a zero-delay timer, and opens_ lets a report see that a later call overtook it.
 * Run, Pause and Stop change state_ only when the graph accepts them. A 50 ms timer drains graph
 * events, so an end or abort while running reads as Stopped.
 */
#include "maker/editor/VideoDisplay.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"

#include <QFileInfo>
#include <QTimer>

namespace zm::maker {

namespace {
const QString kSource = QStringLiteral("ActiveMovie");
}  // namespace

VideoDisplay::VideoDisplay(QWidget* parent) : QWidget(parent)
{
    WindowHandles::registerWidget(this);
    events_ = new QTimer(this);
    events_->setInterval(50);
    connect(events_, &QTimer::timeout, this, &VideoDisplay::pollEvents);
}

VideoDisplay::~VideoDisplay()
{
    unload();
}

void VideoDisplay::unload()
{
    events_->stop();
    if (graph_) graph_.query<IMediaControl>()->Stop();
    graph_ = {};
    fileName_.clear();
    // No StateChange is raised here; callers compare the state they saved beforehand.
    state_ = NoMedia;
}

void VideoDisplay::setFileName(const QString& name)
{
    // Every call counts, including the empty name and failed opens. After setFileName("a") and
    // then setFileName("") in one turn, the pending report of "a" holds 1 while opens_ is 2, so it
    // counts as superseded.
    const std::uint64_t open = ++opens_;
    if (name.isEmpty()) {
        const std::int32_t old = state_;
        unload();
        // Unloading is reported at once, and only when something was loaded.
        if (old != NoMedia) emit StateChange(old, NoMedia);
        return;
    }
    if (!QFileInfo(name).isFile()) {
        raiseError(open, ErrorMissingFile, QStringLiteral("Cannot find the file %1").arg(name));
        return;
    }
    ComPtr<IGraphBuilder> graph = zm::FilterGraph::create();
    if (const HRESULT r = graph->RenderFile(name, QString()); failed(r)) {
        const ErrorInfo info = takeErrorInfo(r);
        raiseError(open, ErrorUndecodable, info.description.isEmpty() ? QStringLiteral("Cannot decode %1").arg(name) : info.description);
        return;
    }
    // A graph with no positive frame duration is refused, and the old graph stays.
    if (graph.query<IMediaGraph>()->frameDuration() <= 0) {
        raiseError(open, ErrorNoVideo, QStringLiteral("%1 has no video").arg(name));
        return;
    }
    // The new video replaces the old only once it has opened.
    const std::int32_t old = state_;
    if (graph_) graph_.query<IMediaControl>()->Stop();
    graph_ = graph;
    fileName_ = name;
    graph_.query<IVideoWindow>()->put_Owner(WindowHandles::handleOf(this));
    graph_.query<IMediaControl>()->Pause();
    place();
    // Set without a signal; the change is announced from the deferred call below, and only when
    // the state was not already Paused.
    state_ = Paused;
    events_->start();
    QTimer::singleShot(0, this, [this, open, old] {
        if (open != opens_) return;  // a later open reports instead
        if (old != Paused) emit StateChange(old, Paused);
        emit OpenComplete();
    });
}

void VideoDisplay::raiseError(std::uint64_t open, std::int16_t code, const QString& description)
{
    QTimer::singleShot(0, this, [this, open, code, description] {
        bool cancel = false;
        // A report that a later open overtook says only that.
        if (open != opens_) emit Error(ErrorSuperseded, QStringLiteral("The open was superseded"), kSource, &cancel);
        else emit Error(code, description, kSource, &cancel);
    });
}

double VideoDisplay::Duration() const
{
    REFTIME d = 0;
    if (graph_) graph_.query<IMediaPosition>()->get_Duration(&d);
    return d;
}

double VideoDisplay::CurrentPosition() const
{
    REFTIME t = 0;
    if (graph_) graph_.query<IMediaPosition>()->get_CurrentPosition(&t);
    return t;
}

HRESULT VideoDisplay::setCurrentPosition(double seconds)
{
    if (!graph_) return zm::raise(E_UNEXPECTED, kSource, QStringLiteral("No media is loaded"));
    const double old = CurrentPosition();
    const HRESULT r = graph_.query<IMediaPosition>()->put_CurrentPosition(seconds);
    if (failed(r)) return r;
    // The new position is read back rather than taken from the argument, and nothing is raised
    // when the seek fails.
    emit PositionChange(old, CurrentPosition());
    return r;
}

std::int32_t VideoDisplay::CurrentState() const
{
    return state_;
}

void VideoDisplay::setRate(double rate)
{
    rate_ = rate;
    // The rate is stored even without media, so Rate() gives the last value set.
    if (graph_) graph_.query<IMediaPosition>()->put_Rate(rate);
}

ComPtr<IUnknown> VideoDisplay::FilterGraph() const
{
    return graph_ ? graph_.query<IUnknown>() : ComPtr<IUnknown>();
}

void VideoDisplay::setState(std::int32_t state)
{
    const std::int32_t old = std::exchange(state_, state);
    if (old != state) emit StateChange(old, state);
}

HRESULT VideoDisplay::Run()
{
    if (!graph_) return zm::raise(E_UNEXPECTED, kSource, QStringLiteral("No media is loaded"));
    const HRESULT r = graph_.query<IMediaControl>()->Run();
    if (succeeded(r)) setState(Running);
    return r;
}

HRESULT VideoDisplay::Pause()
{
    if (!graph_) return zm::raise(E_UNEXPECTED, kSource, QStringLiteral("No media is loaded"));
    const HRESULT r = graph_.query<IMediaControl>()->Pause();
    if (succeeded(r)) setState(Paused);
    return r;
}

HRESULT VideoDisplay::Stop()
{
    if (!graph_) return zm::raise(E_UNEXPECTED, kSource, QStringLiteral("No media is loaded"));
    const HRESULT r = graph_.query<IMediaControl>()->Stop();
    if (succeeded(r)) setState(Stopped);
    return r;
}

void VideoDisplay::pollEvents()
{
    if (!graph_) return;
    auto events = graph_.query<IMediaEvent>();
    std::int32_t code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    // Drains every queued event without waiting. graph_ is checked again because a StateChange
    // handler may unload the media.
    while (graph_ && succeeded(events->GetEvent(&code, &p1, &p2, 0))) {
        events->FreeEventParams(code, p1, p2);
        // The end of the stream or a failure stops the video, as the control did.
        if ((code == EC_COMPLETE || code == EC_ERRORABORT) && state_ == Running) {
            // The graph is paused while the state reads Stopped; events that arrive when it is not
            // running are only freed.
            graph_.query<IMediaControl>()->Pause();
            setState(Stopped);
        }
    }
}

Canvas* VideoDisplay::canvas() const
{
    // Also null when the graph's video widget is not a Canvas.
    return graph_ ? qobject_cast<Canvas*>(graph_.query<IMediaGraph>()->videoWidget()) : nullptr;
}

QSize VideoDisplay::videoSize() const
{
    std::int32_t w = 0, h = 0;
    if (graph_) graph_.query<IBasicVideo>()->GetVideoSize(&w, &h);
    return {w, h};
}

double VideoDisplay::secondsPerFrame() const
{
    REFTIME t = 0;
    if (graph_) graph_.query<IBasicVideo>()->get_AvgTimePerFrame(&t);
    return t;
}

void VideoDisplay::resizeEvent(QResizeEvent*)
{
    place();
}

void VideoDisplay::place()
{
    // The video window fills the widget from its corner, at open and on every resize.
    if (graph_) graph_.query<IVideoWindow>()->SetWindowPosition(0, 0, width(), height());
}

}  // namespace zm::maker
