#pragma once
// The host's side of a control object: the widget it places on its form, and the ambient user
// mode. A host wraps a plain widget with WidgetReference to hand it to a control that takes
// other windows (a panel for a sliding-panels control).

#include "platform/automation/Unknown.h"

#include <QPointer>
#include <QWidget>

namespace zm {

struct IControlWidget : IUnknown {
    static constexpr Guid iid = Guid::parse("A662DC77-87AC-41CD-BA4F-0BE7A55F6432");
    using Base = IUnknown;
    // The control's own window; null once it has been destroyed. The host may re-parent it; when
    // the control object ends it destroys the window (later, from the event loop).
    virtual QWidget* widget() = 0;
    // The ambient user mode: true while the host runs (the default), false in a form designer.
    virtual void setUserMode(bool running) = 0;

protected:
    ~IControlWidget() = default;
};

// A reference to a widget the host keeps owning.
class WidgetReference : public ComObject<IControlWidget> {
public:
    static ComPtr<IControlWidget> wrap(QWidget* w) { return make<WidgetReference>(w); }
    explicit WidgetReference(QWidget* w) : widget_(w) {}
    QWidget* widget() override { return widget_.data(); }
    void setUserMode(bool) override {}

private:
    QPointer<QWidget> widget_;
};

}  // namespace zm
