#pragma once
// A test clip for tracking: bar-coded frames (the frame number across the upper half) with a red
// square that moves by a fixed step each frame (right, unless told otherwise) across the lower
// half. Generated once into the test-media cache as intra-coded JPEG in AVI, or (by ffmpeg from that)
// as MPEG-2 in a program stream.

#include <QRect>
#include <QString>

namespace zmtest {

struct MovingSquare {
    int width = 160;
    int height = 120;
    int frames = 60;
    int side = 24;
    int step = 2;   // pixels per frame across (negative: to the left)
    int stepY = 0;  // pixels per frame down (negative: up)
    int left = 8;   // where the square starts
    int top = -1;   // -1: five eighths of the height down
    bool programStream = false;  // MPEG-2 in an MPEG program stream (groups of 12, two B pictures)

    // The square in the 1-based frame `frame`, in the video's pixels (inclusive edges).
    QRect at(int frame) const;
    QString fileName() const;
};

// The clip's path, generated on first use; empty (with a warning) when it cannot be made.
QString movingSquareClip(const MovingSquare& clip);

}  // namespace zmtest
