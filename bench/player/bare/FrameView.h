#pragma once
// The bare Qt player's window: paints the last frame handed to it and writes "first-frame" on
// stderr after the paint that first drew one.

#include <QImage>
#include <QWidget>

class FrameView : public QWidget {
public:
    void show(const QImage& frame);
    using QWidget::show;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage frame_;
    bool told_ = false;
};
