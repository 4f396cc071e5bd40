#pragma once
// 24-bit BGR frames (the effects filter's format) as the 32-bit images the video window shows.

#include <QImage>

namespace zm {

// A Format_RGB32 copy of a top-down BGR picture (bytes blue, green, red; rows `stride` bytes
// apart): the same bytes with an opaque pad byte after each pixel, as GStreamer's BGRx.
QImage rgb32FromBgr(const uchar* bgr, int width, int height, qsizetype stride);

}  // namespace zm
