/*
 * A hidden widget hosting the control Zelmarin1 in a container site. load creates the control by
 * ProgID, connects an event sink, sizes the site to the design size and starts the control new;
 * unload drops the connection and closes the site. Sizes go to the site in twips and come back in
 * pixels through tpp. Control events become NotifyPlugin calls on Trojan, and none go out while
 * Trojan is unset.
 */
#include "plugin/converter/FrmZmCont.h"

#include "interfaces/Zelmarin.h"
#include "plugin/converter/FileUrl.h"
#include "plugin/converter/ZmTrojan.h"

namespace zm::converter {

namespace E = ZelmarinEvent;

namespace {
// Zelmarin1's size on the form as designed (3615 x 3315 twips at 15 twips a pixel).
constexpr int kDesignWidth = 241, kDesignHeight = 221;
}  // namespace

FrmZmCont::FrmZmCont() : site_(make<ControlSite>(this))
{
    setWindowTitle(QStringLiteral("Form1"));
}

FrmZmCont::~FrmZmCont() { unload(); }

HRESULT FrmZmCont::load()
{
    HRESULT r = site_->create(QString::fromLatin1(kZelmarinProgId));
    if (failed(r)) return r;
    auto sink = EventSink::create([this](DispId id, Args& args) { onControlEvent(id, args); });
    // The sink is connected before the site loads, so events the control raises while starting
    // already reach onControlEvent.
    events_ = std::make_unique<EventConnection>(Zelmarin1(), kZelmarinEvents, sink.get());
    setSize(kDesignWidth, kDesignHeight);
    r = site_->load(nullptr);
    // A failed load undoes the connection and the site, so the form holds no control.
    if (failed(r)) unload();
    return r;
}

void FrmZmCont::unload()
{
    events_.reset();
    site_->close();
}

// The site reports twips: 3615 twips at 15 twips a pixel gives 241.
double FrmZmCont::left() const { return site_->left() / tpp(); }
double FrmZmCont::top() const { return site_->top() / tpp(); }
double FrmZmCont::width() const { return site_->width() / tpp(); }
double FrmZmCont::height() const { return site_->height() / tpp(); }
void FrmZmCont::move(double left, double top) { site_->move(left * tpp(), top * tpp()); }
void FrmZmCont::setSize(double width, double height) { site_->setExtent(width * tpp(), height * tpp()); }

void FrmZmCont::onControlEvent(DispId id, Args& args)
{
    // Trojan is unset before the converter takes the form and again once it is destroyed; events
    // in those spans are dropped.
    if (!Trojan) return;
    // A notification's receiver may let the converter go; it ends after this handler.
    const ComPtr<ZmTrojan> keep(Trojan);
    // A missing argument reads as an empty string, so a short event still yields a well-formed
    // text.
    const auto text = [&](std::size_t i) { return i < args.size() ? args[i].asString() : QString(); };
    switch (id) {
    case E::LinkToHTML: Trojan->NotifyPlugin(PluginNotify::OpenLink, linkForPlugin(text(0)) + QLatin1Char(';') + text(1)); break;
    case E::MouseLeaveHotSpot: Trojan->NotifyPlugin(PluginNotify::LeaveHotSpot, QStringLiteral("0")); break;
    case E::MouseOverHotSpot:
        // Argument 2 becomes the notification code and argument 3 its text; the plug-in window
        // shows such text in the status bar.
        if (args.size() >= 4) Trojan->NotifyPlugin(args[2].asInteger(), text(3));
        break;
    case E::OpenComplete:
        // The control goes back to the form's origin after an open and after a window-mode change.
        move(0, 0);
        Trojan->NotifyPlugin(PluginNotify::OpenComplete, QStringLiteral("0"));
        break;
    case E::WndModeChanged: move(0, 0); break;
    default: break;
    }
}

}  // namespace zm::converter
