/*
 * embed() creates the control through a ControlSite by its prog id, connects the event handler,
 * then loads the control. A failure at any step leaves no site. drop() releases the connection
 * before closing the site. The widget's pixel size is converted to twips for the site's extent.
 */
#include "player/shell/HostedControl.h"

namespace zm::player {

HostedControl::HostedControl(double designWidth, double designHeight, QWidget* parent)
    : QWidget(parent), designWidth_(designWidth), designHeight_(designHeight)
{
}

HostedControl::~HostedControl() { drop(); }

ComPtr<IDispatch> HostedControl::embed(const char* progId, const Guid& events, EventSink::Handler handler)
{
    site_ = make<ControlSite>(this);
    if (failed(site_->create(QString::fromLatin1(progId)))) {
        site_.reset();
        return {};
    }
    auto sink = EventSink::create(std::move(handler));
    events_ = std::make_unique<EventConnection>(site_->control().get(), events, sink.get());
    if (failed(site_->load(nullptr))) {
        drop();
        return {};
    }
    site_->move(0, 0);
    return site_->control();
}

void HostedControl::drop()
{
    events_.reset();
    if (site_) site_->close();
    site_.reset();
}

QSize HostedControl::sizeHint() const
{
    // Example: at 15 twips per pixel, a 2592 by 288 twip design size hints 172 by 19 pixels.
    return QSize(int(designWidth_ / twipsPerPixel()), int(designHeight_ / twipsPerPixel()));
}

void HostedControl::resizeEvent(QResizeEvent*)
{
    if (site_) site_->setExtent(width() * twipsPerPixel(), height() * twipsPerPixel());
}

}  // namespace zm::player
