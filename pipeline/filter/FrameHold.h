#pragma once
// A frame that stays readable after it went on down the pipeline: the effects filter keeps the
// last frame this way instead of copying every frame, and rebuilds the unpainted frame only
// when a caller asks for it.

#include <cstddef>
#include <cstdint>

namespace zm::pipeline {

class FrameHold {
public:
    virtual ~FrameHold() = default;
    virtual std::size_t size() const = 0;
    // Copies the first `count` bytes (at most size()) of the frame as it went on.
    virtual void copyTo(std::uint8_t* out, std::size_t count) const = 0;
};

}  // namespace zm::pipeline
