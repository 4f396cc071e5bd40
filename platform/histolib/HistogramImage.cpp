#include "platform/histolib/HistogramImage.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zm {

namespace {

// The bins of `count` 32-bit pixels.
void binRow(const QRgb* pixels, int count, std::uint8_t* out)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i red = _mm_set1_epi32(0xE0);
    const __m128i green = _mm_set1_epi32(0x1C);
    const __m128i blue = _mm_set1_epi32(0x03);
    auto four = [&](int at) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at));
        return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), red), _mm_and_si128(_mm_srli_epi32(p, 11), green)),
                            _mm_and_si128(_mm_srli_epi32(p, 6), blue));
    };
    for (; i + 16 <= count; i += 16) {
        const __m128i lo = _mm_packs_epi32(four(i), four(i + 4));
        const __m128i hi = _mm_packs_epi32(four(i + 8), four(i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) out[i] = static_cast<std::uint8_t>(histBinOf(pixels[i]));
}

}  // namespace

HistogramImage::HistogramImage(const QImage& frame, const HistRect& area)
{
    if (frame.isNull()) return;
    const HistRect cut{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, frame.width() - 1),
                       std::min(area.bottom, frame.height() - 1)};
    if (!histRectInside(cut, frame.width(), frame.height())) return;
    const QImage rgb = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
            || frame.format() == QImage::Format_ARGB32_Premultiplied
        ? frame
        : frame.convertToFormat(QImage::Format_RGB32);
    area_ = cut;
    stride_ = cut.right - cut.left + 1;
    bins_.resize(std::size_t(stride_) * (cut.bottom - cut.top + 1));
    const qsizetype bytesPerLine = rgb.bytesPerLine();
    const uchar* line = rgb.constBits() + bytesPerLine * cut.top;
    std::uint8_t* out = bins_.data();
    for (int y = cut.top; y <= cut.bottom; ++y, line += bytesPerLine, out += stride_)
        binRow(reinterpret_cast<const QRgb*>(line) + cut.left, stride_, out);
}

template <int Step>
std::int16_t HistogramImage::count(const HistRect& rect, HistBins& bins, bool clear) const
{
    if (isNull()) return HistNoImage;
    if (!histRectWithin(rect, area_)) return HistOutOfRange;
    if (clear) bins.fill(0);
    const int width = rect.right - rect.left + 1;
    const std::uint8_t* row = bins_.data() + std::size_t(rect.top - area_.top) * stride_ + (rect.left - area_.left);
    // Counts wrap like the 32-bit values they are, whatever bins a caller hands in.
    auto* b = reinterpret_cast<std::uint32_t*>(bins.data());
    for (int y = rect.top; y <= rect.bottom; ++y, row += stride_)
        for (int i = 0; i < width; ++i) b[row[i]] += static_cast<std::uint32_t>(Step);
    return HistOk;
}

std::int16_t HistogramImage::get(const HistRect& rect, HistBins& bins) const { return count<1>(rect, bins, true); }
std::int16_t HistogramImage::inc(const HistRect& rect, HistBins& bins) const { return count<1>(rect, bins, false); }
std::int16_t HistogramImage::dec(const HistRect& rect, HistBins& bins) const { return count<-1>(rect, bins, false); }

}  // namespace zm
