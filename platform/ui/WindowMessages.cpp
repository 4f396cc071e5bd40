/*
 * Delivers numbered messages to handle-named widgets through one WindowState object per widget.
 * WindowState::of finds or creates that object as a direct child of the widget, where it acts as
 * the widget's event filter and holds the current procedure and the named properties. send wraps a
 * message in a MessageEvent of the registered type and sends it synchronously; the filter runs the
 * procedure and writes the result back. Qt paint events take the same route as kWmPaint, and the
 * widget paints only when the chain reaches the default procedure.
 */
#include "platform/ui/WindowMessages.h"

#include "platform/ui/WindowHandles.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <map>

namespace zm {

namespace {

class MessageEvent : public QEvent {
public:
    MessageEvent(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
        : QEvent(static_cast<QEvent::Type>(WindowMessages::eventType())), message(message), wParam(wParam), lParam(lParam)
    {
    }
    unsigned message;
    std::intptr_t wParam;
    std::intptr_t lParam;
    // The filter writes result and delivered, and send reads them once sendEvent returns;
    // delivered stays false when no filter took the event, so send reports 0.
    std::intptr_t result = 0;
    bool delivered = false;
};

}  // namespace

// A window's procedure chain and properties: a child of its widget, so both end with it, and the
// widget's event filter, so messages and paint events reach the chain first.
class WindowState : public QObject {
    Q_OBJECT
public:
    WindowState(QWidget* widget, int handle) : QObject(widget), widget_(widget), handle_(handle)
    {
        // The default procedure holds a guarded pointer, so a copy of it kept after the state has
        // ended does nothing on kWmPaint.
        QPointer<WindowState> self(this);
        procedure = [self](int, unsigned message, std::intptr_t, std::intptr_t) -> std::intptr_t {
            if (message == kWmPaint && self) self->defaultPaint();
            return 0;
        };
        widget->installEventFilter(this);
    }

    static WindowState* of(int handle, bool create)
    {
        QWidget* widget = WindowHandles::lookup(handle);
        if (!widget) return nullptr;
        // Only direct children are searched, so the WindowState of a child widget is never taken
        // for this widget's.
        auto* state = widget->findChild<WindowState*>(QString(), Qt::FindDirectChildrenOnly);
        if (!state && create) state = new WindowState(widget, handle);
        return state;
    }

    std::intptr_t run(unsigned message, std::intptr_t wParam, std::intptr_t lParam)
    {
        const WindowProcedure current = procedure;  // a procedure may replace itself while it runs
        return current ? current(handle_, message, wParam, lParam) : 0;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget_) return false;
        if (event->type() == WindowMessages::eventType()) {
            auto* m = static_cast<MessageEvent*>(event);
            m->result = run(m->message, m->wParam, m->lParam);
            m->delivered = true;
            return true;
        }
        if (event->type() == QEvent::Paint) {
            // The widget paints only when the chain hands kWmPaint down to the default procedure.
            const bool outerPainting = painting_;
            const bool outerReached = reachedDefault_;
            painting_ = true;
            reachedDefault_ = false;
            QPointer<WindowState> self(this);
            run(kWmPaint, 0, 0);
            // If running the chain destroyed this state along with its widget, none of its members
            // may be touched, so the event is just swallowed.
            if (!self) return true;
            const bool letWidgetPaint = reachedDefault_;
            painting_ = outerPainting;
            reachedDefault_ = outerReached;
            return !letWidgetPaint;
        }
        return false;
    }

    WindowProcedure procedure;
    std::map<std::string, void*> properties;

private:
    void defaultPaint()
    {
        // Inside a paint event this marks that the chain reached the default, which lets the
        // widget paint. A kWmPaint sent from outside a paint event instead schedules a repaint,
        // and that repaint comes back through the chain.
        if (painting_)
            reachedDefault_ = true;
        else if (widget_)
            widget_->update();
    }

    QPointer<QWidget> widget_;
    int handle_;
    bool painting_ = false;
    bool reachedDefault_ = false;
};

int WindowMessages::eventType()
{
    static const int type = QEvent::registerEventType();
    return type;
}

std::intptr_t WindowMessages::send(int window, unsigned message, std::intptr_t wParam, std::intptr_t lParam)
{
    // Sending creates the state when it is missing, so the first message to a window also starts
    // routing its paint events through the chain.
    WindowState* state = WindowState::of(window, true);
    if (!state) return 0;
    QWidget* widget = WindowHandles::lookup(window);
    MessageEvent event(message, wParam, lParam);
    QCoreApplication::sendEvent(widget, &event);
    return event.delivered ? event.result : 0;
}

WindowProcedure WindowMessages::subclass(int window, WindowProcedure procedure)
{
    WindowState* state = WindowState::of(window, true);
    if (!state) return {};
    WindowProcedure previous = std::move(state->procedure);
    state->procedure = std::move(procedure);
    return previous;
}

void WindowMessages::setProperty(int window, const std::string& name, void* value)
{
    if (WindowState* state = WindowState::of(window, true)) state->properties[name] = value;
}

void* WindowMessages::property(int window, const std::string& name)
{
    // Reading never creates state, so a window that has no properties also gets no event filter.
    WindowState* state = WindowState::of(window, false);
    if (!state) return nullptr;
    const auto it = state->properties.find(name);
    return it == state->properties.end() ? nullptr : it->second;
}

void* WindowMessages::removeProperty(int window, const std::string& name)
{
    WindowState* state = WindowState::of(window, false);
    if (!state) return nullptr;
    const auto it = state->properties.find(name);
    if (it == state->properties.end()) return nullptr;
    void* value = it->second;
    state->properties.erase(it);
    return value;
}

void WindowMessages::setBackground(int window, int red, int green, int blue)
{
    QWidget* widget = WindowHandles::lookup(window);
    if (!widget) return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(red, green, blue));
    widget->setPalette(palette);
    // With auto fill on, the palette's Window colour is painted before the paint event, so it
    // still shows when a procedure withholds kWmPaint.
    widget->setAutoFillBackground(true);
}

}  // namespace zm

#include "WindowMessages.moc"
