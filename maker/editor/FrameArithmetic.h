#pragma once
// The editing window's frame arithmetic: frame numbers to control positions and back, the frame
// box's number reading and the fixed-width texts. Pure functions, so tables test them.

#include <QString>

#include <cstdint>

namespace zm::maker {

class FrameArithmetic {
public:
    // The 1-based frame shown at `position` seconds: position / secondsPerFrame rounded half to
    // even, plus 1; 0 when it cannot be told (no frame length, not a number, out of range).
    static std::int32_t frameAt(double position, double secondsPerFrame);
    // Where frame `frame` starts, in seconds, as single precision (frames below 1 start at 0).
    static float startOf(std::int32_t frame, double secondsPerFrame);
    // The frame count of a video: duration / secondsPerFrame rounded half to even, plus 1; 0 when
    // it cannot be told.
    static std::int32_t frameCount(double duration, double secondsPerFrame);
    // A frame number kept within the video: at least 1, and at most `frames` when that is known.
    static std::int32_t clamp(std::int64_t frame, std::int32_t frames);
    // The frame box's reading of a typed text: leading blanks skipped, the longest leading decimal
    // number taken (none reads 0), rounded half to even, then clamped to the video.
    static std::int32_t typedFrame(const QString& text, std::int32_t frames);
    // `value` trimmed and fitted to `width` characters: mode 0 left-aligned (keeps the first
    // characters), mode 1 right-aligned (keeps the last); any other mode gives "".
    static QString StrAlign(const QString& value, int width, int mode);
    // Milliseconds as "days:hours:minutes:seconds:milliseconds" (parts truncated toward zero).
    static QString TimeString(std::int32_t ms);
    // "(x1,y1) - (x2,y2)" with each number formatted "0000" (a minus sign before four digits).
    static QString PositionString(int x1, int y1, int x2, int y2);
    // A key-frame list row's text: the frame formatted "00000".
    static QString frameKey(std::int32_t frame);
};

}  // namespace zm::maker
