/*
 * Wraps a Canvas that shows the frames, moves it between an owner window from the handle registry
 * and a window of its own, and passes its mouse input on to a message-drain window. The canvas is
 * held through a QPointer, so each method checks that it still exists, as an owner taking it down
 * leaves it null. The visibility last chosen is kept in the zmVisible property, because a child of
 * a hidden parent reports itself hidden; setOwner reads that property to show the canvas again
 * after reparenting.
 */
#include "platform/media/VideoWindow.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace zm {

VideoWindow::VideoWindow() : canvas_(new Canvas)
{
    canvas_->resize(320, 240);
    canvas_->installEventFilter(this);
}

VideoWindow::~VideoWindow()
{
    if (!canvas_) return;  // the owner window took it down first
    canvas_->removeEventFilter(this);
    delete canvas_.data();
}

void VideoWindow::present(const QImage& frame, const QImage& atSize)
{
    if (canvas_) canvas_->presentFrame(frame, atSize);
}

void VideoWindow::setVideoSize(int width, int height)
{
    // Ignored once setGeometry has placed the window, and for a zero or negative size.
    if (canvas_ && !sized_ && width > 0 && height > 0) canvas_->resize(width, height);
}

void VideoWindow::graphActive()
{
    if (autoShow && !shownOnce_ && canvas_) {
        shownOnce_ = true;
        canvas_->show();
    }
}

HRESULT VideoWindow::setOwner(OAHWND owner)
{
    if (!canvas_) return E_UNEXPECTED;
    QWidget* parent = owner ? WindowHandles::lookup(static_cast<int>(owner)) : nullptr;
    // A nonzero handle unknown to the registry is refused; 0 makes the canvas a window of its own.
    if (owner && !parent) return E_INVALIDARG;
    // Read before setParent, which hides a widget in Qt.
    const bool visible = canvas_->isVisible() || canvas_->property("zmVisible").toBool();
    // Set again after reparenting and read from then on in the new parent's or the screen's
    // pixels.
    const QRect rect = canvas_->geometry();
    canvas_->setParent(parent);
    canvas_->setGeometry(rect);
    owner_ = owner;
    if (visible) canvas_->show();
    return S_OK;
}

HRESULT VideoWindow::setMessageDrain(OAHWND drain)
{
    if (drain && !WindowHandles::lookup(static_cast<int>(drain))) return E_INVALIDARG;
    drain_ = drain;
    return S_OK;
}

void VideoWindow::setVisible(bool visible)
{
    if (!canvas_) return;
    shownOnce_ = true;  // an explicit choice ends auto-showing
    canvas_->setProperty("zmVisible", visible);
    canvas_->setVisible(visible);
}

bool VideoWindow::isVisible() const
{
    return canvas_ && canvas_->property("zmVisible").toBool();
}

QRect VideoWindow::geometry() const
{
    return canvas_ ? canvas_->geometry() : QRect();
}

void VideoWindow::setGeometry(const QRect& rect)
{
    if (!canvas_) return;
    sized_ = true;
    canvas_->setGeometry(rect);
}

bool VideoWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                       || type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick;
    // The canvas is compared only for mouse events: a widget being destroyed still sends events
    // (hide, deactivate) while it is no longer a Canvas, and QPointer<Canvas> would cast it to one.
    if (!mouse || !drain_ || watched != canvas_) return QObject::eventFilter(watched, event);
    QWidget* drain = WindowHandles::lookup(static_cast<int>(drain_));
    // A drain that is the canvas itself would pass the copy back through this filter without end.
    if (!drain || drain == canvas_) return QObject::eventFilter(watched, event);
    auto* me = static_cast<QMouseEvent*>(event);
    // Mapped through the global position into the drain's coordinates; the copy is sent
    // synchronously and the original is consumed.
    const QPointF local = drain->mapFromGlobal(me->globalPosition());
    QMouseEvent copy(type, local, local, me->globalPosition(), me->button(), me->buttons(), me->modifiers());
    QCoreApplication::sendEvent(drain, &copy);
    return true;
}

}  // namespace zm
