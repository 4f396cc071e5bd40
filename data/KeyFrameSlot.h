#pragma once
// One entry of an object's key frames as the document stores it: the values of a key frame and
// the key it was added under, 24 bytes. Automation objects for key frames are made only when a
// client asks for one (KeyFrameList).

#include <cstdint>

namespace zmdata {

struct KeyFrameSlot {
    enum Flag : std::uint8_t {
        Foreign = 1,   // an item put in through the collection itself: held apart, as given
        Keyed = 2,     // `key` is the frame number whose key ("00005") the item is under
        TextKey = 4,   // the item is under a key that is no frame number's (held apart)
        Viewed = 8,    // a client holds a key-frame object of this entry
    };

    std::int32_t frame = 0;
    std::int32_t position = 0;  // of a foreign entry: where it is held apart
    std::int32_t key = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t offset = 0;
    bool isEndFrame = false;
    std::uint8_t flags = 0;

    // A new key frame's values: Position and Offset 0.
    static KeyFrameSlot of(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame)
    {
        KeyFrameSlot s;
        s.frame = frame;
        s.x1 = x1;
        s.y1 = y1;
        s.x2 = x2;
        s.y2 = y2;
        s.isEndFrame = isEndFrame;
        return s;
    }

    bool has(Flag f) const { return (flags & f) != 0; }
    bool numericKey() const { return (flags & (Keyed | TextKey)) == Keyed; }
};

static_assert(sizeof(KeyFrameSlot) == 24);

}  // namespace zmdata
