/*
 * Converts between frame numbers and seconds, reads a typed frame number and formats the
 * fixed-width texts the editor shows. frameAt and frameCount share the half-to-even rounding of
 * the local roundEven, and typedFrame ends in clamp, so a frame it returns lies within the video
 * when the count is known.
 */
#include "maker/editor/FrameArithmetic.h"

#include "maker/shell/TimeText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace zm::maker {

namespace {

// Whole number nearest to v, halves to the even neighbour; empty when out of the 32-bit range.
bool roundEven(double v, std::int64_t& out)
{
    if (!std::isfinite(v)) return false;
    const double r = std::nearbyint(v);  // the default rounding mode is to nearest, ties to even
    // A value past either 32-bit end reads as unknown rather than wrapping, and frameAt then
    // answers 0.
    if (r < double(std::numeric_limits<std::int32_t>::min()) || r > double(std::numeric_limits<std::int32_t>::max()))
        return false;
    out = static_cast<std::int64_t>(r);
    return true;
}

}  // namespace

std::int32_t FrameArithmetic::frameAt(double position, double secondsPerFrame)
{
    if (!(secondsPerFrame > 0)) return 0;
    std::int64_t n = 0;
    // With 0.5 seconds per frame, position 0.75 gives 1.5, rounded to 2, so frame 3; position 0.25
    // gives 0.5, rounded to 0, so frame 1. The +1 is checked so the largest 32-bit number cannot
    // overflow.
    if (!roundEven(position / secondsPerFrame, n) || n + 1 > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(n + 1);
}

float FrameArithmetic::startOf(std::int32_t frame, double secondsPerFrame)
{
    if (frame < 1) frame = 1;
    return static_cast<float>((double(frame) - 1) * secondsPerFrame);
}

std::int32_t FrameArithmetic::frameCount(double duration, double secondsPerFrame)
{
    return frameAt(duration, secondsPerFrame);
}

std::int32_t FrameArithmetic::clamp(std::int64_t frame, std::int32_t frames)
{
    // The upper bound goes before the lower one, so a count of 0 or less sets no upper limit and
    // the result is always at least 1.
    if (frames > 0 && frame > frames) frame = frames;
    if (frame < 1) frame = 1;
    if (frame > std::numeric_limits<std::int32_t>::max()) frame = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(frame);
}

std::int32_t FrameArithmetic::typedFrame(const QString& text, std::int32_t frames)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    bool digits = false;
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i, digits = true;
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) ++i, digits = true;
    }
    // The text taken keeps its sign, so "  -3x" reads -3 and returns 1, and "12.5abc" reads 12.5,
    // which rounds half to even to 12 before clamping.
    double value = digits ? text.mid(start, i - start).toDouble() : 0.0;
    if (!std::isfinite(value)) value = 0;
    // A number beyond any frame is the last frame; below 1 the first.
    if (value >= double(std::numeric_limits<std::int32_t>::max())) return clamp(std::numeric_limits<std::int32_t>::max(), frames);
    if (value <= 0) return 1;
    return clamp(static_cast<std::int64_t>(std::nearbyint(value)), frames);
}

QString FrameArithmetic::StrAlign(const QString& value, int width, int mode)
{
    if (mode != 0 && mode != 1) return QString();
    if (width < 0) width = 0;
    const QString t = value.trimmed();
    // Width 3 makes "abcdef" into "abc" in mode 0 and "def" in mode 1.
    if (t.size() >= width) return mode == 0 ? t.left(width) : t.right(width);
    const QString pad(width - t.size(), QLatin1Char(' '));
    return mode == 0 ? t + pad : pad + t;
}

QString FrameArithmetic::TimeString(std::int32_t ms)
{
    return maker::TimeString(ms);
}

QString FrameArithmetic::PositionString(int x1, int y1, int x2, int y2)
{
    const auto f = [](int v) {
        // The width is a minimum: -5 gives "-0005" and 12345 keeps all five digits.
        const QString digits = QStringLiteral("%1").arg(std::abs(v), 4, 10, QLatin1Char('0'));
        return v < 0 ? QLatin1Char('-') + digits : digits;
    };
    return QStringLiteral("(%1,%2) - (%3,%4)").arg(f(x1), f(y1), f(x2), f(y2));
}

QString FrameArithmetic::frameKey(std::int32_t frame)
{
    return QStringLiteral("%1").arg(frame, 5, 10, QLatin1Char('0'));
}

}  // namespace zm::maker
