#include "platform/histolib/Histolib.h"

#include "platform/ui/WindowHandles.h"

namespace zm {

namespace {

bool isRgb32(const QImage& frame)
{
    const QImage::Format f = frame.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// Adds `step` to the bin of every pixel of the rectangle; the rectangle has been checked.
template <int Step>
void accumulate(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    const qsizetype stride = frame.bytesPerLine();
    const uchar* row = frame.constBits() + stride * rect.top;
    const int width = rect.right - rect.left + 1;
    std::int32_t* b = bins.data();
    for (int y = rect.top; y <= rect.bottom; ++y, row += stride) {
        const QRgb* p = reinterpret_cast<const QRgb*>(row) + rect.left;
        for (int i = 0; i < width; ++i) b[histBinOf(p[i])] += Step;
    }
}

template <int Step>
std::int16_t apply(const QImage& frame, const HistRect& rect, HistBins& bins, bool clear)
{
    if (frame.isNull()) return HistNoImage;
    if (!histRectInside(rect, frame.width(), frame.height())) return HistOutOfRange;
    if (clear) bins.fill(0);
    if (isRgb32(frame))
        accumulate<Step>(frame, rect, bins);
    else
        accumulate<Step>(frame.convertToFormat(QImage::Format_RGB32), rect, bins);
    return HistOk;
}

}  // namespace

QImage histFrameOf(int source)
{
    QImage frame = WindowHandles::frameOf(source);
    if (!frame.isNull() && !isRgb32(frame)) frame.convertTo(QImage::Format_RGB32);
    return frame;
}

bool histRectInside(const HistRect& rect, int width, int height)
{
    return rect.left >= 0 && rect.top >= 0 && rect.left <= rect.right && rect.top <= rect.bottom
        && rect.right < width && rect.bottom < height;
}

std::int16_t GetHistogram(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    return apply<1>(frame, rect, bins, true);
}

std::int16_t IncHistogram(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    return apply<1>(frame, rect, bins, false);
}

std::int16_t DecHistogram(const QImage& frame, const HistRect& rect, HistBins& bins)
{
    return apply<-1>(frame, rect, bins, false);
}

std::int16_t GetHistogram(int source, const HistRect& rect, HistBins& bins)
{
    return GetHistogram(histFrameOf(source), rect, bins);
}

std::int16_t IncHistogram(int source, const HistRect& rect, HistBins& bins)
{
    return IncHistogram(histFrameOf(source), rect, bins);
}

std::int16_t DecHistogram(int source, const HistRect& rect, HistBins& bins)
{
    return DecHistogram(histFrameOf(source), rect, bins);
}

}  // namespace zm
