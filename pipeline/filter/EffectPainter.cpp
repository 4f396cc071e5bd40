#include "pipeline/filter/EffectPainter.h"

#include <algorithm>
#include <cstring>

namespace zm::pipeline {

namespace {

// The byte-wise effects run over 32 bytes at a time (AVX2 where the processor has it):
// painting runs for every frame on the streaming thread.
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));

template <class VectorOp, class ByteOp>
inline void eachByte(std::uint8_t* p, std::size_t n, VectorOp vectorOp, ByteOp byteOp)
{
    std::size_t i = 0;
    for (; i + sizeof(Bytes32) <= n; i += sizeof(Bytes32)) {
        Bytes32 v;
        std::memcpy(&v, p + i, sizeof v);
        vectorOp(v);
        std::memcpy(p + i, &v, sizeof v);
    }
    for (; i < n; ++i) p[i] = byteOp(p[i]);
}

// c + floor(c / 4), at most 255: a wrapped sum is smaller than c.
__attribute__((target_clones("avx2", "default"))) void highlight(std::uint8_t* p, std::size_t n)
{
    eachByte(
        p, n,
        [](Bytes32& v) {
            const Bytes32 sum = v + (v >> 2);
            v = sum | reinterpret_cast<Bytes32>(sum < v);
        },
        [](std::uint8_t c) {
            const auto v = static_cast<std::uint8_t>(c + (c >> 2));
            return v < c ? std::uint8_t(255) : v;
        });
}

__attribute__((target_clones("avx2", "default"))) void darken(std::uint8_t* p, std::size_t n)
{
    eachByte(
        p, n, [](Bytes32& v) { v -= v >> 2; }, [](std::uint8_t c) { return static_cast<std::uint8_t>(c - (c >> 2)); });
}

__attribute__((target_clones("avx2", "default"))) void negate(std::uint8_t* p, std::size_t n)
{
    eachByte(
        p, n, [](Bytes32& v) { v = ~v; }, [](std::uint8_t c) { return static_cast<std::uint8_t>(255 - c); });
}

// Keeps only the colour bytes `keep` marks (blue, green, red) of `count` pixels: three 32-byte
// masks cover 32 whole pixels.
__attribute__((target_clones("avx2", "default"))) void keepChannels(std::uint8_t* p, std::int32_t count, const bool (&keep)[3])
{
    Bytes32 masks[3];
    for (int j = 0; j < 96; ++j) masks[j / 32][j % 32] = keep[j % 3] ? 0xFF : 0;
    const std::size_t bytes = static_cast<std::size_t>(count) * 3;
    std::size_t i = 0;
    for (; i + 96 <= bytes; i += 96) {
        for (int k = 0; k < 3; ++k) {
            Bytes32 v;
            std::memcpy(&v, p + i + 32 * k, sizeof v);
            v &= masks[k];
            std::memcpy(p + i + 32 * k, &v, sizeof v);
        }
    }
    for (; i < bytes; ++i)
        if (!keep[i % 3]) p[i] = 0;
}

// Grey: every byte of a pixel becomes floor((G + R) / 2). Sixteen pixels (48 bytes) at a time,
// gathering each pixel's green and red bytes by shuffles.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

struct GreyMasks {
    Bytes16 green[3], red[3];
    GreyMasks() : green{}, red{}
    {
        // Output vector k draws on the input pair (0, 1) for k = 0 and (1, 2) otherwise.
        for (int k = 0; k < 3; ++k) {
            const int base = k == 0 ? 0 : 16;
            for (int j = 0; j < 16; ++j) {
                const int pixel = (16 * k + j) / 3;
                green[k][j] = static_cast<std::uint8_t>(3 * pixel + 1 - base);
                red[k][j] = static_cast<std::uint8_t>(3 * pixel + 2 - base);
            }
        }
    }
};

__attribute__((target_clones("avx2", "default"))) void grey(std::uint8_t* p, std::int32_t count)
{
    static const GreyMasks masks;
    std::int32_t px = 0;
    for (; px + 16 <= count; px += 16, p += 48) {
        Bytes16 in[3];
        std::memcpy(in, p, sizeof in);
        for (int k = 0; k < 3; ++k) {
            const Bytes16& a = k == 0 ? in[0] : in[1];
            const Bytes16& b = k == 0 ? in[1] : in[2];
            const Bytes16 g = __builtin_shuffle(a, b, masks.green[k]);
            const Bytes16 r = __builtin_shuffle(a, b, masks.red[k]);
            const Bytes16 mean = (g & r) + ((g ^ r) >> 1);  // floor((g + r) / 2) without overflow
            std::memcpy(p + 16 * k, &mean, sizeof mean);
        }
    }
    for (; px < count; ++px, p += 3) p[0] = p[1] = p[2] = static_cast<std::uint8_t>((p[1] + p[2]) / 2);
}

void white(std::uint8_t* p) { p[0] = p[1] = p[2] = 255; }

}  // namespace

void EffectPainter::apply(std::uint8_t* p, std::int32_t count, std::uint8_t effect, bool whole)
{
    if (count <= 0) return;
    const std::size_t bytes = static_cast<std::size_t>(count) * 3;
    switch (effect) {
    case EffectWhiteOutline:
        if (whole) {
            std::fill(p, p + bytes, std::uint8_t(255));
        } else {
            white(p);
            white(p + bytes - 3);
        }
        break;
    case EffectHighlight:
        highlight(p, bytes);
        break;
    case EffectDark:
        darken(p, bytes);
        break;
    case EffectGrey:
        grey(p, count);
        break;
    case EffectNegative:
        negate(p, bytes);
        break;
    case EffectRed:
        keepChannels(p, count, {false, false, true});
        break;
    case EffectGreen:
        keepChannels(p, count, {false, true, false});
        break;
    case EffectBlue:
        keepChannels(p, count, {true, false, false});
        break;
    default:
        break;
    }
}

void EffectPainter::paintSpans(const SpanList& spans, std::uint8_t effect, const FrameBuffer& frame)
{
    const std::size_t pairs = spans.pairCount();
    for (std::size_t k = 0; k < pairs; ++k) {
        const SpanPoint from = spans.points[2 * k];
        const SpanPoint to = spans.points[2 * k + 1];
        if (from.y < 0 || from.y >= frame.height) continue;
        const std::int32_t x1 = std::max<std::int32_t>(from.x, 0);
        const std::int32_t x2 = std::min<std::int32_t>(to.x, frame.width - 1);
        if (x2 < x1) continue;
        const std::size_t offset = static_cast<std::size_t>(from.y) * static_cast<std::size_t>(frame.stride) + 3 * static_cast<std::size_t>(x1);
        const std::int32_t count = x2 - x1 + 1;
        if (offset + 3 * static_cast<std::size_t>(count) > frame.size) continue;  // never outside the buffer
        apply(frame.data + offset, count, effect, k == 0 || k + 1 == pairs);
    }
}

}  // namespace zm::pipeline
