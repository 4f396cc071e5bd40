#pragma once
// The picture box that carries the video window into the host's window. Mouse input over the
// video reaches it through the video window's message drain; it hands the input to the
// container window, or to the sub-window when the pointer is over that.

#include <QWidget>

namespace zm::manager {

class ContainerWindow;

class VideoBox : public QWidget {
    Q_OBJECT

public:
    VideoBox(ContainerWindow* container, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Hands input over the shown sub-window to it; false when the event is not for it.
    bool forwardToSubWindow(QMouseEvent* event);

    ContainerWindow* container_;
    int pressed_ = 0;  // buttons pressed here and not yet released: their release is a click
};

// Button and shift numbers of a mouse event, as the manager's events carry them.
int mouseButtonOf(Qt::MouseButton button);
int mouseButtonsOf(Qt::MouseButtons buttons);
int shiftOf(Qt::KeyboardModifiers modifiers);

}  // namespace zm::manager
