/*
 * Fills a table of 8-bit colour bins, one per pixel of a frame area, then counts histograms of
 * rectangles inside that area by table lookup. assign clamps the area, reads the frame as 32-bit
 * pixels and bins each row through binRow. binRow uses an AVX2 or SSE2 path where available and
 * finishes with a scalar tail. get, inc and dec all go through count.
 */
#include "platform/histolib/HistogramImage.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZM_HISTOLIB_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zm {

namespace {

#if defined(ZM_HISTOLIB_AVX2)
// 32 pixels at a time: mask each pixel's bytes to the bits its bin keeps, weigh them into 64 x the
// bin (B' + 8 G' + 64 R' fits 16 bits), and pack the bins down to bytes. Returns the pixels done.
__attribute__((target("avx2"))) inline __m256i eightBins(const QRgb* pixels)
{
    // Worked pixel 0xFFFF8040 (red FF, green 80, blue 40): masking leaves blue 40, green 80, red
    // E0. The sum is 64 + 8*128 + 64*224 = 15424, and shifting by 6 gives 241 (0xF1), made of
    // red's top three bits, green's top three and blue's top two.
    const __m256i keep = _mm256_set1_epi32(0x00E0E0C0);     // blue 0xC0, green 0xE0, red 0xE0
    const __m256i weights = _mm256_set1_epi32(0x00400801);  // blue 1, green 8, red 64
    const __m256i ones = _mm256_set1_epi32(0x00010001);
    const __m256i p = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels)), keep);
    return _mm256_srli_epi32(_mm256_madd_epi16(_mm256_maddubs_epi16(p, weights), ones), 6);
}

__attribute__((target("avx2"))) int binRowAvx2(const QRgb* pixels, int count, std::uint8_t* out)
{
    // After both packs, the dwords hold the four eightBins results as a0-3, b0-3, c0-3, d0-3,
    // a4-7, b4-7, c4-7, d4-7; this order restores a0-3, a4-7, b0-3 and so on.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i ab = _mm256_packs_epi32(eightBins(pixels + i), eightBins(pixels + i + 8));
        const __m256i cd = _mm256_packs_epi32(eightBins(pixels + i + 16), eightBins(pixels + i + 24));
        // Packing works within each 128-bit half: put the four groups of four back in order.
        const __m256i bins = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(ab, cd), order);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bins);
    }
    return i;
}
#endif

// The bins of `count` 32-bit pixels.
void binRow(const QRgb* pixels, int count, std::uint8_t* out)
{
    int i = 0;
#if defined(ZM_HISTOLIB_AVX2)
    // The path is chosen at run time. Without AVX2 support, i stays 0 and the following loops do
    // the whole row.
    if (__builtin_cpu_supports("avx2")) i = binRowAvx2(pixels, count, out);
#endif
#if defined(__SSE2__)
    const __m128i red = _mm_set1_epi32(0xE0);
    const __m128i green = _mm_set1_epi32(0x1C);
    const __m128i blue = _mm_set1_epi32(0x03);
    auto four = [&](int at) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + at));
        // This gives the same layout by shifts: red bits 23-21 move to 7-5, green bits 15-13 to
        // 4-2, and blue bits 7-6 to 1-0.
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

HistogramImage::HistogramImage(const QImage& frame, const HistRect& area) { assign(frame, area); }

void HistogramImage::assign(const QImage& frame, const HistRect& area)
{
    // Resetting first means every early return leaves a null image with no area.
    valid_ = false;
    area_ = HistRect{};
    stride_ = 0;
    if (frame.isNull()) return;
    // Each side is clamped: area (-10, -10, 400, 300) on a 320x240 frame becomes (0, 0, 319, 239).
    const HistRect cut{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, frame.width() - 1),
                       std::min(area.bottom, frame.height() - 1)};
    if (!histRectInside(cut, frame.width(), frame.height())) return;
    // The three 32-bit layouts are read as they are, so premultiplied pixels are binned by their
    // stored bits; any other format is converted to RGB32.
    const QImage rgb = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
            || frame.format() == QImage::Format_ARGB32_Premultiplied
        ? frame
        : frame.convertToFormat(QImage::Format_RGB32);
    area_ = cut;
    stride_ = cut.right - cut.left + 1;
    // Every bin is written below: only growth needs clearing.
    bins_.resize(std::size_t(stride_) * (cut.bottom - cut.top + 1));
    valid_ = true;
    const qsizetype bytesPerLine = rgb.bytesPerLine();
    const uchar* line = rgb.constBits() + bytesPerLine * cut.top;
    std::uint8_t* out = bins_.data();
    for (int y = cut.top; y <= cut.bottom; ++y, line += bytesPerLine, out += stride_)
        binRow(reinterpret_cast<const QRgb*>(line) + cut.left, stride_, out);
}

const std::uint8_t* HistogramImage::binsOf(const HistRect& rect) const
{
    if (isNull() || !histRectWithin(rect, area_)) return nullptr;
    // With area left 10, top 20 and stride 100, a rectangle at (15, 22) starts at offset 2*100 + 5
    // = 205.
    return bins_.data() + std::size_t(rect.top - area_.top) * stride_ + (rect.left - area_.left);
}

template <int Step>
std::int16_t HistogramImage::count(const HistRect& rect, HistBins& bins, bool clear) const
{
    if (isNull()) return HistNoImage;
    const std::uint8_t* row = binsOf(rect);
    // Both failures return before clearing, so the caller's bins are left as they were.
    if (!row) return HistOutOfRange;
    if (clear) bins.fill(0);
    const int width = rect.right - rect.left + 1;
    // Counts wrap like the 32-bit values they are, whatever bins a caller hands in.
    auto* b = reinterpret_cast<std::uint32_t*>(bins.data());
    for (int y = rect.top; y <= rect.bottom; ++y, row += stride_)
        for (int i = 0; i < width; ++i) b[row[i]] += static_cast<std::uint32_t>(Step);
    return HistOk;
}

// get clears and then counts. inc and dec add or take off a rectangle's pixels, so a caller can
// update the bins for a moved window without recounting.
std::int16_t HistogramImage::get(const HistRect& rect, HistBins& bins) const { return count<1>(rect, bins, true); }
std::int16_t HistogramImage::inc(const HistRect& rect, HistBins& bins) const { return count<1>(rect, bins, false); }
std::int16_t HistogramImage::dec(const HistRect& rect, HistBins& bins) const { return count<-1>(rect, bins, false); }

}  // namespace zm
