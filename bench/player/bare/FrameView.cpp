/*
 * Keeps the last frame handed in and paints it stretched over the whole widget, or black until the
 * first frame arrives.
 */
#include "bench/player/bare/FrameView.h"

#include <QPainter>

#include <cstdio>

void FrameView::show(const QImage& frame)
{
    frame_ = frame;
    update();
}

void FrameView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (frame_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(rect(), frame_);
    // Told only once, after the first paint that actually draws a frame.
    if (!told_) {
        told_ = true;
        std::fputs("first-frame\n", stderr);
        std::fflush(stderr);
    }
}
