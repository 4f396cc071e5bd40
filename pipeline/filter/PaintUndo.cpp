/*
 * Saved bytes sit end to end in one buffer that grows by at least doubling, and each Run maps one
 * stretch of that buffer back to its offset in the frame; clear keeps the buffer so the next frame
 * can reuse it.
 */
#include "pipeline/filter/PaintUndo.h"

#include <algorithm>
#include <cstring>

namespace zm::pipeline {

void PaintUndo::clear()
{
    runs_.clear();
    used_ = 0;
}

std::uint8_t* PaintUndo::reserve(std::size_t offset, std::size_t length)
{
    if (used_ + length > capacity_) {
        // From capacity 100 with 90 bytes used, reserving 30 grows the buffer to max(120, 200) =
        // 200.
        const std::size_t grown = std::max(used_ + length, 2 * capacity_);
        auto bigger = std::make_unique_for_overwrite<std::uint8_t[]>(grown);
        if (used_) std::memcpy(bigger.get(), bytes_.get(), used_);
        bytes_ = std::move(bigger);
        capacity_ = grown;
    }
    runs_.push_back({offset, length, used_});
    std::uint8_t* at = bytes_.get() + used_;
    used_ += length;
    return at;
}

void PaintUndo::restore(std::uint8_t* frame, std::size_t size) const
{
    for (auto run = runs_.rbegin(); run != runs_.rend(); ++run) {
        // A run that starts past the frame is skipped and one that runs past its end is cut:
        // offset 90, length 20, size 100 copies 10 bytes.
        if (run->offset >= size) continue;
        std::memcpy(frame + run->offset, bytes_.get() + run->at, std::min(run->length, size - run->offset));
    }
}

}  // namespace zm::pipeline
