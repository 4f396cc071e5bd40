#pragma once
// One entry of an object's key frames as the document stores it, 20 bytes: the values of a key
// frame. Its key is its frame number unless the list keeps keys apart (KeyFrameList).
// Automation objects for key frames are made only when a client asks for one.

#include <cstdint>

namespace zmdata {

struct KeyFrameSlot {
    enum Flag : std::uint8_t {
        Foreign = 1,       // an item put in through the collection itself, held apart as given
        Viewed = 2,        // a client holds a key-frame object of this entry
        Keyed = 4,         // under a key
        TextKey = 8,       // under a key that is no frame number's ("abc"), held apart
    };

    std::int32_t frame = 0;  // of a foreign entry: where it is held apart
    std::int32_t position = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t offset = 0;
    bool isEndFrame = false;
    std::uint8_t flags = 0;

    // A new key frame's values: Position and Offset 0.
    static KeyFrameSlot of(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, bool isEndFrame)
    {
        KeyFrameSlot s;
        s.assign(frame, x1, y1, x2, y2, isEndFrame);
        return s;
    }
    // The same in place (a slot built elsewhere and copied over costs a stall per key frame).
    void assign(std::int32_t f, std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom, bool isEnd)
    {
        frame = f;
        x1 = left;
        y1 = top;
        x2 = right;
        y2 = bottom;
        isEndFrame = isEnd;
    }

    bool has(Flag f) const { return (flags & f) != 0; }
    bool numericKey() const { return (flags & (Keyed | TextKey)) == Keyed; }
};

static_assert(sizeof(KeyFrameSlot) == 20);

}  // namespace zmdata
