/*
 * Collects key frames and hands them to the object when the batch is destroyed. add appends frames
 * that arrive in ascending order, and addAnyOrder handles repeats and frames out of order,
 * building the set of taken frames only the first time it is needed. The destructor sorts only
 * when some frame came out of order, then moves the vector into the object.
 */
#include "data/KeyFrameBatch.h"

#include <algorithm>

namespace zmdata {

bool KeyFrameBatch::holds(std::int32_t frame)
{
    // A frame above highest_ cannot be held, so no set is needed to answer; for example, with 1, 5
    // and 9 held, 12 is refused at once.
    if (frames_.empty() || frame > highest_) return false;
    if (taken_.isEmpty())
        for (const auto& k : frames_) taken_.insert(k.frame);
    return taken_.contains(frame);
}

void KeyFrameBatch::expect(qsizetype count)
{
    // The count is clamped to 0..32767, and the vector grows by at least half its size, so
    // repeated calls to expect do not reallocate every time.
    const std::size_t wanted = frames_.size() + static_cast<std::size_t>(std::clamp<qsizetype>(count, 0, kMaxKeyFrames));
    if (wanted > frames_.capacity()) frames_.reserve(std::max(wanted, frames_.size() + frames_.size() / 2));
}

KeyFrameBatch::Result KeyFrameBatch::addAnyOrder(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                         bool isEndFrame)
{
    if (holds(frame)) return Result::Repeated;
    if (size() >= kMaxKeyFrames) return Result::Full;
    // Once the set is built it must learn every new frame, or holds would miss it later.
    if (!taken_.isEmpty()) taken_.insert(frame);
    if (frames_.empty() || frame > highest_)
        highest_ = frame;
    else
        inOrder_ = false;
    frames_.emplace_back().assign(frame, x1, y1, x2, y2, isEndFrame);
    return Result::Added;
}

KeyFrameBatch::~KeyFrameBatch()
{
    if (!inOrder_)
        std::sort(frames_.begin(), frames_.end(), [](const KeyFrameSlot& a, const KeyFrameSlot& b) { return a.frame < b.frame; });
    object_.adoptKeyFrames(std::move(frames_));
}

}  // namespace zmdata
