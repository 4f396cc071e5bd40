#pragma once
// The linked-media sub-window over the video: a linked video or sound in a graph of its own,
// a picture, or a line of text, with the 100 ms timer that ends the display, closing, and the
// relayout at a new video size. Lives in the manager's container window.

#include "interfaces/ZelmarinMan.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <QLabel>

namespace zm::manager {

class ContainerWindow;
class ZelmarinMan;

// The sub-window itself: a picture box that paints a text when it shows one, and hands its
// mouse input to the linked-media code.
class SubWindowBox : public QWidget {
    Q_OBJECT

public:
    explicit SubWindowBox(QWidget* parent);
    void setText(const QString& text);
    QString text() const { return text_; }

signals:
    void doubleClicked();
    void mouseMoved();
    void released(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
};

class LinkedMedia : public QObject {
    Q_OBJECT

public:
    LinkedMedia(ContainerWindow* container, QWidget* videoBox);
    ~LinkedMedia() override;

    void setManager(ZelmarinMan* manager) { manager_ = manager; }

    void showVideo(const QString& link, std::int32_t start, std::int32_t end, const QRect& actionRect);
    void showAudio(const QString& link, std::int32_t start, std::int32_t end);
    void showPicture(const QString& link, std::int32_t displayTime, const QRect& actionRect);
    void showText(const QString& text, std::int32_t displayTime, const QRect& actionRect);
    void close();
    void relayout();

    std::int16_t kind() const { return kind_; }
    void setKind(std::int16_t kind) { kind_ = kind; }
    // Display ticks count in 32 bits: a long display time cannot wrap them.
    std::int32_t ticks() const { return ticks_; }
    bool running() const { return running_; }
    bool timerActive() const { return timer_.isActive(); }
    SubWindowBox* subWindow() const { return sub_; }
    QLabel* image() const { return image_; }
    // The linked graph's video window (a linked video only).
    IVideoWindow* linkedWindow() const { return subWindow_.get(); }
    // The hover over the video ends when the pointer is over the sub-window.
    bool covers(QPoint videoBoxPoint) const;

    // Moves the sub-window after a right-button release at (x, y) of its own area.
    void dragTo(int button, double x, double y);

private:
    void tick();
    bool startLinked(const QString& link, std::int32_t& start, std::int32_t& end, bool video);
    void stopLinkedMedia();
    void hideSubWindow();
    QRect scaled(const QRect& actionRect) const;
    void raiseError(std::int16_t code);

    ContainerWindow* container_;
    ZelmarinMan* manager_ = nullptr;
    QPointer<QWidget> videoBox_;
    QPointer<SubWindowBox> sub_;
    QPointer<QLabel> image_;
    QImage audioIcon_;
    QTimer timer_;

    ComPtr<IZelMediaControl> subControl_;
    ComPtr<IMediaPosition> subPosition_;
    ComPtr<IMediaEvent> subEvent_;
    ComPtr<IVideoWindow> subWindow_;
    bool running_ = false;
    std::int16_t kind_ = 0;
    std::int32_t ticks_ = 0;
    std::int32_t displayTime_ = 0;
    QRect actionRect_;
};

}  // namespace zm::manager
