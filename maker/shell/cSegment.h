#pragma once
// One run of an object's key frames that ends at an end frame or at the object's last key frame.

#include <QString>

#include <cstdint>
#include <vector>

namespace zm::maker {

// An outline of the per-frame model: a key frame of a segment, or an object's hotspot at a frame.
struct FrameOutline {
    QString ObjName;
    std::int32_t frame = 0;  // 0 for an interpolated outline
    std::int16_t x1 = 0;
    std::int16_t y1 = 0;
    std::int16_t x2 = 0;
    std::int16_t y2 = 0;
    std::int16_t Offset = 0;
    std::int16_t Shape = 0;
    bool operator==(const FrameOutline&) const = default;
};

struct cSegment {
    std::int32_t BeginFrame = 0;
    std::int32_t EndFrame = 0;
    std::vector<FrameOutline> KeyFrames;  // in frame order
    QString ObjName;
};

}  // namespace zm::maker
