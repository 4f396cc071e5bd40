// The hover over the video, the mouse buttons, the actions and the two pop-up menus.

#include "manager/ContainerWindow.h"

#include "manager/ContentNames.h"
#include "manager/LinkedMedia.h"
#include "manager/ManagerLayout.h"
#include "platform/system/ProgramLauncher.h"
#include "platform/system/Prompts.h"
#include "platform/ui/PopupMenus.h"
#include "platform/ui/WindowHandles.h"

#include <QSettings>

#include <algorithm>

namespace zm::manager {

namespace {

// Interval of the hover timer. While the pointer is captured over the video, hoverTick rechecks
// the hotspot under the last known position this often, so a hotspot that moves under a still
// pointer is noticed.
constexpr int kHoverMs = 200;

// Captions of the playback menu; empty strings are separators. The indexes 0 to 8 of this array
// are the item indexes that playbackMenu enables and playbackChosen switches on.
const char* const kPlaybackItems[] = {"&Run", "&Pause", "&Stop", "", "&Enable Effects", "&Disable Effects", "", "&Back", "&Forward"};
// Effect captions in effect-number order. The chosen menu index is passed on as the effect number,
// and the object's EffectType selects which item is flagged.
const char* const kEffectItems[] = {"&None", "&White Outline", "&Highlight", "&Dark", "G&rey", "N&egative", "&Red", "&Green", "&Blue"};

// Saturates to the 16-bit range instead of wrapping. For example, a hit of 70000 becomes 32767,
// not 4464.
std::int16_t as16(std::int32_t v) { return std::int16_t(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX)); }

// Programs named by content from the network start only with the user's consent, unless the
// settings allow them.
bool networkProgramsAllowed()
{
    // Reads the per-user INI store. A missing key counts as false, so by default a program named
    // by network content needs the user's yes.
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zelmarin"), QStringLiteral("ZelmarinMan"));
    return store.value(QStringLiteral("AllowNetworkPrograms"), false).toBool();
}

}  // namespace

// The window itself is never shown on screen. The video box starts as its child and moves into the
// host's window through setOwnerWindow.
ContainerWindow::ContainerWindow(ZelmarinMan* manager) : manager_(manager)
{
    setWindowTitle(QStringLiteral("Zelmarin Manager Window"));
    setAttribute(Qt::WA_DontShowOnScreen);
    box_ = new VideoBox(this, this);
    box_->resize(0, 0);  // takes no room in the owner until an open or the host sizes it
    // LinkedMedia is parented to this window as a QObject and puts its sub-window inside the box,
    // so the sub-window follows the box into the host's window.
    linked_ = new LinkedMedia(this, box_);
    linked_->setManager(manager);
    hoverTimer_.setInterval(kHoverMs);
    connect(&hoverTimer_, &QTimer::timeout, this, &ContainerWindow::hoverTick);
}

ContainerWindow::~ContainerWindow()
{
    // The box may sit in the host's window: it goes with us.
    delete box_.data();
}

// The manager pointer is cleared first, so later mouse calls, which check it, return at once. The
// timer stops and any grab is released. The box goes back under this hidden window and out of
// sight, so the host's window no longer shows it.
void ContainerWindow::detach()
{
    manager_ = nullptr;
    linked_->setManager(nullptr);
    hoverTimer_.stop();
    setCapture(false);
    if (box_) {
        box_->hide();
        box_->setParent(this);
    }
}

QWidget* ContainerWindow::videoBox() const { return box_; }

// Zero without a box; otherwise the handle registered for the box widget.
int ContainerWindow::videoBoxHandle() const { return box_ ? WindowHandles::registerWidget(box_) : 0; }

void ContainerWindow::setOwnerWindow(QWidget* owner)
{
    if (!box_) return;
    // A null owner brings the box back under this hidden window. show() is needed because Qt hides
    // a widget that is given a new parent.
    box_->setParent(owner ? owner : this);
    box_->show();
}

QSize ContainerWindow::ownerClientSize() const
{
    QWidget* owner = box_ ? box_->parentWidget() : nullptr;
    // Empty while the box sits in this hidden window, since there is no host area then.
    return owner && owner != this ? owner->size() : QSize();
}

void ContainerWindow::placeVideoBox(const QRect& rect)
{
    if (box_) box_->setGeometry(rect);
}

QSize ContainerWindow::videoBoxSize() const { return box_ ? box_->size() : QSize(); }

void ContainerWindow::setHoverTimer(bool enabled)
{
    if (enabled)
        hoverTimer_.start();
    else
        hoverTimer_.stop();
}

void ContainerWindow::closeSubWindow() { linked_->close(); }

void ContainerWindow::relayoutSubWindow() { linked_->relayout(); }

// --- Hover -----------------------------------------------------------------------------------------

bool ContainerWindow::insideVideo(double x, double y) const
{
    if (!box_ || !box_->isVisible()) return false;  // nothing can be read from a hidden box
    // The edges count as outside. With a box 320 pixels wide, x = 320 and x = 0 both release the
    // capture.
    if (!(0 < x && x < box_->width() && 0 < y && y < box_->height())) return false;
    // The box's own pixels end where the sub-window covers it: a pointer over the sub-window is
    // not over the video, so the move that brings it there lets the capture go.
    const QPoint pixel(int(roundHalfEven(x)), int(roundHalfEven(y)));
    return !linked_->covers(pixel);
}

// Only a visible box grabs the mouse. The release happens only when the box is the current
// grabber, so another widget's grab is never taken away.
void ContainerWindow::setCapture(bool on)
{
    if (!box_) return;
    if (on && box_->isVisible())
        box_->grabMouse();
    else if (QWidget::mouseGrabber() == box_)
        box_->releaseMouse();
}

// Capture starts on the first move inside and ends on any move outside, so moves keep arriving
// while the pointer is over the video. The position is stored for the timer even before the
// manager is ready; hit testing waits until it is.
void ContainerWindow::videoMouseMove(int, int, double x, double y)
{
    if (!manager_) return;
    const bool inside = insideVideo(x, y);
    if (inside && !hoverCaptured_) {
        hoverCaptured_ = true;
        setCapture(true);
    } else if (!inside) {
        hoverCaptured_ = false;
        setCapture(false);
    }
    hoverX_ = std::int32_t(roundHalfEven(x));
    hoverY_ = std::int32_t(roundHalfEven(y));
    if (manager_->status() == zmNotReady) return;
    // hitTestObject fills curObject_ for the point. hoverUpdate treats a result below 1 as no
    // object and reads curObject_ for a hit.
    const std::int32_t hit = manager_->hitTestObject(x, y, curObject_);
    hoverUpdate(hit, false);
}

void ContainerWindow::hoverTick()
{
    // Without capture the pointer has left the video, so a tick does nothing.
    if (!manager_ || manager_->status() == zmNotReady || !hoverCaptured_) return;
    const std::int32_t hit = manager_->hitTestObject(hoverX_, hoverY_, curObject_);
    hoverUpdate(hit, true);
}

// Resets the index without raising MouseLeaveHotSpot. A later move back onto the same hotspot then
// counts as a new entry and raises MouseOverHotSpot again.
void ContainerWindow::endHover()
{
    if (box_) box_->unsetCursor();
    hoverIndex_ = 0;
}

void ContainerWindow::hoverUpdate(std::int32_t hit, bool fromTimer)
{
    const std::int16_t i = as16(hit);
    // An index below 1 means no hotspot. Leaving is reported once, since a repeated miss finds
    // hoverIndex_ already 0.
    if (i < 1) {
        if (hoverIndex_ == 0) return;
        hoverIndex_ = 0;
        if (box_) {
            if (fromTimer) box_->setCursor(*cursors_.cursor(9));
            box_->unsetCursor();
        }
        manager_->raiseEvent(ManEventId::MouseLeaveHotSpot, {});
        curLink_.clear();
        return;
    }
    // Staying on the same hotspot raises nothing; only a change of index reports a hotspot.
    if (i == hoverIndex_) return;
    hoverIndex_ = i;
    const auto& action = curObject_.ZmAction;
    // No action counts as kind 0, which gets slot 0's drawn cursor and no link from actionLink.
    const int kind = action ? int(action->ActionID()) : 0;
    // Kinds without a cursor of their own keep the pointer shown.
    if (const auto cursor = cursors_.cursor(kind); cursor && kind <= 8 && box_) box_->setCursor(*cursor);
    curLink_ = actionLink(kind, action ? action->Link() : QString(), manager_->contentBase());
    manager_->raiseEvent(ManEventId::MouseOverHotSpot,
                         {Variant(curObject_.Name), Variant(curObject_.Description), Variant(as16(kind)), Variant(curLink_)});
}

// --- Buttons -----------------------------------------------------------------------------------------

void ContainerWindow::videoMouseDown(int button, int shift, double x, double y)
{
    if (!manager_) return;
    // Holds a reference for the whole call, because handlers run from raiseEvent may release the
    // manager.
    const ComPtr<ZelmarinMan> keepAlive(manager_);
    // Before the manager is ready, a press only reports MouseDown with no object under it; menus
    // and actions are skipped.
    if (manager_->status() == zmNotReady) {
        manager_->raiseEvent(ManEventId::MouseDown,
                             {Variant(std::int16_t(button)), Variant(std::int16_t(shift)), Variant(float(x)), Variant(float(y)), Variant(false)});
        return;
    }
    // Button code 2 goes to the menu path and 1 to the action path; any other code raises nothing
    // here.
    if (button == 2)
        rightPress(button, shift, x, y);
    else if (button == 1)
        leftPress(x, y);
}

void ContainerWindow::videoMouseUp(int button, int shift, double x, double y, bool click)
{
    if (!manager_) return;
    const ComPtr<ZelmarinMan> keepAlive(manager_);
    manager_->raiseEvent(ManEventId::MouseUp, {Variant(std::int16_t(button)), Variant(std::int16_t(shift)), Variant(float(x)), Variant(float(y))});
    // Click follows MouseUp only when the caller marks the press and release as a click, and only
    // if no MouseUp handler has detached the manager.
    if (click && manager_) manager_->raiseEvent(ManEventId::Click, {});
}

QPoint ContainerWindow::globalAt(double x, double y) const
{
    // Maps box coordinates to screen coordinates, where the pop-up menus open.
    return box_ ? box_->mapToGlobal(QPointF(x, y)).toPoint() : QPoint();
}

void ContainerWindow::rightPress(int button, int shift, double x, double y)
{
    // Kept in a member because effectChosen, which runs after the menu closes, writes the effect
    // to this object.
    menuObjectIndex_ = as16(manager_->hitTestObject(x, y, curObject_));
    // On an object, the effect menu opens only when changes are allowed and effects are on.
    // Elsewhere, the playback menu opens only when the menu is enabled. Either way MouseDown is
    // raised after the menu has closed.
    bool onObject = menuObjectIndex_ > 0;
    if (onObject) {
        bool allow = false, effects = false;
        manager_->get_AllowChangeEffect(&allow);
        manager_->get_EnableEffects(&effects);
        if (allow && effects) effectMenu(x, y);
    } else {
        bool menu = false;
        manager_->get_EnableMenu(&menu);
        if (menu) playbackMenu(x, y);
    }
    // A menu choice may have run code that detached the manager.
    if (!manager_) return;
    manager_->raiseEvent(ManEventId::MouseDown,
                         {Variant(std::int16_t(button)), Variant(std::int16_t(shift)), Variant(float(x)), Variant(float(y)), Variant(onObject)});
}

void ContainerWindow::effectMenu(double x, double y)
{
    PopupMenuRequest request;
    request.title = QStringLiteral("Zelmarin Effects");
    request.globalPos = globalAt(x, y);
    // All nine effects are listed, and the item whose index equals the object's current EffectType
    // is flagged.
    for (int i = 0; i < 9; ++i) request.items.push_back({QString::fromLatin1(kEffectItems[i]), false, true, i == curObject_.EffectType});
    const int chosen = PopupMenus::current().popup(request);
    // A negative result means nothing was chosen. The accepted range 0 to 8 matches the effect
    // numbers.
    if (chosen >= 0 && chosen <= 8 && manager_) effectChosen(chosen);
}

void ContainerWindow::playbackMenu(double x, double y)
{
    bool effects = false, back = false, forward = false;
    manager_->get_EnableEffects(&effects);
    manager_->get_CanBackPlay(&back);
    manager_->get_CanForwardPlay(&forward);
    PopupMenuRequest request;
    request.title = QStringLiteral("Zelmarin Mangager");
    request.globalPos = globalAt(x, y);
    // An empty caption makes the item's second field true.
    for (const char* caption : kPlaybackItems) request.items.push_back({QString::fromLatin1(caption), !*caption});
    auto& items = request.items;
    // Enable and Disable Effects exclude each other, so only the one that changes the current
    // state is offered.
    items[4].enabled = !effects;
    items[5].enabled = effects;
    items[7].enabled = back;
    items[8].enabled = forward;
    // Run is off while playing, Pause is off while paused or stopped, and Stop is off when
    // stopped. The default item is Pause while playing and Run otherwise. Any other status opens
    // no menu.
    switch (manager_->status()) {
    case zmPlaying:
        items[0].enabled = false;
        request.defaultItem = 1;
        break;
    case zmPaused:
        items[1].enabled = false;
        request.defaultItem = 0;
        break;
    case zmStopped:
        items[1].enabled = false;
        items[2].enabled = false;
        request.defaultItem = 0;
        break;
    default: return;
    }
    const int chosen = PopupMenus::current().popup(request);
    // A chosen index that is disabled is ignored. playbackChosen also ignores the separator
    // indexes 3 and 6.
    if (chosen >= 0 && chosen < int(items.size()) && items[std::size_t(chosen)].enabled && manager_) playbackChosen(chosen);
}

void ContainerWindow::effectChosen(int index)
{
    // The effect is written both to the content's object and to the running graph, and a missing
    // content or graph skips that half. menuObjectIndex_ is used as the object index and checked
    // only against Count.
    zmdata::_cZmFile* content = manager_->content();
    const ComPtr<ICollection> objects = content ? content->Objects() : ComPtr<ICollection>();
    Variant item;
    if (objects && menuObjectIndex_ <= objects->Count() && succeeded(objects->Item(Variant(std::int32_t(menuObjectIndex_)), &item)))
        if (const auto object = item.asUnknown().query<zmdata::_cObject>()) object->SetEffect(zmdata::EffectType(index));
    if (IZelFilGraph* graph = manager_->graph()) graph->Set_ZmEffect(menuObjectIndex_, index);
    // Redraws the current frame so that the new effect shows without waiting for playback.
    manager_->showFrameAgain();
}

void ContainerWindow::playbackChosen(int index)
{
    // put_EnableEffects takes a pointer, so the two values live in locals.
    bool on = true, off = false;
    switch (index) {
    case 0: manager_->MediaPlay(); break;
    case 1: manager_->MediaPause(); break;
    case 2: manager_->MediaStop(); break;
    case 4: manager_->put_EnableEffects(&on); break;
    case 5: manager_->put_EnableEffects(&off); break;
    case 7: manager_->BackPlay(); break;
    case 8: manager_->ForwardPlay(); break;
    default: break;
    }
}

void ContainerWindow::leftPress(double x, double y)
{
    // Only a press on an object does anything; after this call, curObject_ describes that object.
    if (manager_->hitTestObject(x, y, curObject_) <= 0) return;
    // A counted reference, so the action outlives a handler that replaces curObject_ or the
    // content.
    const ComPtr<zmdata::_cAction> action = curObject_.ZmAction;
    const int kind = action ? int(action->ActionID()) : 0;
    const QString link = actionLink(kind, action ? action->Link() : QString(), manager_->contentBase());
    // The generation taken before raising the event lets the check below tell whether a handler
    // changed the item.
    const std::uint64_t item = manager_->itemGeneration();
    manager_->raiseEvent(ManEventId::HotSpotClicked, {Variant(curObject_.Name), Variant(curObject_.Description), Variant(as16(kind)),
                                                      Variant(link), Variant(kind == zmdata::actLinkToAudio)});
    // A handler that released, cleared or replaced the item ends the click: the action belongs
    // to a file that is no longer shown.
    if (!manager_ || manager_->itemGeneration() != item || manager_->status() == zmNotReady) return;
    bool enabled = false;
    manager_->get_EnableAction(&enabled);
    if (!enabled || !action) return;

    // The action's rectangle is fitted against the stored video size. When subWindowRect changes
    // it, the fitted rectangle is written back into the action, so runAction and later clicks use
    // it.
    const QSize video = manager_->storedVideoSize();
    const QRect given(action->WindowLeft(), action->WindowTop(), action->WindowWidth(), action->WindowHeight());
    const QRect rect = subWindowRect(given, video);
    if (rect != given) {
        action->SetWindowTop(rect.y());
        action->SetWindowLeft(rect.x());
        action->SetWindowHeight(rect.height());
        action->SetWindowWidth(rect.width());
    }
    // Any kind above 0 closes the sub-window that is showing before the new action may open
    // another.
    if (kind > 0) closeSubWindow();
    runAction(kind, action, link);
    // Done after runAction, because the close before it reset the kind. tick and close use this
    // kind to decide what they handle.
    if (kind >= 1 && kind <= 8) linked_->setKind(std::int16_t(kind));
}

void ContainerWindow::runAction(int kind, const ComPtr<zmdata::_cAction>& action, const QString& link)
{
    // The rectangle is in the action's own coordinates; LinkedMedia scales it to the box.
    const QRect rect(action->WindowLeft(), action->WindowTop(), action->WindowWidth(), action->WindowHeight());
    switch (kind) {
    case zmdata::actlinkToHTML: manager_->raiseLink(ManEventId::LinkToHTML, {Variant(link), Variant(action->Frame())}); break;
    case zmdata::actLinkToZMF: manager_->raiseLink(ManEventId::LinkToZMF, {Variant(link), Variant(action->SelStart()), Variant(action->SelEnd())}); break;
    case zmdata::actLinkToVideo: linked_->showVideo(link, action->SelStart(), action->SelEnd(), rect); break;
    case zmdata::actLinkToAudio: linked_->showAudio(link, action->SelStart(), action->SelEnd()); break;
    case zmdata::actLinkToImg: linked_->showPicture(link, action->DisplayTime(), rect); break;
    // The text action shows the action's raw link field as its text, not the resolved link.
    case zmdata::actLinkToText: linked_->showText(action->Link(), action->DisplayTime(), rect); break;
    case zmdata::actJump: {
        std::int32_t duration = 0;
        manager_->get_Duration(&duration);
        const std::int32_t target = action->JumpTo();
        // The target must lie within the media's duration, with 0 and the duration included;
        // otherwise the Jump error is raised instead of the event.
        if (target >= 0 && target <= duration)
            manager_->raiseEvent(ManEventId::JumpToPosition, {Variant(target)});
        else
            manager_->raiseManagerError(ManError::Jump);
        break;
    }
    case zmdata::actExec: startProgram(link); break;
    default: break;
    }
}

void ContainerWindow::startProgram(const QString& commandLine)
{
    // Only content from the network triggers the question; other content starts the program at
    // once.
    if (manager_->contentFromNetwork() && !networkProgramsAllowed()) {
        // The question takes the pointer: under the video's hover capture its buttons never reach it.
        hoverCaptured_ = false;
        setCapture(false);
        const QString question = QStringLiteral("Start the program \"%1\"? It is named by content from the network.").arg(commandLine);
        if (msgBox(question, vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("Zelmarin Manager")) != vbYes) return;
        // A handler run while the question was open may have detached the manager.
        if (!manager_) return;
    }
    // Started directly, never through a shell.
    if (!ProgramLauncher::startCommandLine(commandLine)) manager_->raiseManagerError(ManError::Exec);
}

}  // namespace zm::manager
