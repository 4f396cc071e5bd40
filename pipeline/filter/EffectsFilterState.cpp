#include "pipeline/filter/EffectsFilterState.h"

#include <algorithm>
#include <cstring>

namespace zm::pipeline {

namespace {

// A whole copy, for frames whose buffer cannot be held.
class CopiedFrame final : public FrameHold {
public:
    explicit CopiedFrame(const FrameBuffer& frame) : bytes_(frame.data, frame.data + frame.size) {}
    std::size_t size() const override { return bytes_.size(); }
    void copyTo(std::uint8_t* out, std::size_t count) const override { std::memcpy(out, bytes_.data(), std::min(count, bytes_.size())); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

void EffectsFilterState::processFrame(const FrameBuffer& frame, const FrameClock::Sources& sources, std::shared_ptr<const FrameHold> hold)
{
    // A copied frame is already unpainted: painting need not save what it overwrites.
    const bool held = bool(hold);
    if (!held) hold = std::make_shared<CopiedFrame>(frame);
    pending_.clear();
    if (const auto index = FrameClock::timeIndex(sources, timeUnit.load())) {
        std::unique_lock lock(callbackMutex_);
        if (callback_) {
            // The callback may change any byte of the frame.
            if (held) std::memcpy(pending_.reserve(0, frame.size), frame.data, frame.size);
            callback_(callbackContext_, frame.data, frame.stride, frame.width, frame.height, *index);
        } else {
            lock.unlock();
            engine.paintFrame(frame, *index, held ? &pending_ : nullptr);
        }
    }
    std::lock_guard lock(keptMutex_);
    if (keptSize_ == 0) keptSize_ = frame.size;  // the first frame fixes the size for good
    kept_.swap(hold);
    std::swap(keptUndo_, pending_);
    // The frame kept before goes when `hold` does, after the lock.
}

std::int32_t EffectsFilterState::keptSize() const
{
    std::lock_guard lock(keptMutex_);
    return static_cast<std::int32_t>(keptSize_);
}

void EffectsFilterState::copyKept(std::uint8_t* out) const
{
    std::lock_guard lock(keptMutex_);
    if (!out || !kept_) return;
    const std::size_t count = std::min(keptSize_, kept_->size());
    kept_->copyTo(out, count);
    keptUndo_.restore(out, count);
}

void EffectsFilterState::setCallback(ZmFrameCallback callback, void* context)
{
    std::lock_guard lock(callbackMutex_);
    callback_ = callback;
    callbackContext_ = context;
}

}  // namespace zm::pipeline
