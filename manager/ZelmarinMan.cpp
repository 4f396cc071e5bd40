// Construction and end, the media members, the play state, the error raiser and the events.

#include "manager/ZelmarinMan.h"

#include "manager/ContainerWindow.h"
#include "manager/ContentNames.h"
#include "manager/LinkedMedia.h"
#include "manager/ManagerLayout.h"
#include "manager/ManagerLog.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/FrameRedraw.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zm::manager {

namespace {

const char* const kSource = "ZelmarinMan";
// How long a state change of the graph may take before it counts as stalled.
constexpr std::int32_t kStateWaitMs = 10000;
constexpr HRESULT VBE_DIVISION_BY_ZERO = vbError(11);

template <class T>
HRESULT toWhole(double v, T* out)
{
    const double r = roundHalfEven(v);
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max()))
        return raise(VBE_OVERFLOW, QString::fromLatin1(kSource), QStringLiteral("Overflow"));
    *out = static_cast<T>(r);
    return S_OK;
}

HRESULT notSet() { return raise(VBE_OBJECT_NOT_SET, QString::fromLatin1(kSource), QStringLiteral("Object variable not set")); }

}  // namespace

ZelmarinMan::ZelmarinMan()
{
    zmContent_ = ClassRegistry::create<zmdata::_cZmFile>(QString::fromLatin1(zmdata::kZmFileProgId));
    if (!zmContent_) return;
    container_ = new ContainerWindow(this);
}

bool ZelmarinMan::constructed() const { return zmContent_ && container_; }

ZelmarinMan::~ZelmarinMan()
{
    releaseManagerGraph();
    if (container_) {
        container_->closeSubWindow();
        container_->detach();
    }
    deleteShareCopy();
    zmContent_.reset();
    // Not at once: this end may come from inside one of its own mouse handlers.
    if (container_) container_->deleteLater();
}

// --- Events ------------------------------------------------------------------------------------

HRESULT ZelmarinMan::Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie)
{
    return eventIid == events_.eventIid() ? events_.advise(sink, cookie) : E_NOINTERFACE;
}

HRESULT ZelmarinMan::Unadvise(const Guid& eventIid, std::uint32_t cookie)
{
    return eventIid == events_.eventIid() ? events_.unadvise(cookie) : E_NOINTERFACE;
}

void ZelmarinMan::raiseEvent(DispId id, Args& args) { events_.raise(static_cast<_ZelmarinMan*>(this), id, args); }

void ZelmarinMan::raiseLink(DispId id, Args&& args)
{
    const ComPtr<ZelmarinMan> keepAlive(this);  // a handler may drop the host's last reference
    const bool network = networkContent_;
    if (network) {
        // Remembered for a host that opens the link later, and counted for one that opens it now.
        origins_.linkedFromNetwork(args.front().asString());
        ++networkLinks_;
    }
    raiseEvent(id, args);
    if (network) --networkLinks_;
}

HRESULT ZelmarinMan::MarkFromNetwork()
{
    hostNetwork_ = true;
    networkContent_ = true;
    return S_OK;
}

void ZelmarinMan::raiseManagerError(std::int16_t code)
{
    raiseEvent(ManEventId::Error, {Variant(code), Variant(managerErrorMessage(code)), Variant(QString::fromLatin1(kErrorSource))});
}

bool ZelmarinMan::readyTest()
{
    if (status_ != zmNotReady) return true;
    raiseManagerError(ManError::NotReady);
    return false;
}

void ZelmarinMan::setState(ZmStatus old, ZmStatus next)
{
    raiseEvent(ManEventId::StateChanged, {Variant(std::int16_t(old)), Variant(std::int16_t(next))});
    status_ = next;
}

// --- Plain references --------------------------------------------------------------------------

HRESULT ZelmarinMan::get_mZmFilGraph(ComPtr<IZelFilGraph>* graph) { return out(graph, graph_); }

HRESULT ZelmarinMan::putref_mZmFilGraph(IZelFilGraph* graph)
{
    graph_ = ComPtr<IZelFilGraph>(graph);
    return S_OK;
}

HRESULT ZelmarinMan::get_zmContent(ComPtr<zmdata::_cZmFile>* content) { return out(content, zmContent_); }

HRESULT ZelmarinMan::putref_zmContent(zmdata::_cZmFile* content)
{
    zmContent_ = ComPtr<zmdata::_cZmFile>(content);
    ++documentGeneration_;  // another document: hit indexes of the graph no longer name its objects
    return S_OK;
}

// --- Media values ------------------------------------------------------------------------------

HRESULT ZelmarinMan::putAudio(std::int16_t v, std::int16_t low, std::int16_t high, HRESULT (IBasicAudio::*put)(std::int32_t))
{
    if (!readyTest()) return S_OK;
    if (v < low || v > high) {
        raiseManagerError(ManError::InvalidValue);
        return S_OK;
    }
    return basicAudio_ ? (basicAudio_.get()->*put)(v) : notSet();
}

HRESULT ZelmarinMan::getAudio(std::int16_t* v, HRESULT (IBasicAudio::*get)(std::int32_t*))
{
    if (!v) return E_POINTER;
    *v = 0;
    if (!readyTest()) return S_OK;
    if (!basicAudio_) return notSet();
    std::int32_t value = 0;
    if (const HRESULT r = (basicAudio_.get()->*get)(&value); failed(r)) return r;
    return toWhole(double(value), v);
}

HRESULT ZelmarinMan::put_Balance(std::int16_t v) { return putAudio(v, -10000, 10000, &IBasicAudio::put_Balance); }
HRESULT ZelmarinMan::get_Balance(std::int16_t* v) { return getAudio(v, &IBasicAudio::get_Balance); }
HRESULT ZelmarinMan::put_Volume(std::int16_t v) { return putAudio(v, -10000, 0, &IBasicAudio::put_Volume); }
HRESULT ZelmarinMan::get_Volume(std::int16_t* v) { return getAudio(v, &IBasicAudio::get_Volume); }

HRESULT ZelmarinMan::getMilliseconds(std::int32_t* ms, HRESULT (IMediaPosition::*get)(REFTIME*))
{
    if (!ms) return E_POINTER;
    *ms = 0;
    if (!readyTest()) return S_OK;
    if (!position_) return notSet();
    double seconds = 0;
    if (const HRESULT r = (position_.get()->*get)(&seconds); failed(r)) return r;
    return toWhole(seconds * 1000, ms);
}

HRESULT ZelmarinMan::get_Duration(std::int32_t* ms) { return getMilliseconds(ms, &IMediaPosition::get_Duration); }
HRESULT ZelmarinMan::get_Position(std::int32_t* ms)
{
    const HRESULT r = getMilliseconds(ms, &IMediaPosition::get_CurrentPosition);
    if (failed(r) || !keptPosition_ || status_ == zmNotReady || status_ == zmPlaying) return r;
    // The graph reports the start of the frame shown; while it still stands where the last put
    // left it, the put time is where the video stands.
    double at = -1;
    if (position_->get_CurrentPosition(&at) == S_OK && at == keptPosition_->landed) *ms = keptPosition_->ms;
    return r;
}

HRESULT ZelmarinMan::put_Position(std::int32_t* ms)
{
    if (!ms) return E_POINTER;
    if (!readyTest()) return S_OK;
    if (!position_) return notSet();
    keptPosition_.reset();
    const HRESULT r = position_->put_CurrentPosition(double(*ms) / 1000);
    if (failed(r)) return r;
    double at = -1, length = -1;
    if (status_ == zmPlaying || position_->get_CurrentPosition(&at) != S_OK) return r;
    std::int32_t kept = std::max(*ms, 0);
    // A put beyond the end shows the last frame and stands at the end.
    if (position_->get_Duration(&length) == S_OK && length >= 0) kept = std::int32_t(std::min<double>(kept, roundHalfEven(length * 1000)));
    keptPosition_ = KeptPosition{kept, at};
    return r;
}

HRESULT ZelmarinMan::get_FrameRate(std::int16_t* fps)
{
    if (!fps) return E_POINTER;
    *fps = 0;
    if (!readyTest()) return S_OK;
    if (!basicVideo_) return notSet();
    double perFrame = 0;
    if (const HRESULT r = basicVideo_->get_AvgTimePerFrame(&perFrame); failed(r)) return r;
    if (perFrame == 0) return raise(VBE_DIVISION_BY_ZERO, QString::fromLatin1(kSource), QStringLiteral("Division by zero"));
    return toWhole(1 / perFrame, fps);
}

HRESULT ZelmarinMan::get_OriginalVideoWidth(std::int32_t* pixels)
{
    if (!pixels) return E_POINTER;
    *pixels = 0;
    if (!readyTest()) return S_OK;
    return basicVideo_ ? basicVideo_->get_SourceWidth(pixels) : notSet();
}

HRESULT ZelmarinMan::get_OriginalVideoHeight(std::int32_t* pixels)
{
    if (!pixels) return E_POINTER;
    *pixels = 0;
    if (!readyTest()) return S_OK;
    return basicVideo_ ? basicVideo_->get_SourceHeight(pixels) : notSet();
}

HRESULT ZelmarinMan::HasHotSpot(bool* result)
{
    if (!result) return E_POINTER;
    *result = false;
    if (!readyTest()) return S_OK;
    if (!graph_) return notSet();
    std::int32_t index = -1;
    if (const HRESULT r = graph_->HitTest(1, 1, &index); failed(r)) return r;
    *result = index >= 0;
    return S_OK;
}

// --- Play state --------------------------------------------------------------------------------

HRESULT ZelmarinMan::MediaPlay()
{
    const ComPtr<ZelmarinMan> keepAlive(this);  // a StateChanged handler may release us
    qCDebug(managerLog) << "run, status" << status_;
    if (!readyTest()) return S_OK;
    if (!control_) return notSet();
    // The video window needs no activation message here: it paints as soon as frames come.
    keptPosition_.reset();
    if (const HRESULT r = control_->Run(); failed(r)) return r;
    if (container_) container_->setHoverTimer(true);
    setState(status_, zmPlaying);
    return S_OK;
}

HRESULT ZelmarinMan::MediaPause()
{
    const ComPtr<ZelmarinMan> keepAlive(this);  // a StateChanged handler may release us
    if (!readyTest()) return S_OK;
    if (!control_) return notSet();
    if (const HRESULT r = control_->Pause(); failed(r)) return r;
    if (container_) container_->setHoverTimer(false);
    setState(status_, zmPaused);
    return S_OK;
}

HRESULT ZelmarinMan::pauseAndWait()
{
    if (const HRESULT r = control_->Pause(); failed(r)) return r;
    // Bounded: a source that never delivers its frame ends in an error, not a frozen window.
    OAFilterState state = State_Stopped;
    const HRESULT r = control_->GetState(kStateWaitMs, &state);
    if (failed(r)) return r;
    if (r == VFW_S_STATE_INTERMEDIATE)
        return raise(VFW_E_TIMEOUT, QString::fromLatin1(kSource), QStringLiteral("The video did not come to a stop in time"));
    return S_OK;
}

HRESULT ZelmarinMan::MediaStop()
{
    const ComPtr<ZelmarinMan> keepAlive(this);  // a StateChanged handler may release us
    qCDebug(managerLog) << "stop, status" << status_;
    if (!readyTest()) return S_OK;
    if (!control_) return notSet();
    if (const HRESULT r = pauseAndWait(); failed(r)) return r;
    if (const HRESULT r = control_->Stop(); failed(r)) return r;
    if (container_) container_->setHoverTimer(false);
    setState(status_, zmStopped);
    return S_OK;
}

HRESULT ZelmarinMan::MediaClear()
{
    const ComPtr<ZelmarinMan> keepAlive(this);  // a StateChanged handler may release us
    const ZmStatus old = status_;
    releaseManagerGraph();
    if (container_) container_->closeSubWindow();
    // The item is gone while the handlers run: they see zmNotReady.
    setState(old, zmNotReady);
    deleteShareCopy();
    return S_OK;
}

HRESULT ZelmarinMan::MediaStep(std::int16_t* stepType)
{
    if (!stepType) return E_POINTER;
    const ComPtr<ZelmarinMan> keepAlive(this);
    if (!readyTest()) return S_OK;
    if (!control_) return notSet();
    const bool stopped = status_ == zmStopped;
    if (stopped) {
        if (const HRESULT r = control_->Pause(); failed(r)) return r;
    }
    std::int32_t d = 0, p = 0;
    if (const HRESULT r = get_Duration(&d); failed(r)) return r;
    if (const HRESULT r = get_Position(&p); failed(r)) return r;
    if (const auto target = stepTarget(*stepType, p, d)) {
        std::int32_t ms = 0;
        if (const HRESULT r = toWhole(*target, &ms); failed(r)) return r;
        if (const HRESULT r = put_Position(&ms); failed(r)) return r;
    }
    if (stopped) {
        if (const HRESULT r = pauseAndWait(); failed(r)) return r;
        return control_->Stop();
    }
    return S_OK;
}

HRESULT ZelmarinMan::put_EnableEffects(bool* v)
{
    if (!v) return E_POINTER;
    const ComPtr<ZelmarinMan> keepAlive(this);
    if (!readyTest()) return S_OK;
    enableEffects_ = *v;
    if (!graph_) return notSet();
    if (const HRESULT r = graph_->put_EnableAllEffects(*v ? 1 : 0); failed(r)) return r;
    return showFrameAgain();
}

HRESULT ZelmarinMan::showFrameAgain()
{
    const ComPtr<ZelmarinMan> keepAlive(this);
    const bool stopped = status_ == zmStopped;
    if (status_ != zmPaused && !stopped) return S_OK;
    if (stopped) {
        if (const HRESULT r = MediaPause(); failed(r)) return r;
    }
    // Decoded again, the frame passes the effects filter once more: painted as the effects now
    // say, and the filter's hit tests answer from it. A frame already as a new decode would show
    // it (nothing painted into it and nothing to paint now; the filter found the outlines on it
    // when it got the content) is left as it is: the open's effects switch then costs no decode.
    bool current = false;
    const auto redraw = graph_.query<IFrameRedraw>();
    if (!redraw || failed(redraw->get_FrameCurrent(&current)) || !current) {
        std::int32_t p = 0;
        if (const HRESULT r = get_Position(&p); failed(r)) return r;
        if (const HRESULT r = put_Position(&p); failed(r)) return r;
    }
    return stopped ? MediaStop() : S_OK;
}

HRESULT ZelmarinMan::ClearZmAction()
{
    if (container_) container_->closeSubWindow();
    return S_OK;
}

// --- Layout --------------------------------------------------------------------------------------

HRESULT ZelmarinMan::AdjustGraphSize(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height)
{
    if (!left || !top || !width || !height) return E_POINTER;
    if (!container_) return S_OK;
    if (*width == 0 && *height == 0) {
        const QSize client = container_->ownerClientSize();
        *left = 0;
        *top = 0;
        *width = client.width();
        *height = client.height();
    }
    container_->placeVideoBox(QRect(*left, *top, *width, *height));
    if (status_ != zmNotReady && videoWindow_) {
        videoWindow_->put_Width(*width);
        videoWindow_->put_Height(*height);
    }
    container_->relayoutSubWindow();
    return S_OK;
}

QSize ZelmarinMan::shownVideoSize() const
{
    if (status_ == zmNotReady || !videoWindow_) return {};
    std::int32_t w = 0, h = 0;
    videoWindow_->get_Width(&w);
    videoWindow_->get_Height(&h);
    return {w, h};
}

// --- Hit test ------------------------------------------------------------------------------------

std::int32_t ZelmarinMan::hitTestObject(double x, double y, ZelmarinObject& obj)
{
    if (status_ == zmNotReady || readingContent_ || !graph_) return -1;
    const QSize shown = shownVideoSize();
    // A window or video of no size has no object under any point.
    const auto vx = scaleToVideo(x, shown.width(), videoWidth_);
    const auto vy = scaleToVideo(y, shown.height(), videoHeight_);
    if (!vx || !vy) return 0;
    std::int32_t index = -1;
    if (failed(graph_->HitTest(*vx, *vy, &index))) return -1;
    if (index <= 0) return index;
    // The filter answers from the objects it loaded; when the document was read again since,
    // its index names nothing of this document.
    if (graphDocument_ != documentGeneration_ || !zmContent_) return 0;
    const ComPtr<ICollection> objects = zmContent_->Objects();
    if (!objects || index > objects->Count()) return 0;
    Variant item;
    if (failed(objects->Item(Variant(index), &item))) return 0;
    const auto object = item.asUnknown().query<zmdata::_cObject>();
    if (!object) return 0;
    obj.Name = object->Name();
    obj.Description = object->Description();
    obj.EffectType = std::int16_t(object->Effect());
    obj.ZmAction = object->Action();
    return index;
}

QString ZelmarinMan::makeLinkAbsolute(const QString& link) const { return manager::makeLinkAbsolute(link, contentBase_); }

}  // namespace zm::manager
