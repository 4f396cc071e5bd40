#pragma once
// Nearest-neighbour scaling of a video frame to the size it is shown at: a table of source
// columns and one gather of 32-bit pixels per row (a copy of the row where the width stays, or
// where the row repeats one above), several times faster than a general image transform. The
// canvas and the media layer scale with it alike, so a frame scaled on its way equals the one the
// canvas would make.

#include <QImage>
#include <QSize>

namespace zm {

class FrameScale {
public:
    // The source index of destination index i when `from` pixels become `to`: the pixel under
    // the destination pixel's centre, floor((i + 1/2) * from / to) (pure).
    static int sourceIndex(int i, int from, int to);
    // The frame (Format_RGB32, or converted to it) at `size`, on a block of the FramePool; the frame
    // itself when it has that size.
    static QImage nearest(const QImage& frame, QSize size);
};

}  // namespace zm
