/*
 * Declares the view that ZelPanel drives. The owner installs an event handler and pushes bevel
 * settings and opacity into it, and detach drops the handler so that input stops reaching the
 * control.
 */
#pragma once
// The panel's own window: paints its background and bevels and turns its mouse and key input
// into the panel's events.

#include "platform/automation/Dispatch.h"

#include <QWidget>
#include <cstdint>
#include <functional>

namespace zm::controls {

class ZelPanelView : public QWidget {
public:
    using EventHandler = std::function<void(DispId, Args&)>;

    explicit ZelPanelView(QWidget* parent = nullptr);

    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    void detach() { handler_ = nullptr; }
    void setBevels(std::int32_t outer, std::int32_t inner, int width);
    void setOpaque(bool opaque) { setAutoFillBackground(opaque); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void raise(DispId id, Args args = {});

    EventHandler handler_;
    // These start as raised outer, no inner and width 1, the control's defaults, until setBevels
    // replaces them.
    std::int32_t outer_ = 2;
    std::int32_t inner_ = 0;
    int width_ = 1;
    // Set by a press and cleared by a release or a double click; a release raises Click only while
    // it is set.
    bool pressed_ = false;
};

}  // namespace zm::controls
