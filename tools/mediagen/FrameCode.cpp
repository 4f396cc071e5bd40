/*
 * Draws and reads back the frame bar code. The 12-bit number and its 4-bit check form one 16-bit
 * word, with one bar per bit, most significant first, in a band from h/8 to h/2 over a background
 * fill. read() averages only the middle of each bar and needs it clearly dark or light. It accepts
 * the number only when the check bits match.
 */
#include "tools/mediagen/FrameCode.h"

#include <QPainter>

#include <cstdlib>

namespace zm::mediagen {

namespace {
// The band of bars: from 1/8 to 1/2 of the height.
int bandTop(int h) { return h / 8; }
int bandBottom(int h) { return h / 2; }
// Integer division spreads the leftover pixels over the bars. At w = 160 each bar is 10 px, and
// bar i covers barLeft(i) to barLeft(i+1) - 1.
int barLeft(int w, int i) { return i * w / FrameCode::kBars; }
}  // namespace

int FrameCode::check(int number)
{
    // The three nibbles XORed with 5 give the check. Number 1 gives 4, and number 0 gives 5, so an
    // all-black band (code 0) fails the check.
    return (number ^ (number >> 4) ^ (number >> 8) ^ 0x5) & 0xF;
}

void FrameCode::draw(QImage& image, int number)
{
    const int w = image.width();
    const int h = image.height();
    // Numbers are taken modulo 4096: 4096 is drawn as 0 and 4097 as 1.
    const int code = ((number & kMaxFrame) << 4) | check(number & kMaxFrame);
    QPainter p(&image);
    p.fillRect(image.rect(), background());
    for (int i = 0; i < kBars; ++i) {
        const bool one = (code >> (kBars - 1 - i)) & 1;
        // QRect from two points includes both corners, hence the -1 on the right and bottom.
        p.fillRect(QRect(QPoint(barLeft(w, i), bandTop(h)), QPoint(barLeft(w, i + 1) - 1, bandBottom(h) - 1)),
                   one ? Qt::white : Qt::black);
    }
}

QImage FrameCode::picture(int width, int height, int number)
{
    QImage image(width, height, QImage::Format_RGB32);
    draw(image, number);
    return image;
}

int FrameCode::read(const QImage& image)
{
    // Below 32 x 16 the bars are too thin or low to sample.
    if (image.width() < kBars * 2 || image.height() < 16) return -1;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    // Only the middle half of the band's height is averaged, away from edges blurred by coding or
    // scaling. At h = 120 the band is rows 15..59 and rows 26..48 are sampled.
    const int y0 = bandTop(h) + (bandBottom(h) - bandTop(h)) / 4;
    const int y1 = bandBottom(h) - (bandBottom(h) - bandTop(h)) / 4;
    int code = 0;
    for (int i = 0; i < kBars; ++i) {
        const int left = barLeft(w, i), right = barLeft(w, i + 1);
        const int x0 = left + (right - left) / 4, x1 = right - (right - left) / 4;
        long sum = 0, n = 0;
        for (int y = y0; y < y1; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            // std::max keeps at least one column when a bar is too narrow to lose its quarters.
            for (int x = x0; x < std::max(x1, x0 + 1); ++x, ++n) sum += qGray(line[x]);
        }
        const long grey = n ? sum / n : 0;
        // Each averaged bar must be at most 80 or at least 176.
        if (grey > 80 && grey < 176) return -1;  // neither black nor white: no bar code here
        code = (code << 1) | (grey >= 128 ? 1 : 0);
    }
    const int number = code >> 4;
    return (code & 0xF) == check(number) ? number : -1;
}

bool FrameCode::hasBackground(const QImage& image, int tolerance)
{
    if (image.isNull()) return false;
    // One pixel at the centre, three quarters down, lies below the band, which ends at half
    // height.
    const QColor c = image.pixelColor(image.width() / 2, image.height() * 3 / 4);
    const QColor b = background();
    return std::abs(c.red() - b.red()) <= tolerance && std::abs(c.green() - b.green()) <= tolerance
           && std::abs(c.blue() - b.blue()) <= tolerance;
}

}  // namespace zm::mediagen
