#pragma once
// The picture of a test frame: a known background colour and, across the upper half, sixteen
// black or white bars: the frame number in 12 bits (most significant first) and a 4-bit check.
// Bars this wide survive JPEG, MPEG and H.264 coding and any scaling of the shown frame.

#include <QColor>
#include <QImage>

namespace zm::mediagen {

class FrameCode {
public:
    static constexpr int kBars = 16;
    static constexpr int kMaxFrame = 4095;
    static QColor background() { return QColor(32, 160, 96); }

    // Draws frame `number` onto an image (any size from 32 x 16).
    static void draw(QImage& image, int number);
    // A new RGB32 picture of a frame.
    static QImage picture(int width, int height, int number);
    // The frame number read back from a shown or grabbed frame; -1 when the code is unreadable.
    static int read(const QImage& image);
    // Whether the lower part of the picture shows the background colour (within `tolerance` per channel).
    static bool hasBackground(const QImage& image, int tolerance = 24);

private:
    static int check(int number);
};

}  // namespace zm::mediagen
