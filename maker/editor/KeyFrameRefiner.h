#pragma once
// Key-frame refinement: which key frames of an object add nothing because they lie, within a
// tolerance in pixels, on the straight line between two key frames that stay. Plain values in,
// positions out, so a table tests it.

#include <cstdint>
#include <vector>

namespace zm::maker {

struct KeyBox {
    std::int32_t frame = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, offset = 0;
    bool isEndFrame = false;
};

class KeyFrameRefiner {
public:
    // Whether every key frame strictly between 1-based positions i and j lies within the
    // tolerance of the linear interpolation between i and j (and is no end frame).
    static bool KeyFramesCollinear(const std::vector<KeyBox>& keys, int i, int j, int tolerance, bool checkOffset);
    // The 0-based positions of the key frames refinement removes, ascending. The first and last
    // key frame always stay, and no run starts at an end frame, so an object that vanishes after
    // an end frame reappears where it did.
    static std::vector<int> redundant(const std::vector<KeyBox>& keys, int tolerance, bool checkOffset);
};

}  // namespace zm::maker
