/*
 * Hosts one control in a host window. create gets the control from the class registry, hands it
 * this site, and parents and shows its widget. load then fills it from a bag or starts it new;
 * embed runs both steps. The extender members convert the widget's pixel geometry to and from
 * twips with a ratio fixed at construction. close takes the site back, and the destructor calls
 * it.
 */
#include "platform/ui/ControlSite.h"

#include "platform/automation/ClassRegistry.h"
#include "platform/ui/ControlWidget.h"

#include <QApplication>
#include <QWidget>
#include <cmath>

namespace zm {

ControlSite::ControlSite(QWidget* host) : host_(host)
{
    // Twips per pixel come from the host's horizontal logical DPI, with 96 used when there is no
    // host or the DPI is not positive: 1440 / 96 = 15, and 1440 / 120 = 12.
    const int dpi = host ? host->logicalDpiX() : 96;
    tpp_ = 1440.0 / (dpi > 0 ? dpi : 96);
    font_ = host ? host->font() : QApplication::font();
}

ControlSite::~ControlSite() { close(); }

HRESULT ControlSite::embed(const QString& progIdOrClsid, PropertyBag* bag)
{
    const HRESULT r = create(progIdOrClsid);
    // Load runs only when creation succeeded; otherwise the creation error is returned.
    return failed(r) ? r : load(bag);
}

HRESULT ControlSite::create(const QString& progIdOrClsid)
{
    // Any earlier control is let go first, so the site never holds two controls.
    close();
    ComPtr<IDispatch> created;
    HRESULT r = ClassRegistry::createObject(progIdOrClsid, IDispatch::iid, created.put());
    if (failed(r)) return r;
    control_ = created;
    // The site is handed over before load, so the control can read ambient properties while it
    // loads its bag.
    if (auto siteObject = control_.query<ISiteObject>()) siteObject->SetClientSite(this);
    if (auto cw = control_.query<IControlWidget>()) {
        cw->setUserMode(userMode_);
        // Without a host the widget is neither re-parented nor shown here.
        if (QWidget* w = cw->widget(); w && host_) {
            w->setParent(host_);
            w->show();
        }
    }
    return S_OK;
}

HRESULT ControlSite::load(PropertyBag* bag)
{
    auto persist = control_.query<IPersistPropertyBag>();
    // A control without property-bag persistence counts as loaded.
    if (!persist) return S_OK;
    return bag ? persist->Load(*bag) : persist->InitNew();
}

void ControlSite::close()
{
    // control_ is emptied before the control is told, so a call back into the site during
    // SetClientSite(nullptr) sees no control; the local copy releases the control when close
    // returns.
    ComPtr<IDispatch> control = std::move(control_);
    control_.reset();
    if (!control) return;
    if (auto siteObject = control.query<ISiteObject>()) siteObject->SetClientSite(nullptr);
}

QWidget* ControlSite::widget() const
{
    auto cw = control_.query<IControlWidget>();
    return cw ? cw->widget() : nullptr;
}

// Rounds to the nearest pixel: at 15 twips per pixel, 100 twips is 6.67 and becomes 7.
int ControlSite::toPixels(double twips) const { return static_cast<int>(std::lround(twips / tpp_)); }

double ControlSite::left() const { return widget() ? widget()->x() * tpp_ : 0; }
double ControlSite::top() const { return widget() ? widget()->y() * tpp_ : 0; }
double ControlSite::width() const { return widget() ? widget()->width() * tpp_ : 0; }
double ControlSite::height() const { return widget() ? widget()->height() * tpp_ : 0; }

void ControlSite::move(double left, double top)
{
    if (QWidget* w = widget()) w->move(toPixels(left), toPixels(top));
}

void ControlSite::setExtent(double widthTwips, double heightTwips)
{
    if (QWidget* w = widget()) w->resize(toPixels(widthTwips), toPixels(heightTwips));
}

// Visibility is judged relative to the parent, so a shown control reads as visible even while the
// host window is hidden.
bool ControlSite::visible() const { return widget() && widget()->isVisibleTo(widget()->parentWidget()); }

void ControlSite::setVisible(bool visible)
{
    if (QWidget* w = widget()) w->setVisible(visible);
}

HRESULT ControlSite::navigateTo(const QString& target, const QString& location, const QString& frame)
{
    return navigator_ ? navigator_(target, location, frame) : E_NOTIMPL;
}

QWidget* ControlSite::modalOwner() { return host_ ? host_->window() : nullptr; }

}  // namespace zm
