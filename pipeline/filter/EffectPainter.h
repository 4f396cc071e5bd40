#pragma once
// The eight hotspot effects, painted in place into 24-bit BGR or 32-bit BGRx frames (rows
// top-down, as GStreamer lays them out; the pad byte of a 32-bit pixel stays as it is).

#include "pipeline/filter/PaintUndo.h"
#include "pipeline/filter/SpanList.h"

#include <cstddef>
#include <cstdint>

namespace zm::pipeline {

enum EffectType : std::uint8_t {
    EffectNone = 0,
    EffectWhiteOutline = 1,
    EffectHighlight = 2,
    EffectDark = 3,
    EffectGrey = 4,
    EffectNegative = 5,
    EffectRed = 6,
    EffectGreen = 7,
    EffectBlue = 8,
};

struct FrameBuffer {
    std::uint8_t* data = nullptr;
    std::size_t size = 0;     // bytes that may be written
    std::int32_t stride = 0;  // bytes per row
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t pixelBytes = 3;  // 3 (BGR) or 4 (BGRx)
};

class EffectPainter {
public:
    // Bytes per row of a 24-bit frame: three per pixel, padded to a multiple of four.
    static std::int32_t rowBytes(std::int32_t width) { return (3 * width + 3) & ~3; }

    // Applies the effect to `count` pixels of `pixelBytes` bytes (BGR or BGRx). `whole` says the
    // run is the first or last of its shape; otherwise the white outline touches only its two end
    // pixels. `save`, when given, receives the run's bytes as they were (pixelBytes x count).
    static void apply(std::uint8_t* pixels, std::int32_t count, std::uint8_t effect, bool whole, std::uint8_t* save = nullptr,
                      std::int32_t pixelBytes = 3);

    // Paints the span pairs of one shape, clipped to the frame; `undo`, when given, keeps every
    // byte painted over.
    static void paintSpans(const SpanList& spans, std::uint8_t effect, const FrameBuffer& frame, PaintUndo* undo = nullptr);
};

}  // namespace zm::pipeline
