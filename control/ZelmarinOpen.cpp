// Opening through FileName and VideoSourceName, and the navigation history.

#include "control/ContentPath.h"
#include "control/Zelmarin.h"
#include "platform/ui/WindowHandles.h"

#include <QApplication>
#include <QCursor>

namespace zm::control {

namespace M = manager::ManDispId;

namespace {
// The hourglass over the control while an open runs; the default pointer after it.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* w) : w_(w)
    {
        if (w_) w_->setCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { end(); }
    void end()
    {
        if (w_) w_->unsetCursor();
        w_ = nullptr;
    }
    // The open goes on past this scope: the hourglass stays until it ends.
    void keep() { w_ = nullptr; }

private:
    QWidget* w_;
};
}  // namespace

QString Zelmarin::resolveContentPath(const QString& name)
{
    QString result = isAbsoluteName(name) ? name : QString();
    if (!isBrowserPage(containerType_)) return result;
    // A page that cannot be read leaves the name as it is; the manager then judges it.
    if (failed(readPageLocation(pageLocation_))) return name;
    if (result.isEmpty()) {
        const QString folder = pageBaseFolder(pageLocation_, containerType_);
        if (!folder.isEmpty()) result = folder + name;
    }
    return result;
}

void Zelmarin::SetFileName(const QString& name)
{
    if (name.isEmpty()) return;
    ComPtr<Zelmarin> keepAlive(this);  // the host may let the control go while the open runs events
    if (opening_) {
        pendingName_ = name;
        return;
    }
    opening_ = true;
    openName(name);
    opening_ = false;
    openPendingNames();
}

void Zelmarin::openPendingNames()
{
    while (pendingName_ && !closing_) {
        const QString next = *std::exchange(pendingName_, std::nullopt);
        opening_ = true;
        openName(next);
        opening_ = false;
    }
    pendingName_.reset();
}

HRESULT Zelmarin::StartOpen(const QString& name, std::function<void()> ready)
{
    const ComPtr<Zelmarin> keepAlive(this);
    settleOpen();
    // Only a control that shows nothing yet: one that does stores, pauses and cues in between.
    if (name.isEmpty() || opening_ || mediaState_ != zmocx_unready || man_.ready()) {
        SetFileName(name);
        return S_FALSE;
    }
    opening_ = true;
    QString resolved;
    if (startName(name, true, &resolved) && !aheadOpen_) finishName(resolved, extension_ == QLatin1String("zmf"));
    if (aheadOpen_) {
        aheadOpen_->ready = std::move(ready);
        return S_OK;
    }
    opening_ = false;
    openPendingNames();
    return S_FALSE;
}

HRESULT Zelmarin::FinishOpen(std::int32_t*)
{
    if (!aheadOpen_) return S_FALSE;
    const ComPtr<Zelmarin> keepAlive(this);
    AheadOpen open = std::move(*aheadOpen_);
    aheadOpen_.reset();
    if (const auto manager = ComPtr<IUnknown>(man_.object()).query<IOpenAhead>()) manager->FinishOpen(nullptr);
    finishName(open.name, open.content);
    opening_ = false;
    openPendingNames();
    if (open.ready) open.ready();
    return S_OK;
}

HRESULT Zelmarin::Invoke(DispId id, InvokeKind kind, Args& args, Variant* result)
{
    const ComPtr<Zelmarin> keepAlive(this);
    settleOpen();
    return ControlObject::Invoke(id, kind, args, result);
}

void Zelmarin::settleOpen()
{
    if (aheadOpen_) FinishOpen(nullptr);
}

void Zelmarin::openName(const QString& given)
{
    QString name;
    if (startName(given, false, &name)) finishName(name, extension_ == QLatin1String("zmf"));
}

bool Zelmarin::startName(const QString& given, bool ahead, QString* resolved)
{
    const QString name = *resolved = resolveContentPath(given);
    if (name.isEmpty()) {
        reportError(2006);
        return false;
    }
    if (view()) man_.put(M::VideoWndOwner, Variant(WindowHandles::registerWidget(view()->picVideo)));
    // The item now shown is stored and paused. A state read from the bag describes an item this
    // control never showed (the manager holds nothing yet): there is nothing to store or pause.
    const bool shown = mediaState_ != zmocx_unready && man_.ready();
    if (runMode() && shown && !restoring_) saveHistoryEntry(true);
    if (shown && mediaState_ == zmocx_running) MediaPause();
    WaitCursor wait(view());
    extension_ = fileExtension(name);
    const bool content = extension_ == QLatin1String("zmf");
    if (content) {
        // The manager opens the content file; in two stages its video prerolls meanwhile.
        const auto manager = ahead ? ComPtr<IUnknown>(man_.object()).query<IOpenAhead>() : ComPtr<IOpenAhead>();
        const std::weak_ptr<int> alive = alive_;
        const int generation = ++aheadGeneration_;
        const auto ready = [this, alive, generation] {
            if (!alive.expired() && aheadOpen_ && aheadOpen_->generation == generation) FinishOpen(nullptr);
        };
        if (manager && manager->StartOpen(name, ready) == S_OK) {
            aheadOpen_ = AheadOpen{name, true, {}, generation};
            wait.keep();
            return true;
        }
        if (!manager) man_.put(M::ZMFileName, Variant(name));
    } else if (extension_.isEmpty()) {
        wait.end();
        reportError(2006);
        return false;
    } else {
        man_.put(M::VideoFileName, Variant(name));
        enableHotSpotEffects_ = false;
        if (ZelmarinView* v = view()) {  // released and disabled; its tool tip stays
            v->effectButton->setChecked(false);
            v->effectButton->setEnabled(false);
        }
    }
    return true;
}

void Zelmarin::finishName(const QString& name, bool content)
{
    if (content && view()) view()->effectButton->setEnabled(true);
    if (view()) view()->unsetCursor();
    if (!man_.ready()) {
        reportError(2004);
        resetControlPanel();
        fileName_.clear();
        propertyChanged("FileName");
        mediaState_ = zmocx_unready;
        return;
    }
    // A refused content file leaves the earlier item loaded: the name stays, the steps below
    // act on that item.
    if (!content || !man_.getString(M::ZMFileName).isEmpty()) {
        fileName_ = name;
        propertyChanged("FileName");
    }
    openLoaded(content);
}

void Zelmarin::openLoaded(bool content)
{
    // The item is cued at the start of its selection with the control's effects setting. The
    // frame a content open prerolled passed the effects filter before the filter had the
    // content: it is neither painted nor does it answer hit tests until it is decoded again. An
    // effects switch does that where the video stands; otherwise, or when the cue lies
    // elsewhere, the cue's seek does. A plain video's first frame is whole as it came.
    bool redrawn = !content;
    if (content) {
        Variant effects;
        if (failed(man_.get(M::EnableEffects, effects)) || effects.asBoolean() != enableHotSpotEffects_)
            redrawn = succeeded(man_.put(M::EnableEffects, Variant(enableHotSpotEffects_)));
    }
    const bool run = runMode();
    const std::int32_t cue = run && loadingFromBag_ ? selectionStart_ : 0;
    man_.call(M::MediaPause);
    HRESULT r = S_OK;
    if (!redrawn || man_.getLong(M::Position, -1, &r) != cue || failed(r)) man_.put(M::Position, Variant(cue));
    man_.call(M::MediaStop);
    man_.put(M::EnableAction, Variant(false));
    if (ZelmarinView* v = view()) {
        v->mediaButtons[0]->setEnabled(true);
        ZelmarinView::setButton(v->mediaButtons[0], QStringLiteral("run"), 1, QStringLiteral("Run"));
        ZelmarinView::setButton(v->mediaButtons[1], QStringLiteral("stop"), 2, QStringLiteral("Stop"));
        v->mediaButtons[1]->setEnabled(false);
    }
    if (loadingFromBag_) {
        if (selectionEnd_ == -1) selectionEnd_ = roundEven(MovieDuration());
        loadingFromBag_ = false;
    } else {
        selectionStart_ = 0;
        selectionEnd_ = static_cast<std::int32_t>(MovieDuration());
    }
    userControlResize();
    if (run) {
        ZelmarinView* v = view();
        if (v) v->picControl->setEnabled(true);
        mediaState_ = zmocx_stopped;
        if (v && showPositionControls_)
            for (QAction* b : v->positionButtons) b->setEnabled(true);
        const std::int32_t duration = man_.getLong(M::Duration);
        if (v) {
            v->sldTracker->setMinimum(0);
            v->sldTracker->setMaximum(duration);
            v->sldTracker->setPageStep(roundEven(duration / 5.0));
            v->sldTracker->setSingleStep(roundEven(duration / 20.0));
        }
        // The position put of the selection's start: the manager is already cued there.
        mediaPosition_ = selectionStart_;
        propertyChanged("MediaPosition");
        updateTracker();
        man_.put(M::EnableAction, Variant(true));
        if (autoStart_) MediaRun();
    }
    raise(ZelmarinEvent::OpenComplete);
}

HRESULT Zelmarin::SetVideoSourceName(const QString& given)
{
    if (given.isEmpty()) return S_OK;
    const QString name = trimBlanks(given);
    QString stored;
    if (isAbsoluteName(name)) {
        stored = name;
    } else if (isBrowserPage(containerType_)) {
        QString location;
        if (const HRESULT r = readPageLocation(location); failed(r)) return r;
        stored = pageBaseFolder(location, containerType_) + name;
    }
    videoSourceName_ = stored;
    propertyChanged("VideoSourceName");
    man_.put(M::VideoSourceName, Variant(stored));
    return S_OK;
}

// ---- content origin ----------------------------------------------------------------------------

HRESULT Zelmarin::MarkFromNetwork() { return markFromNetwork(man_.object()); }

HRESULT Zelmarin::get_FromNetwork(bool* fromNetwork) { return fromNetworkOf(man_.object(), fromNetwork); }

// ---- navigation history ----------------------------------------------------------------------

void Zelmarin::saveHistoryEntry(bool advance)
{
    ZmOcxInfo entry;
    entry.FileName = fileName_;
    entry.Status = mediaState_;
    entry.Position = MediaPosition();
    entry.EnableEffects = enableHotSpotEffects_;
    entry.SelectionStart = selectionStart_;
    entry.SelectionEnd = selectionEnd_;
    entry.VideoWindowMode = videoWindowMode_;
    entry.VideoSourceName = VideoSourceName();
    history_.save(entry, advance);
}

void Zelmarin::moveInHistory(int target)
{
    if (mediaState_ != zmocx_unready) saveHistoryEntry(false);
    if (target < 1 || target > history_.count()) return;
    const ZmOcxInfo entry = history_.entry(target);
    restoring_ = true;
    SetVideoWindowMode(ZmOcxWndMode(entry.VideoWindowMode));
    SetVideoSourceName(entry.VideoSourceName);
    SetFileName(entry.FileName);
    selectionStart_ = entry.SelectionStart;
    selectionEnd_ = entry.SelectionEnd;
    SetMediaPosition(entry.Position);
    SetEnableHotSpotEffects(entry.EnableEffects);
    if (view()) view()->effectButton->setChecked(enableHotSpotEffects_);
    updateTracker();
    switch (entry.Status) {
    case zmocx_running: MediaRun(); break;
    case zmocx_paused: MediaPause(); break;
    case zmocx_stopped: MediaStop(); break;
    default: break;
    }
    history_.setIndex(target);
    restoring_ = false;
}

void Zelmarin::BackPlay()
{
    if (CanBackPlay()) moveInHistory(history_.index() - 1);
}

void Zelmarin::ForwardPlay()
{
    if (CanForwardPlay()) moveInHistory(history_.index() + 1);
}

bool Zelmarin::GotoRootZmf()
{
    if (history_.index() == 1) return false;
    moveInHistory(1);
    return true;
}

}  // namespace zm::control
