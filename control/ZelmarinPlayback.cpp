// Playback methods, the control panel's handlers, the indicator, the watchdog and the context menu.

#include "control/ContentPath.h"
#include "control/Zelmarin.h"
#include "platform/ui/PopupMenus.h"

#include <QCursor>

namespace zm::control {

namespace M = manager::ManDispId;

namespace {
// The values are indexes into kCaptions in showContextMenu. The gaps at 3, 6 and 10 are the empty
// captions, which become separators.
enum MenuItem { mnRun = 0, mnPause = 1, mnStop = 2, mnShowEffects = 4, mnHideEffects = 5, mnRoot = 7, mnBack = 8, mnForward = 9, mnProperties = 11, mnAbout = 12 };
}

// ---- playback methods ------------------------------------------------------------------------

void Zelmarin::setRunButton(bool pause)
{
    // The first media button carries either the "pause" or the "run" key, and mediaButtonClicked
    // dispatches on those same keys.
    ZelmarinView* v = view();
    if (!v) return;
    if (pause) ZelmarinView::setButton(v->mediaButtons[0], QStringLiteral("pause"), 3, QStringLiteral("Pause"));
    else ZelmarinView::setButton(v->mediaButtons[0], QStringLiteral("run"), 1, QStringLiteral("Run"));
}

HRESULT Zelmarin::MediaRun()
{
    // Asking to run while unready or already running does nothing and still returns S_OK.
    if (mediaState_ == zmocx_unready || mediaState_ == zmocx_running) return S_OK;
    setRunButton(true);
    if (ZelmarinView* v = view()) {
        v->mediaButtons[1]->setEnabled(true);
        v->timer->start();
    }
    // The panel is updated before the manager is asked to play. A failing call returns its HRESULT
    // without raising StateChanged or changing mediaState_.
    if (const HRESULT r = man_.call(M::MediaPlay); failed(r)) return r;
    // The event carries the old state, then the new one. It is raised before mediaState_ is
    // updated, so handlers that read the state still see the old value.
    raise(ZelmarinEvent::StateChanged, {Variant(mediaState_), Variant(std::int32_t(zmocx_running))});
    mediaState_ = zmocx_running;
    return S_OK;
}

HRESULT Zelmarin::MediaPause()
{
    // Unlike MediaRun and MediaStop, pausing leaves the view's timer running.
    if (mediaState_ == zmocx_unready || mediaState_ == zmocx_paused) return S_OK;
    setRunButton(false);
    if (ZelmarinView* v = view()) v->mediaButtons[1]->setEnabled(true);
    if (const HRESULT r = man_.call(M::MediaPause); failed(r)) return r;
    raise(ZelmarinEvent::StateChanged, {Variant(mediaState_), Variant(std::int32_t(zmocx_paused))});
    mediaState_ = zmocx_paused;
    return S_OK;
}

void Zelmarin::MediaStop()
{
    if (mediaState_ == zmocx_unready || mediaState_ == zmocx_stopped) return;
    setRunButton(false);
    if (ZelmarinView* v = view()) {
        v->mediaButtons[1]->setEnabled(false);
        v->timer->stop();
    }
    // From here failures are passed over: the state becomes stopped. The manager stops before the
    // rewind: put while the video plays, the position would play on from the frame put until the
    // stop came. Put on the stopped video, it shows the frame at the start and stays there.
    man_.call(M::MediaStop);
    man_.call(M::MediaPause);  // so that the seek shows its frame
    // Rewinds to the start of the selection, not to position 0.
    SetMediaPosition(selectionStart_);
    man_.call(M::MediaStop);
    updateTracker();
    raise(ZelmarinEvent::StateChanged, {Variant(mediaState_), Variant(std::int32_t(zmocx_stopped))});
    mediaState_ = zmocx_stopped;
}

// MediaClear has no state guard. It raises StateChanged even when the state is already unready.
void Zelmarin::MediaClear()
{
    man_.call(M::MediaClear);
    man_.release();
    raise(ZelmarinEvent::StateChanged, {Variant(mediaState_), Variant(std::int32_t(zmocx_unready))});
    mediaState_ = zmocx_unready;
}

void Zelmarin::Refresh()
{
    if (view()) view()->update();
    const std::int32_t status = man_.status();
    // While the manager is playing or not ready, Refresh only repaints the view.
    if (status == manager::zmNotReady || status == manager::zmPlaying) return;
    // A stopped video is paused for the seek and stopped again afterwards. A paused video is
    // simply sought to its own position.
    if (status == manager::zmStopped) man_.call(M::MediaPause);
    const std::int32_t position = man_.getLong(M::Position);
    man_.put(M::Position, Variant(position));  // the seek draws the current frame again
    if (status == manager::zmStopped) man_.call(M::MediaStop);
}

// ---- control panel ---------------------------------------------------------------------------

void Zelmarin::setEffectButton(bool pressed)
{
    if (!view()) return;
    QAction* b = view()->effectButton;
    b->setChecked(pressed);
    b->setToolTip(pressed ? QStringLiteral("Hide Effects") : QStringLiteral("Show Effects"));
}

void Zelmarin::effectButtonClicked()
{
    settleOpen();
    // The button's checked state becomes the new setting. With no view, pressed is false and
    // effects are switched off.
    const bool pressed = view() && view()->effectButton->isChecked();
    SetEnableHotSpotEffects(pressed);
    setEffectButton(pressed);
}

void Zelmarin::mediaButtonClicked(const QString& key)
{
    settleOpen();
    if (key == QLatin1String("run")) MediaRun();
    else if (key == QLatin1String("pause")) MediaPause();
    else if (key == QLatin1String("stop")) MediaStop();
}

void Zelmarin::positionButtonClicked(const QString& key)
{
    settleOpen();
    if (mediaState_ == zmocx_unready) return;
    const std::int32_t status = man_.status();
    if (status == manager::zmStopped) man_.call(M::MediaPause);  // so that the seek shows its frame
    // A step is a twentieth of the duration, and both stepping keys clamp to the selection. For a
    // duration of 1000 the step is 50. At position 300 with selectionStart_ 0, "back" seeks to
    // roundEven(250). At position 40 it goes to 0, because 0 + 50 < 40 is false. At position 980
    // with selectionEnd_ 1000, "forward" goes to 1000.
    const double step = MovieDuration() / 20.0;
    const std::int32_t position = MediaPosition();
    if (key == QLatin1String("front")) {
        SetMediaPosition(selectionStart_);
    } else if (key == QLatin1String("back")) {
        SetMediaPosition(selectionStart_ + step < position ? roundEven(position - step) : selectionStart_);
    } else if (key == QLatin1String("forward")) {
        SetMediaPosition(position + step < selectionEnd_ ? roundEven(position + step) : selectionEnd_);
    } else if (key == QLatin1String("end")) {
        SetMediaPosition(selectionEnd_);
    }
    updateTracker();
    if (status == manager::zmStopped) man_.call(M::MediaStop);
}

void Zelmarin::trackerScrolled()
{
    settleOpen();
    if (mediaState_ == zmocx_unready || !view()) return;
    // While dragging_ is set, watchdogTick does nothing. The manager is paused directly, and
    // mediaState_ is left unchanged so that trackerChanged can restore it.
    dragging_ = true;
    man_.call(M::MediaPause);
    TrackerSlider* slider = view()->sldTracker;
    // The slider is clamped into the selection before its value is used as the seek target.
    if (slider->value() > selectionEnd_) slider->setValue(selectionEnd_);
    if (slider->value() < selectionStart_) slider->setValue(selectionStart_);
    SetMediaPosition(slider->value());
    updateIndicator();
}

void Zelmarin::trackerChanged()
{
    settleOpen();
    // Returns early when updateTracker moved the slider itself, so only a user's drag ends here.
    if (trackerUpdating_) return;
    dragging_ = false;
    // Resumes the manager according to the unchanged mediaState_. For a paused state nothing is
    // called, since the manager is already paused.
    if (mediaState_ == zmocx_running) man_.call(M::MediaPlay);
    else if (mediaState_ == zmocx_stopped) man_.call(M::MediaStop);
}

void Zelmarin::updateTracker()
{
    // While this flag is set, trackerChanged returns at once, so the setValue below is not treated
    // as the end of a drag.
    trackerUpdating_ = true;
    const std::int32_t position = MediaPosition();
    if (view()) view()->sldTracker->setValue(position);
    updateIndicator();
    trackerUpdating_ = false;
}

void Zelmarin::showLamp(bool red)
{
    // Caches the lamp as 1 for red and 0 otherwise, so updateIndicator calls the view only when
    // the lamp changes.
    indicatorState_ = red ? 1 : 0;
    if (view()) view()->showLamp(red);
}

void Zelmarin::updateIndicator()
{
    // Only "zmf" content is asked about hot spots; for anything else the lamp is forced off.
    if (extension_ != QLatin1String("zmf")) {
        if (indicatorState_ != 0) showLamp(false);
        return;
    }
    Args none;
    Variant hit;
    // A failed HasHotSpot call counts as no hot spot.
    const bool shown = succeeded(man_.call(M::HasHotSpot, none, &hit)) && hit.asBoolean();
    if (shown && indicatorState_ != 1) showLamp(true);
    else if (!shown && indicatorState_ != 0) showLamp(false);
}

void Zelmarin::resetControlPanel()
{
    showLamp(false);
    ZelmarinView* v = view();
    if (!v) return;
    v->effectButton->setEnabled(false);
    for (QAction* b : v->mediaButtons) b->setEnabled(false);
    // The position buttons are disabled only when they are shown.
    if (showPositionControls_)
        for (QAction* b : v->positionButtons) b->setEnabled(false);
}

void Zelmarin::watchdogTick()
{
    settleOpen();
    // A tick does nothing while the tracker is being dragged or the manager is not ready.
    if (dragging_ || !man_.ready()) return;
    if (isBrowserPage(containerType_)) {
        QString location;
        readPageLocation(location);  // a page that cannot be read has gone elsewhere
        if (location != pageLocation_) {
            MediaStop();
            man_.call(M::ClearZmAction);
            // Returns before the end-of-selection check and the tracker update.
            return;
        }
    }
    // At the end of the selection, looping seeks back to the start and keeps playing, and
    // autoRewind stops, which also rewinds. Otherwise the video pauses, and MediaPause returns
    // early on later ticks once the state is paused.
    if (MediaPosition() >= selectionEnd_) {
        if (loopPlay_) SetMediaPosition(selectionStart_);
        else if (autoRewind_) MediaStop();
        else MediaPause();
    }
    updateTracker();
}

// ---- context menu ----------------------------------------------------------------------------

void Zelmarin::showContextMenu(std::array<bool, 3> playback, bool effectItems, int defaultItem)
{
    static const char* const kCaptions[] = {"&Run", "&Pause", "&Stop", "", "Show &Effects", "&Hide Effects", "", "&Goto Root",
                                            "&Back", "&Forward", "", "Proper&ties", "&About Zelmarin"};
    PopupMenuRequest menu;
    menu.title = QString::fromLatin1(kTitle);
    for (const char* caption : kCaptions) {
        PopupMenuItem item;
        item.caption = QString::fromLatin1(caption);
        // An empty caption becomes a separator, so captions and MenuItem values share one index.
        item.separator = item.caption.isEmpty();
        menu.items.push_back(item);
    }
    // The playback array enables Run, Pause and Stop, in that order.
    for (int i = 0; i < 3; ++i) menu.items[std::size_t(i)].enabled = playback[std::size_t(i)];
    // At most one of Show Effects and Hide Effects is enabled, chosen by the current setting.
    menu.items[mnShowEffects].enabled = effectItems && !enableHotSpotEffects_;
    menu.items[mnHideEffects].enabled = effectItems && enableHotSpotEffects_;
    menu.items[mnRoot].enabled = history_.index() != 1;
    menu.items[mnBack].enabled = CanBackPlay();
    menu.items[mnForward].enabled = CanForwardPlay();
    menu.defaultItem = defaultItem;
    menu.globalPos = QCursor::pos();
    const int chosen = PopupMenus::current().popup(menu);
    // A negative result, an index out of range or a disabled item dispatches nothing.
    if (chosen >= 0 && chosen < int(menu.items.size()) && menu.items[std::size_t(chosen)].enabled) menuChosen(chosen);
}

void Zelmarin::relayMouseDown(Args& args)
{
    // The fifth argument flags a click on a hot spot. It is not relayed, and only the first four
    // arguments go to the host and are copied back.
    const bool onHotSpot = args.size() > 4 && args[4].asBoolean();
    Args relayed(args.begin(), args.begin() + std::min<std::size_t>(4, args.size()));
    raise(ZelmarinEvent::MouseDown, relayed);
    std::copy(relayed.begin(), relayed.end(), args.begin());
    const std::int16_t button = args.size() > 0 ? args[0].asInteger() : 0;  // as the host's handler left it
    // The menu opens only for button 2, away from hot spots, and only when the context menu is
    // enabled.
    if (button != 2 || onHotSpot || !enableContextMenu_) return;
    const bool effectItems = extension_ == QLatin1String("zmf") && mediaState_ != zmocx_unready;
    if (mediaState_ == zmocx_unready) return showContextMenu({false, false, false}, effectItems, -1);
    switch (man_.status()) {
    // Each case enables the commands that make sense for the manager's status and makes the
    // opposite command the default: Pause while playing, Run while paused or stopped.
    case manager::zmPlaying: return showContextMenu({false, true, true}, effectItems, mnPause);
    case manager::zmPaused: return showContextMenu({true, false, true}, effectItems, mnRun);
    case manager::zmStopped: return showContextMenu({true, false, false}, effectItems, mnRun);
    default: return;  // not ready: no menu
    }
}

void Zelmarin::videoMouseDown(std::int16_t button, std::int16_t, float, float)
{
    settleOpen();
    // Only the unready state is handled here; relayMouseDown covers the other states.
    if (mediaState_ != zmocx_unready || button != 2 || !enableContextMenu_) return;
    showContextMenu({false, false, false}, false, -1);
}

void Zelmarin::menuChosen(int index)
{
    switch (index) {
    case mnRun: MediaRun(); break;
    case mnPause: MediaPause(); break;
    case mnStop: MediaStop(); break;
    // Both effect items keep the panel's effect button in step with the new setting.
    case mnShowEffects:
        SetEnableHotSpotEffects(true);
        setEffectButton(true);
        break;
    case mnHideEffects:
        SetEnableHotSpotEffects(false);
        setEffectButton(false);
        break;
    case mnRoot: GotoRootZmf(); break;
    case mnBack: BackPlay(); break;
    case mnForward: ForwardPlay(); break;
    case mnProperties: ShowPropPage(); break;
    case mnAbout: AboutBox(); break;
    default: break;
    }
}

}  // namespace zm::control
