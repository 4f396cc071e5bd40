#include "data/KeyFrameBatch.h"

#include <algorithm>
#include <limits>

namespace zmdata {

namespace {

constexpr qsizetype kMaxKeyFrames = std::numeric_limits<std::int16_t>::max();

}  // namespace

bool KeyFrameBatch::holds(std::int32_t frame)
{
    if (frames_.empty() || frame > highest_) return false;
    if (taken_.isEmpty())
        for (const auto& k : frames_) taken_.insert(k->Frame());
    return taken_.contains(frame);
}

KeyFrameBatch::Result KeyFrameBatch::add(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                         bool isEndFrame, ComPtr<KeyFrame>& added)
{
    added.reset();
    if (holds(frame)) return Result::Repeated;
    if (static_cast<qsizetype>(frames_.size()) >= kMaxKeyFrames) return Result::Full;
    ComPtr<KeyFrame> k = zm::make<KeyFrame>();
    k->SetFrame(frame);
    k->SetX1(x1);
    k->SetY1(y1);
    k->SetX2(x2);
    k->SetY2(y2);
    k->SetIsEndFrame(isEndFrame);
    if (!taken_.isEmpty()) taken_.insert(frame);
    if (frames_.empty() || frame > highest_)
        highest_ = frame;
    else
        inOrder_ = false;
    frames_.push_back(k);
    added = std::move(k);
    return Result::Added;
}

KeyFrameBatch::~KeyFrameBatch()
{
    if (!inOrder_)
        std::stable_sort(frames_.begin(), frames_.end(),
                         [](const ComPtr<KeyFrame>& a, const ComPtr<KeyFrame>& b) { return a->Frame() < b->Frame(); });
    object_.reserveKeyFrames(static_cast<int>(frames_.size()));
    for (const auto& k : frames_) object_.appendKeyFrame(k);
}

}  // namespace zmdata
