#pragma once
// What every control object of this folder shares: the widget it shows (destroyed with the
// object; a View has detach(), after which it calls nothing of the object), the ambient user mode, its one event interface and the names of properties put since
// the last load or save. Extra lists further interfaces the control answers.

#include "platform/automation/Events.h"
#include "platform/ui/ControlWidget.h"
#include "platform/ui/PropertyBag.h"

#include <QPointer>

namespace zm::controls {

template <class Derived, class Primary, class View, class... Extra>
class ControlObject : public DispatchObject<Derived, Primary, IConnectionPoints, IControlWidget, IPersistPropertyBag, Extra...> {
public:
    explicit ControlObject(const Guid& eventIid) : events_(eventIid) {}
    ~ControlObject() override
    {
        // The object may end inside one of its widget's own event handlers: destroy the widget
        // from the event loop.
        if (view_) {
            view_->detach();
            view_->hide();
            view_->deleteLater();
        }
    }

    QWidget* widget() override { return view_.data(); }
    void setUserMode(bool running) override { userMode_ = running; }

    HRESULT Advise(const Guid& iid, IDispatch* sink, std::uint32_t* cookie) override
    {
        return iid == events_.eventIid() ? events_.advise(sink, cookie) : E_NOINTERFACE;
    }
    HRESULT Unadvise(const Guid& iid, std::uint32_t cookie) override
    {
        return iid == events_.eventIid() ? events_.unadvise(cookie) : E_NOINTERFACE;
    }
    QStringList ChangedProperties() override { return changed_; }

protected:
    View* view() const { return view_.data(); }
    void setView(View* v) { view_ = v; }
    bool userMode() const { return userMode_; }

    void markChanged(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (!changed_.contains(n)) changed_ << n;
    }
    void clearChanged() { changed_.clear(); }

    void raiseEvent(DispId id, Args& args) { events_.raise(static_cast<Primary*>(static_cast<Derived*>(this)), id, args); }
    void raiseEvent(DispId id)
    {
        Args none;
        raiseEvent(id, none);
    }

private:
    QPointer<View> view_;
    bool userMode_ = true;
    EventSource events_;
    QStringList changed_;
};

}  // namespace zm::controls
