#include "pipeline/filter/EffectsFilterState.h"

#include <algorithm>
#include <cstring>

namespace zm::pipeline {

void EffectsFilterState::processFrame(const FrameBuffer& frame, const FrameClock::Sources& sources)
{
    {
        std::lock_guard lock(keptMutex_);
        if (kept_.empty()) kept_.resize(frame.size);  // the first frame fixes the size for good
        std::memcpy(kept_.data(), frame.data, std::min(frame.size, kept_.size()));
    }
    const auto index = FrameClock::timeIndex(sources, timeUnit.load());
    if (!index) return;  // delivered unpainted
    std::unique_lock lock(callbackMutex_);
    if (callback_) {
        callback_(callbackContext_, frame.data, frame.stride, frame.width, frame.height, *index);
        return;
    }
    lock.unlock();
    engine.paintFrame(frame, *index);
}

std::int32_t EffectsFilterState::keptSize() const
{
    std::lock_guard lock(keptMutex_);
    return static_cast<std::int32_t>(kept_.size());
}

void EffectsFilterState::copyKept(std::uint8_t* out) const
{
    std::lock_guard lock(keptMutex_);
    if (out && !kept_.empty()) std::memcpy(out, kept_.data(), kept_.size());
}

void EffectsFilterState::setCallback(ZmFrameCallback callback, void* context)
{
    std::lock_guard lock(callbackMutex_);
    callback_ = callback;
    callbackContext_ = context;
}

}  // namespace zm::pipeline
