#pragma once
// The manager's hidden window ("Zelmarin Manager Window"): the picture box that carries the
// video into the host's window, the hover state and its 200 ms timer, the mouse buttons and
// the two pop-up menus, and the linked-media sub-window. It keeps a plain pointer back to its
// manager, which owns it; the manager detaches it before it ends.

#include "manager/ActionCursors.h"
#include "manager/VideoBox.h"
#include "manager/ZelmarinMan.h"

#include <QPointer>

#include <QTimer>
#include <QWidget>

namespace zm::manager {

class LinkedMedia;

class ContainerWindow : public QWidget {
    Q_OBJECT

public:
    explicit ContainerWindow(ZelmarinMan* manager);
    ~ContainerWindow() override;

    // The manager ends: nothing calls back into it from here on.
    void detach();

    QWidget* videoBox() const;
    int videoBoxHandle() const;
    // Moves the video box into the host's window (null: back into this hidden window).
    void setOwnerWindow(QWidget* owner);
    QSize ownerClientSize() const;
    void placeVideoBox(const QRect& rect);
    QSize videoBoxSize() const;
    void setHoverTimer(bool enabled);
    bool hoverTimerActive() const { return hoverTimer_.isActive(); }
    void closeSubWindow();
    void relayoutSubWindow();
    LinkedMedia* linkedMedia() const { return linked_; }

    // Mouse input of the video box (pixels of the box).
    void videoMouseMove(int button, int shift, double x, double y);
    void videoMouseDown(int button, int shift, double x, double y);
    void videoMouseUp(int button, int shift, double x, double y, bool click);
    // Mouse moved over the sub-window: the hover over the video ends without an event.
    void endHover();

    std::int16_t hoverIndex() const { return hoverIndex_; }
    QString currentLink() const { return curLink_; }

private:
    void hoverTick();
    void hoverUpdate(std::int32_t hit, bool fromTimer);
    bool insideVideo(double x, double y) const;
    void setCapture(bool on);
    void rightPress(int button, int shift, double x, double y);
    void leftPress(double x, double y);
    void effectMenu(double x, double y);
    void playbackMenu(double x, double y);
    void effectChosen(int index);
    void playbackChosen(int index);
    void runAction(int kind, const ComPtr<zmdata::_cAction>& action, const QString& link);
    void startProgram(const QString& commandLine);
    QPoint globalAt(double x, double y) const;

    ZelmarinMan* manager_;
    QPointer<VideoBox> box_;
    LinkedMedia* linked_ = nullptr;
    ActionCursors cursors_;
    QTimer hoverTimer_;

    std::int16_t hoverIndex_ = 0;
    bool hoverCaptured_ = false;
    std::int32_t hoverX_ = 0;
    std::int32_t hoverY_ = 0;
    QString curLink_;
    ZelmarinObject curObject_;
    std::int16_t menuObjectIndex_ = 0;
};

}  // namespace zm::manager
