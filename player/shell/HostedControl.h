#pragma once
// A widget that holds one control created through the class registry: its site, its event
// connection, and its window kept at the widget's size. The player's small controls build on it.

#include "platform/automation/Events.h"
#include "platform/ui/ControlSite.h"

#include <QWidget>
#include <memory>

namespace zm::player {

class HostedControl : public QWidget {
public:
    // `designWidth` and `designHeight` in twips give the size hint.
    HostedControl(double designWidth, double designHeight, QWidget* parent);
    ~HostedControl() override;

    QSize sizeHint() const override;
    QWidget* controlWidget() const { return site_ ? site_->widget() : nullptr; }

protected:
    // Creates the control, listens on `events` and starts it new; the control, or null when the
    // library is missing or the control fails to start.
    ComPtr<IDispatch> embed(const char* progId, const Guid& events, EventSink::Handler handler);
    double twipsPerPixel() const { return site_ ? site_->twipsPerPixel() : 15; }
    void resizeEvent(QResizeEvent*) override;

private:
    void drop();

    double designWidth_, designHeight_;
    ComPtr<ControlSite> site_;
    std::unique_ptr<EventConnection> events_;
};

}  // namespace zm::player
