#pragma once
// The video window of a graph: a canvas that shows the frames, placed into the owner window (a
// window handle of the registry) or standing alone, with the window properties the system sets.
// Mouse input over it goes to the message-drain window when one is set.

#include "platform/media/MediaTypes.h"
#include "platform/ui/Canvas.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

namespace zm {

class VideoWindow : public QObject {
    Q_OBJECT

public:
    VideoWindow();
    ~VideoWindow() override;

    Canvas* canvas() const { return canvas_; }
    // atSize: the frame scaled to the window on its way, or null.
    void present(const QImage& frame, const QImage& atSize = QImage());
    // The video's own size: the window takes it until a size is set.
    void setVideoSize(int width, int height);
    // The graph starts pausing or running: an auto-shown window appears.
    void graphActive();

    HRESULT setOwner(OAHWND owner);
    OAHWND owner() const { return owner_; }
    HRESULT setMessageDrain(OAHWND drain);
    OAHWND messageDrain() const { return drain_; }
    void setVisible(bool visible);
    bool isVisible() const;
    // Position in the owner's pixels (or the screen's for a window of its own).
    QRect geometry() const;
    void setGeometry(const QRect& rect);

    QString caption;
    std::int32_t windowStyle = 0x06CF0000;  // an overlapped window with clipping, as a new one has
    std::int32_t windowStyleEx = 0;
    bool autoShow = true;
    std::int32_t windowState = 0;
    std::int32_t backgroundPalette = 0;
    std::int32_t borderColor = 0;
    bool cursorHidden = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<Canvas> canvas_;
    OAHWND owner_ = 0;
    OAHWND drain_ = 0;
    bool sized_ = false;
    bool shownOnce_ = false;
};

}  // namespace zm
