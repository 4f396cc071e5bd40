// The manager's events, turned into the control's own events and actions.

#include "control/ContentPath.h"
#include "control/Zelmarin.h"
#include "platform/system/Prompts.h"

namespace zm::control {

namespace M = manager::ManDispId;
namespace E = manager::ManEventId;

namespace {
// Raises `id` with the first `count` of the manager's arguments and hands back what the host's
// handlers changed in them.
template <class Raise>
void relayFirst(Args& args, std::size_t count, Raise&& raise)
{
    count = std::min(count, args.size());
    Args relayed(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(count));
    raise(relayed);
    std::copy(relayed.begin(), relayed.end(), args.begin());
}
}  // namespace

void Zelmarin::managerEvent(DispId id, Args& args)
{
    // The control is going (or not yet made): nothing reaches it or its host.
    if (closing_ || refCount() == 0) return;
    ComPtr<Zelmarin> keepAlive(this);
    switch (id) {
    case E::Click: raise(ZelmarinEvent::Click); break;
    case E::DblClick: raise(ZelmarinEvent::DblClick); break;
    case E::Error:
        if (args.size() < 3) break;
        raiseEvent(ZelmarinEvent::Error, args);
        msgBox(args[1].asString(), vbOKOnly | vbCritical, args[2].asString());
        break;
    case E::JumpToPosition:
        if (!args.empty()) relayJump(args[0].asLong());
        break;
    case E::HotSpotClicked: relayHotSpotClicked(args); break;
    case E::LinkToHTML: relayLinkToHTML(args); break;
    case E::LinkToZMF:
        if (args.size() >= 3) relayLinkToZMF(args[0].asString(), args[1].asLong(), args[2].asLong());
        break;
    case E::MouseDown: relayMouseDown(args); break;
    case E::MouseUp:
        relayFirst(args, 4, [this](Args& a) { raiseEvent(ZelmarinEvent::MouseUp, a); });
        break;
    case E::MouseOverHotSpot: relayHover(args); break;
    case E::MouseLeaveHotSpot:
        raise(ZelmarinEvent::MouseLeaveHotSpot);
        if (view()) view()->txtDescription->clear();
        setStatusLine(QString());
        break;
    default: break;  // StateChanged: the control follows its own calls
    }
}

void Zelmarin::relayHotSpotClicked(Args& args)
{
    if (args.size() < 5) return;
    // The arguments go to the host by reference: what its handler leaves in them is what the
    // control acts on afterwards.
    relayFirst(args, 4, [this](Args& a) { raiseEvent(ZelmarinEvent::HotSpotClicked, a); });
    if ((args[4].asBoolean() || pauseOnClick_) && mediaState_ == zmocx_running) MediaPause();
    if (args[2].asInteger() == actLinkToAudio) man_.call(M::MediaStop);
}

void Zelmarin::relayJump(std::int32_t position)
{
    const bool stopped = mediaState_ == zmocx_stopped;
    if (stopped) man_.call(M::MediaPause);
    SetMediaPosition(position);
    updateTracker();
    if (stopped) man_.call(M::MediaStop);
}

void Zelmarin::relayLinkToHTML(Args& args)
{
    if (args.size() < 2) return;
    raiseEvent(ZelmarinEvent::LinkToHTML, args);
    if (autoLoadHTML_ && failed(navigate(args[0].asString(), args[1].asString()))) reportError(2007);
}

void Zelmarin::relayLinkToZMF(const QString& name, std::int32_t selStart, std::int32_t selEnd)
{
    if (fileExtension(name) != QLatin1String("zmf")) return reportError(2006);
    SetFileName(name);
    if (mediaState_ == zmocx_unready) return;
    const std::int32_t duration = man_.getLong(M::Duration);
    if (selStart == -1 && selEnd == -1) {
        selStart = 0;
        selEnd = duration;
    } else if (selEnd > duration || selStart >= selEnd || selStart < 0) {
        reportError(2005);
        selStart = 0;
        selEnd = duration;
    }
    selectionStart_ = selStart;
    selectionEnd_ = selEnd;
    SetMediaPosition(selectionStart_);
    updateTracker();
}

void Zelmarin::relayHover(Args& args)
{
    if (args.size() < 4) return;
    raiseEvent(ZelmarinEvent::MouseOverHotSpot, args);
    if (view()) view()->txtDescription->setText(args[1].asString());
    setStatusLine(args[3].asString());
}

}  // namespace zm::control
