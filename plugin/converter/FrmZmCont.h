#pragma once
// The converter's hidden form: never shown, it holds the viewing control Zelmarin1 in a container
// site and hands four of its events to the converter. Its scale is pixels.

#include "platform/automation/Events.h"
#include "platform/ui/ControlSite.h"

#include <QWidget>
#include <memory>

namespace zm::converter {

class ZmTrojan;

class FrmZmCont : public QWidget {
public:
    FrmZmCont();
    ~FrmZmCont() override;

    // Creates Zelmarin1 through the class registry, listens on its events and starts it new.
    HRESULT load();
    // Takes the site back and lets the control go.
    void unload();

    IDispatch* Zelmarin1() const { return site_ ? site_->control().get() : nullptr; }
    // The control's own window, wherever it has been moved.
    QWidget* controlWindow() const { return site_ ? site_->widget() : nullptr; }

    // The container's extender members, in pixels.
    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void move(double left, double top);
    void setSize(double width, double height);

    // Back to the converter for notifications; it does not keep the converter alive.
    ZmTrojan* Trojan = nullptr;

private:
    void onControlEvent(DispId id, Args& args);
    double tpp() const { return site_->twipsPerPixel(); }

    ComPtr<ControlSite> site_;
    std::unique_ptr<EventConnection> events_;
};

}  // namespace zm::converter
