#include "pipeline/filter/EffectPainter.h"

#include <algorithm>

namespace zm::pipeline {

namespace {

// Byte loops written so that the compiler vectorises them: painting runs for every frame.
template <class Op>
__attribute__((optimize("tree-vectorize"))) void eachByte(std::uint8_t* p, std::size_t n, Op op)
{
    for (std::size_t i = 0; i < n; ++i) p[i] = op(p[i]);
}

template <class Op>
void eachPixel(std::uint8_t* p, std::int32_t count, Op op)
{
    for (std::int32_t i = 0; i < count; ++i, p += 3) op(p[0], p[1], p[2]);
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
        eachByte(p, bytes, [](std::uint8_t c) -> std::uint8_t {
            const unsigned v = c + (c >> 2);
            return static_cast<std::uint8_t>(v > 255 ? 255 : v);
        });
        break;
    case EffectDark:
        eachByte(p, bytes, [](std::uint8_t c) -> std::uint8_t { return static_cast<std::uint8_t>(c - (c >> 2)); });
        break;
    case EffectGrey:
        eachPixel(p, count, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) { b = g = r = static_cast<std::uint8_t>((g + r) / 2); });
        break;
    case EffectNegative:
        eachByte(p, bytes, [](std::uint8_t c) -> std::uint8_t { return static_cast<std::uint8_t>(255 - c); });
        break;
    case EffectRed:
        eachPixel(p, count, [](std::uint8_t& b, std::uint8_t& g, std::uint8_t&) { b = g = 0; });
        break;
    case EffectGreen:
        eachPixel(p, count, [](std::uint8_t& b, std::uint8_t&, std::uint8_t& r) { b = r = 0; });
        break;
    case EffectBlue:
        eachPixel(p, count, [](std::uint8_t&, std::uint8_t& g, std::uint8_t& r) { g = r = 0; });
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
