/*
 * Decides what outline an object shows at a frame from its sorted key frames, reading them through
 * a callback, and interpolates boxes between two key frames. All differences go through 64-bit
 * arithmetic and are checked back into 32 or 16 bits, so out-of-range input gives VBE_OVERFLOW
 * instead of wrapped values.
 */
#include "edit/FrameOutlines.h"

#include "edit/HotSpotGeometry.h"

#include <cmath>
#include <limits>

namespace zm::zeledit {

namespace {

// Narrows a 64-bit frame difference; a result outside int32 is reported rather than truncated.
HRESULT to32(std::int64_t v, std::int32_t& out)
{
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return VBE_OVERFLOW;
    out = static_cast<std::int32_t>(v);
    return S_OK;
}

// d x t + a with d and a as single-precision numbers and the sum at extended precision,
// rounded half to even into 16 bits.
HRESULT lerp(std::int16_t a, std::int16_t b, float t, std::int16_t& out)
{
    // Taken in 32 bits so that the difference of two 16-bit values, for example 32767 - (-32768),
    // cannot wrap.
    const std::int32_t d = std::int32_t(b) - std::int32_t(a);
    const long double value = static_cast<long double>(static_cast<float>(d)) * t + static_cast<float>(a);
    // Under the default rounding mode, a=10, b=20, t=0.25 gives 12.5, which nearbyint rounds to
    // 12.
    return geometry::to16(static_cast<std::int64_t>(std::nearbyint(value)), out);
}

}  // namespace

HRESULT FrameOutlines::interpolate(const KeyFrameBox& a, const KeyFrameBox& b, std::int32_t frame, KeyFrameBox& out)
{
    std::int32_t done = 0, span = 0;
    HRESULT r = to32(std::int64_t(frame) - a.frame, done);
    if (succeeded(r)) r = to32(std::int64_t(b.frame) - a.frame, span);
    if (failed(r)) return r;
    // Two key frames on the same frame leave no span to divide by.
    if (span == 0) return VBE_INVALID_CALL;
    // Example: a.frame 100, b.frame 110 and frame 103 give t = 0.3.
    const float t = static_cast<float>(static_cast<double>(done) / static_cast<double>(span));
    // Starts from a default box, so isEndFrame is false on every interpolated result.
    KeyFrameBox n;
    n.frame = frame;
    for (auto field : {&KeyFrameBox::x1, &KeyFrameBox::y1, &KeyFrameBox::x2, &KeyFrameBox::y2, &KeyFrameBox::offset}) {
        r = lerp(a.*field, b.*field, t, n.*field);
        if (failed(r)) return r;
    }
    out = n;
    return S_OK;
}

HRESULT FrameOutlines::outlineAt(int count, const KeyFrameAt& keyFrameAt, std::int32_t frame, FrameOutline& out)
{
    out = FrameOutline{};
    // An object with no key frames shows no outline, and the callback is never called.
    if (count < 1) return S_OK;
    KeyFrameBox last;
    HRESULT r = keyFrameAt(count, last);
    if (failed(r)) return r;
    if (last.frame < frame) {
        // After the last key frame, its box is shown only while it does not close a segment.
        if (!last.isEndFrame) out = {OutlineKind::Potential, last};
        return S_OK;
    }
    KeyFrameBox later = last;  // key frame k + 1 during the walk
    for (int k = count; k >= 1; --k) {
        // Key frame count was already read as last, so it is reused instead of read again.
        KeyFrameBox key = last;
        if (k != count) {
            r = keyFrameAt(k, key);
            if (failed(r)) return r;
        }
        if (key.frame == frame) {
            out = {OutlineKind::Linked, key};
            return S_OK;
        }
        if (key.frame < frame) {
            // An end frame before `frame` means `frame` lies in a gap between segments, so nothing
            // is shown.
            if (key.isEndFrame) return S_OK;
            KeyFrameBox box;
            // Only k < count reaches here, because the last key frame was handled before the loop,
            // so later holds key frame k + 1, whose frame is greater than `frame`.
            r = interpolate(key, later, frame, box);
            if (failed(r)) return r;
            out = {OutlineKind::Interpolated, box};
            return S_OK;
        }
        later = key;
    }
    return S_OK;  // before the first key frame
}

}  // namespace zm::zeledit
