#include "data/KeyFrameBatch.h"

#include <algorithm>
#include <limits>

namespace zmdata {

namespace {

constexpr qsizetype kMaxKeyFrames = std::numeric_limits<std::int16_t>::max();

}  // namespace

KeyFrameBatch::Result KeyFrameBatch::add(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                                         bool isEndFrame, ComPtr<KeyFrame>& added)
{
    added.reset();
    if (taken_.contains(frame)) return Result::Repeated;
    if (taken_.size() >= kMaxKeyFrames) return Result::Full;
    ComPtr<KeyFrame> k = zm::make<KeyFrame>();
    k->SetFrame(frame);
    k->SetX1(x1);
    k->SetY1(y1);
    k->SetX2(x2);
    k->SetY2(y2);
    k->SetIsEndFrame(isEndFrame);
    taken_.insert(frame);
    frames_.push_back(k);
    added = k;
    return Result::Added;
}

KeyFrameBatch::~KeyFrameBatch()
{
    std::stable_sort(frames_.begin(), frames_.end(), [](const ComPtr<KeyFrame>& a, const ComPtr<KeyFrame>& b) { return a->Frame() < b->Frame(); });
    for (const auto& k : frames_) object_.appendKeyFrame(k);
}

}  // namespace zmdata
