#include "manager/VideoBox.h"

#include "manager/ContainerWindow.h"
#include "manager/LinkedMedia.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace zm::manager {

int mouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int mouseButtonsOf(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) | (modifiers & Qt::AltModifier ? 4 : 0);
}

VideoBox::VideoBox(ContainerWindow* container, QWidget* parent) : QWidget(parent), container_(container)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

bool VideoBox::forwardToSubWindow(QMouseEvent* event)
{
    // Events the sub-window did not take come back here: they end with it.
    if (!event->spontaneous()) return false;
    LinkedMedia* linked = container_->linkedMedia();
    const QPoint at = event->position().toPoint();
    if (!linked || !linked->covers(at) || !linked->subWindow()) return false;
    QWidget* sub = linked->subWindow();
    const QPointF local = event->position() - QPointF(sub->pos());
    QMouseEvent copy(event->type(), local, event->globalPosition(), event->button(), event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(sub, &copy);
    return true;
}

void VideoBox::mousePressEvent(QMouseEvent* event)
{
    if (forwardToSubWindow(event)) return;
    const int button = mouseButtonOf(event->button());
    pressed_ |= button;
    container_->videoMouseDown(button, shiftOf(event->modifiers()), event->position().x(), event->position().y());
}

void VideoBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (forwardToSubWindow(event)) return;
    const int button = mouseButtonOf(event->button());
    const bool click = (pressed_ & button) && (button == 1 || button == 2);
    pressed_ &= ~button;
    container_->videoMouseUp(button, shiftOf(event->modifiers()), event->position().x(), event->position().y(), click);
}

void VideoBox::mouseMoveEvent(QMouseEvent* event)
{
    // Under this box's capture a move onto the sub-window is still the video's: it finds the
    // pointer outside the video and lets the capture go. The sub-window then sees it too.
    const bool captured = QWidget::mouseGrabber() == this;
    if (!captured && forwardToSubWindow(event)) return;
    const QPointer<VideoBox> alive(this);  // a handler of the hover's events may end the manager
    container_->videoMouseMove(mouseButtonsOf(event->buttons()), shiftOf(event->modifiers()), event->position().x(), event->position().y());
    if (captured && alive) forwardToSubWindow(event);
}

void VideoBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no press of its own: no hit test, no action, no
    // event; its release gives MouseUp alone.
    forwardToSubWindow(event);
}

}  // namespace zm::manager
