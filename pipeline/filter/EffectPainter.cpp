#include "pipeline/filter/EffectPainter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zm::pipeline {

namespace {

// The effect loops run for every painted row on the streaming thread. Each is compiled twice,
// for AVX2 and for the baseline, and one table of them is chosen once at run time: no resolver
// runs before main (sanitizer run-times start there), and any compiler with GCC's vector
// extensions builds it.
#define ZM_KERNEL_INLINE inline __attribute__((always_inline))

using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
// A 32-bit pixel (BGRx) as a little-endian word: blue in its low byte, then green, red and the pad.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "BGRx pixels are read as little-endian words");
using Words32 = std::uint32_t __attribute__((vector_size(32)));
constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;

// The byte-wise effects: every byte of the run changes alone, 32 at a time.
struct Highlight {
    // c + floor(c / 4), at most 255: a wrapped sum is smaller than c.
    static ZM_KERNEL_INLINE void vector(Bytes32& v)
    {
        const Bytes32 sum = v + (v >> 2);
        v = sum | (Bytes32)(sum < v);
    }
    static ZM_KERNEL_INLINE std::uint8_t byte(std::uint8_t c)
    {
        const auto v = static_cast<std::uint8_t>(c + (c >> 2));
        return v < c ? std::uint8_t(255) : v;
    }
};

struct Darken {
    static ZM_KERNEL_INLINE void vector(Bytes32& v) { v -= v >> 2; }
    static ZM_KERNEL_INLINE std::uint8_t byte(std::uint8_t c) { return static_cast<std::uint8_t>(c - (c >> 2)); }
};

struct Negate {
    static ZM_KERNEL_INLINE void vector(Bytes32& v) { v = ~v; }
    static ZM_KERNEL_INLINE std::uint8_t byte(std::uint8_t c) { return static_cast<std::uint8_t>(255 - c); }
};

// Over 32-bit pixels (Px 4) the pad byte of each pixel stays.
template <class Op, int Px>
struct Bytewise {
    template <bool Save>
    static ZM_KERNEL_INLINE void run(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
    {
        const std::size_t n = static_cast<std::size_t>(count) * Px;
        std::size_t i = 0;
        for (; i + sizeof(Bytes32) <= n; i += sizeof(Bytes32)) {
            Bytes32 v;
            std::memcpy(&v, p + i, sizeof v);
            if constexpr (Save) std::memcpy(save + i, &v, sizeof v);
            Bytes32 changed = v;
            Op::vector(changed);
            if constexpr (Px == 4) changed = (Bytes32)(((Words32)changed & kColourBytes) | ((Words32)v & ~kColourBytes));
            std::memcpy(p + i, &changed, sizeof changed);
        }
        for (; i < n; ++i) {
            if constexpr (Save) save[i] = p[i];
            if (Px == 3 || i % 4 != 3) p[i] = Op::byte(p[i]);
        }
    }
};

// Red, green, blue: only the channel `Keep` (0 blue, 1 green, 2 red) of each pixel stays. A
// block of 32 pixels is three 32-byte vectors, each with its own constant mask.
template <int Keep>
constexpr std::array<std::uint8_t, 96> kChannelMask = [] {
    std::array<std::uint8_t, 96> m{};
    for (int i = 0; i < 96; ++i) m[static_cast<std::size_t>(i)] = i % 3 == Keep ? 0xFF : 0;
    return m;
}();

template <int Keep>
struct KeepChannel {
    template <bool Save>
    static ZM_KERNEL_INLINE void run(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
    {
        // Separate vectors, not an array of them: the compiler keeps them in registers.
        Bytes32 mask0, mask1, mask2;
        std::memcpy(&mask0, kChannelMask<Keep>.data(), 32);
        std::memcpy(&mask1, kChannelMask<Keep>.data() + 32, 32);
        std::memcpy(&mask2, kChannelMask<Keep>.data() + 64, 32);
        const std::size_t n = static_cast<std::size_t>(count) * 3;
        std::size_t i = 0;
        for (; i + 96 <= n; i += 96) {
            Bytes32 v0, v1, v2;
            std::memcpy(&v0, p + i, 32);
            std::memcpy(&v1, p + i + 32, 32);
            std::memcpy(&v2, p + i + 64, 32);
            if constexpr (Save) std::memcpy(save + i, p + i, 96);
            v0 &= mask0;
            v1 &= mask1;
            v2 &= mask2;
            std::memcpy(p + i, &v0, 32);
            std::memcpy(p + i + 32, &v1, 32);
            std::memcpy(p + i + 64, &v2, 32);
        }
        for (; i < n; ++i) {
            if constexpr (Save) save[i] = p[i];
            if (i % 3 != Keep) p[i] = 0;
        }
    }
};

// Grey: every byte of a pixel becomes floor((G + R) / 2). Sixteen pixels (48 bytes) at a time:
// output vector k gathers each of its bytes' green and red from the input pair (0, 1) for k = 0
// and (1, 2) otherwise, by constant shuffles.
constexpr int greySource(int k, int j, int channel)
{
    const int pixel = (16 * k + j) / 3;
    return 3 * pixel + channel - (k == 0 ? 0 : 16);
}

template <int K, int Channel, std::size_t... J>
ZM_KERNEL_INLINE void gather(Bytes16& out, const Bytes16& a, const Bytes16& b, std::index_sequence<J...>)
{
    out = __builtin_shufflevector(a, b, greySource(K, static_cast<int>(J), Channel)...);
}

template <int K>
ZM_KERNEL_INLINE void greyVector(std::uint8_t* out, const Bytes16& a, const Bytes16& b)
{
    Bytes16 g, r;
    gather<K, 1>(g, a, b, std::make_index_sequence<16>{});
    gather<K, 2>(r, a, b, std::make_index_sequence<16>{});
    const Bytes16 mean = (g & r) + ((g ^ r) >> 1);  // floor((g + r) / 2) without overflow
    std::memcpy(out + 16 * K, &mean, sizeof mean);
}

struct Grey {
    template <bool Save>
    static ZM_KERNEL_INLINE void run(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
    {
        std::int32_t px = 0;
        for (; px + 16 <= count; px += 16, p += 48) {
            Bytes16 in0, in1, in2;
            std::memcpy(&in0, p, 16);
            std::memcpy(&in1, p + 16, 16);
            std::memcpy(&in2, p + 32, 16);
            if constexpr (Save) {
                std::memcpy(save, p, 48);
                save += 48;
            }
            greyVector<0>(p, in0, in1);
            greyVector<1>(p, in1, in2);
            greyVector<2>(p, in1, in2);
        }
        for (; px < count; ++px, p += 3) {
            if constexpr (Save) {
                std::memcpy(save, p, 3);
                save += 3;
            }
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>((p[1] + p[2]) / 2);
        }
    }
};

// White over the whole run.
struct White {
    template <bool Save>
    static ZM_KERNEL_INLINE void run(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
    {
        const std::size_t n = static_cast<std::size_t>(count) * 3;
        if constexpr (Save) std::memcpy(save, p, n);
        std::memset(p, 255, n);
    }
};

// The same effects on 32-bit pixels (BGRx): bytes 0 to 2 of each pixel change, the pad byte stays.
// Applies Op::word to each pixel as a word, eight at a time (in place: a vector passed by value
// would have an ABI of its own).
template <class Op>
struct EachWord {
    template <bool Save>
    static ZM_KERNEL_INLINE void run(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
    {
        // What is overwritten is saved from the words as they are loaded: one pass over the run.
        const std::size_t n = static_cast<std::size_t>(count) * 4;
        std::size_t i = 0;
        for (; i + sizeof(Words32) <= n; i += sizeof(Words32)) {
            Words32 v;
            std::memcpy(&v, p + i, sizeof v);
            if constexpr (Save) std::memcpy(save + i, &v, sizeof v);
            Op::word(v);
            std::memcpy(p + i, &v, sizeof v);
        }
        for (; i < n; i += 4) {
            std::uint32_t w;
            std::memcpy(&w, p + i, 4);
            if constexpr (Save) std::memcpy(save + i, &w, 4);
            Op::word(w);
            std::memcpy(p + i, &w, 4);
        }
    }
};

template <int Keep>
struct KeepWordChannel {
    template <class W>
    static ZM_KERNEL_INLINE void word(W& w)
    {
        w &= (0xFFu << (8 * Keep)) | ~kColourBytes;
    }
};

struct GreyWord {
    template <class W>
    static ZM_KERNEL_INLINE void word(W& w)
    {
        const W mean = (((w >> 8) & 0xFFu) + ((w >> 16) & 0xFFu)) >> 1;
        w = (w & ~kColourBytes) | mean | (mean << 8) | (mean << 16);
    }
};

struct WhiteWord {
    template <class W>
    static ZM_KERNEL_INLINE void word(W& w)
    {
        w |= kColourBytes;
    }
};

using Kernel = void (*)(std::uint8_t* p, std::int32_t count, std::uint8_t* save);

// One kernel per effect value, without and with saving what it overwrites, for 24-bit pixels
// (index 0) and 32-bit ones (index 1).
struct KernelTable {
    Kernel plain[2][EffectBlue + 1];
    Kernel saving[2][EffectBlue + 1];
};

template <class Effect, bool Save>
void baseline(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
{
    Effect::template run<Save>(p, count, save);
}

#if defined(__x86_64__) || defined(__i386__)
template <class Effect, bool Save>
__attribute__((target("avx2"))) void avx2(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
{
    Effect::template run<Save>(p, count, save);
}
#endif

template <template <class, bool> class Build, bool Save>
constexpr void fillRows(Kernel (&rows)[2][EffectBlue + 1])
{
    rows[0][0] = rows[1][0] = nullptr;
    rows[0][EffectWhiteOutline] = Build<White, Save>::kernel;
    rows[0][EffectHighlight] = Build<Bytewise<Highlight, 3>, Save>::kernel;
    rows[0][EffectDark] = Build<Bytewise<Darken, 3>, Save>::kernel;
    rows[0][EffectGrey] = Build<Grey, Save>::kernel;
    rows[0][EffectNegative] = Build<Bytewise<Negate, 3>, Save>::kernel;
    rows[0][EffectRed] = Build<KeepChannel<2>, Save>::kernel;
    rows[0][EffectGreen] = Build<KeepChannel<1>, Save>::kernel;
    rows[0][EffectBlue] = Build<KeepChannel<0>, Save>::kernel;
    rows[1][EffectWhiteOutline] = Build<EachWord<WhiteWord>, Save>::kernel;
    rows[1][EffectHighlight] = Build<Bytewise<Highlight, 4>, Save>::kernel;
    rows[1][EffectDark] = Build<Bytewise<Darken, 4>, Save>::kernel;
    rows[1][EffectGrey] = Build<EachWord<GreyWord>, Save>::kernel;
    rows[1][EffectNegative] = Build<Bytewise<Negate, 4>, Save>::kernel;
    rows[1][EffectRed] = Build<EachWord<KeepWordChannel<2>>, Save>::kernel;
    rows[1][EffectGreen] = Build<EachWord<KeepWordChannel<1>>, Save>::kernel;
    rows[1][EffectBlue] = Build<EachWord<KeepWordChannel<0>>, Save>::kernel;
}

template <template <class, bool> class Build>
constexpr KernelTable makeTable()
{
    KernelTable table{};
    fillRows<Build, false>(table.plain);
    fillRows<Build, true>(table.saving);
    return table;
}

template <class Effect, bool Save>
struct Baseline {
    static constexpr Kernel kernel = &baseline<Effect, Save>;
};

#if defined(__x86_64__) || defined(__i386__)
template <class Effect, bool Save>
struct Avx2 {
    static constexpr Kernel kernel = &avx2<Effect, Save>;
};

// Grey with AVX2, 32 pixels (96 bytes) at a time as two 48-byte groups, one in each 128-bit lane:
// m = floor((byte + next byte) / 2) holds each pixel's mean of green and red at its green byte,
// and in-lane byte shuffles spread it over the pixel's three bytes.
constexpr std::array<std::uint8_t, 32> greySpread(int k, bool fromNext)
{
    std::array<std::uint8_t, 32> m{};
    for (int lane = 0; lane < 2; ++lane) {
        for (int j = 0; j < 16; ++j) {
            const int source = 3 * ((16 * k + j) / 3) + 1 - 16 * (k == 0 ? 0 : 1);  // in m_k, or m_(k+1) past 15
            const bool next = source >= 16;
            m[static_cast<std::size_t>(16 * lane + j)] = next == fromNext ? static_cast<std::uint8_t>(source & 15) : 0x80;
        }
    }
    return m;
}

#define ZM_AVX2_INLINE inline __attribute__((target("avx2"), always_inline))

// Bytes `at` to `at` + 15 of the two 48-byte groups at p, one in each lane.
ZM_AVX2_INLINE __m256i loadLanes(const std::uint8_t* p, int at)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at))),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48 + at)), 1);
}

ZM_AVX2_INLINE void storeLanes(std::uint8_t* p, int at, __m256i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 48 + at), _mm256_extracti128_si256(v, 1));
}

// floor((x + y) / 2) per byte: the rounded-up mean less the odd bit.
ZM_AVX2_INLINE __m256i floorMean(__m256i x, __m256i y)
{
    return _mm256_sub_epi8(_mm256_avg_epu8(x, y), _mm256_and_si256(_mm256_xor_si256(x, y), _mm256_set1_epi8(1)));
}

ZM_AVX2_INLINE __m256i spreadMask(int i)
{
    static constexpr std::array<std::uint8_t, 32> spread[5] = {greySpread(0, false), greySpread(0, true), greySpread(1, false),
                                                               greySpread(2, false), greySpread(2, true)};
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spread[i].data()));
}

template <bool Save>
__attribute__((target("avx2"))) void greyAvx2(std::uint8_t* p, std::int32_t count, std::uint8_t* save)
{
    const __m256i s0a = spreadMask(0), s0b = spreadMask(1), s1 = spreadMask(2), s2a = spreadMask(3), s2b = spreadMask(4);
    std::int32_t px = 0;
    for (; px + 32 <= count; px += 32, p += 96) {
        const __m256i a = loadLanes(p, 0), b = loadLanes(p, 16), c = loadLanes(p, 32);
        if constexpr (Save) {
            std::memcpy(save, p, 96);
            save += 96;
        }
        const __m256i m0 = floorMean(a, _mm256_alignr_epi8(b, a, 1));
        const __m256i m1 = floorMean(b, _mm256_alignr_epi8(c, b, 1));
        const __m256i m2 = floorMean(c, _mm256_srli_si256(c, 1));
        storeLanes(p, 0, _mm256_or_si256(_mm256_shuffle_epi8(m0, s0a), _mm256_shuffle_epi8(m1, s0b)));
        storeLanes(p, 16, _mm256_shuffle_epi8(m1, s1));
        storeLanes(p, 32, _mm256_or_si256(_mm256_shuffle_epi8(m1, s2a), _mm256_shuffle_epi8(m2, s2b)));
    }
    Grey::run<Save>(p, count - px, save);
}

template <bool Save>
struct Avx2<Grey, Save> {
    static constexpr Kernel kernel = &greyAvx2<Save>;
};
#endif

const KernelTable& kernels()
{
    static const KernelTable table = [] {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) return makeTable<Avx2>();
#endif
        return makeTable<Baseline>();
    }();
    return table;
}

void white(std::uint8_t* p) { p[0] = p[1] = p[2] = 255; }

}  // namespace

void EffectPainter::apply(std::uint8_t* p, std::int32_t count, std::uint8_t effect, bool whole, std::uint8_t* save, std::int32_t pixelBytes)
{
    if (count <= 0 || effect == EffectNone || effect > EffectBlue || (pixelBytes != 3 && pixelBytes != 4)) return;
    if (effect == EffectWhiteOutline && !whole) {
        const std::size_t last = static_cast<std::size_t>(count - 1) * static_cast<std::size_t>(pixelBytes);
        if (save) std::memcpy(save, p, static_cast<std::size_t>(count) * static_cast<std::size_t>(pixelBytes));
        white(p);
        white(p + last);
        return;
    }
    const KernelTable& table = kernels();
    (save ? table.saving : table.plain)[pixelBytes - 3][effect](p, count, save);
}

void EffectPainter::paintSpans(const SpanList& spans, std::uint8_t effect, const FrameBuffer& frame, PaintUndo* undo)
{
    if (effect == EffectNone || effect > EffectBlue || (frame.pixelBytes != 3 && frame.pixelBytes != 4)) return;
    const auto pixel = static_cast<std::size_t>(frame.pixelBytes);
    const std::size_t pairs = spans.pairCount();
    for (std::size_t k = 0; k < pairs; ++k) {
        const SpanPoint from = spans.points[2 * k];
        const SpanPoint to = spans.points[2 * k + 1];
        if (from.y < 0 || from.y >= frame.height) continue;
        const std::int32_t x1 = std::max<std::int32_t>(from.x, 0);
        const std::int32_t x2 = std::min<std::int32_t>(to.x, frame.width - 1);
        if (x2 < x1) continue;
        const std::size_t offset = static_cast<std::size_t>(from.y) * static_cast<std::size_t>(frame.stride) + pixel * static_cast<std::size_t>(x1);
        const std::int32_t count = x2 - x1 + 1;
        const std::size_t bytes = pixel * static_cast<std::size_t>(count);
        if (offset + bytes > frame.size) continue;  // never outside the buffer
        const bool whole = spans.isWhole(k);
        std::uint8_t* p = frame.data + offset;
        if (effect == EffectWhiteOutline && !whole) {
            // Only the end pixels' colour bytes change: only they are saved.
            const std::size_t last = bytes - pixel;
            if (undo) {
                std::memcpy(undo->reserve(offset, 3), p, 3);
                std::memcpy(undo->reserve(offset + last, 3), p + last, 3);
            }
            white(p);
            white(p + last);
            continue;
        }
        apply(p, count, effect, whole, undo ? undo->reserve(offset, bytes) : nullptr, frame.pixelBytes);
    }
}

}  // namespace zm::pipeline
