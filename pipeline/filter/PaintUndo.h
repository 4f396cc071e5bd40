#pragma once
// The bytes a frame's painting overwrote, in the order they were painted, so that the unpainted
// frame can be rebuilt from the painted one without copying whole frames: painting saves only
// what it is about to change.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zm::pipeline {

class PaintUndo {
public:
    void clear();
    // Room for `length` bytes of the frame at `offset`; the caller copies them there before
    // painting over them. Valid until the next reserve or clear.
    std::uint8_t* reserve(std::size_t offset, std::size_t length);
    // Writes the saved bytes back into a copy of the painted frame of `size` bytes, latest first,
    // so overlapping paintings come undone in turn.
    void restore(std::uint8_t* frame, std::size_t size) const;

    bool empty() const { return runs_.empty(); }
    std::size_t savedBytes() const { return used_; }

private:
    struct Run {
        std::size_t offset;  // in the frame
        std::size_t length;
        std::size_t at;  // in bytes_
    };
    std::vector<Run> runs_;
    // Grown without being filled first: every frame writes what it reserves.
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace zm::pipeline
