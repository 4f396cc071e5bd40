#pragma once
// Which outline an object shows at a frame, from its key frames (sorted by frame, at most one
// per frame): the exact key frame (linked), an interpolation between two key frames of one
// segment, the last key frame's shape after it when that is no end frame (potential), or none.

#include "platform/automation/Types.h"

#include <cstdint>
#include <functional>

namespace zm::zeledit {

struct KeyFrameBox {
    std::int32_t frame = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t offset = 0;
    bool isEndFrame = false;
    bool operator==(const KeyFrameBox&) const = default;
};

enum class OutlineKind { None, Linked, Interpolated, Potential };

struct FrameOutline {
    OutlineKind kind = OutlineKind::None;
    KeyFrameBox box;  // frame and box of the key frame, or the interpolated box
};

class FrameOutlines {
public:
    // Reads key frame k (1-based) of the object; a failure ends the walk with that failure.
    using KeyFrameAt = std::function<HRESULT(int k, KeyFrameBox& out)>;

    // Walks back from the last of `count` key frames and stops at the first one at or before
    // `frame`; only the key frames it passes are read.
    static HRESULT outlineAt(int count, const KeyFrameAt& keyFrameAt, std::int32_t frame, FrameOutline& out);

    // The box at `frame`, strictly between a.frame and b.frame: each coordinate and the offset
    // linear in the frame number, rounded half to even. Differences are taken in 32 bits.
    static HRESULT interpolate(const KeyFrameBox& a, const KeyFrameBox& b, std::int32_t frame, KeyFrameBox& out);
};

}  // namespace zm::zeledit
