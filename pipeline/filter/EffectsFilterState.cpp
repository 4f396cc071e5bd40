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

// Rows of 32-bit BGRx pixels as 24-bit BGR rows of EffectPainter::rowBytes(width) bytes (the
// pad bytes at their ends zero), as many whole rows as `count` bytes hold.
void bgrRows(const std::uint8_t* in, const FrameBuffer& layout, std::uint8_t* out, std::size_t count)
{
    const auto outStride = static_cast<std::size_t>(EffectPainter::rowBytes(layout.width));
    const auto width = static_cast<std::size_t>(layout.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(layout.height) && (y + 1) * outStride <= count; ++y) {
        const std::uint8_t* from = in + y * static_cast<std::size_t>(layout.stride);
        std::uint8_t* to = out + y * outStride;
        for (std::size_t x = 0; x < width; ++x) std::memcpy(to + 3 * x, from + 4 * x, 3);
        std::memset(to + 3 * width, 0, outStride - 3 * width);
    }
}

// The other way: 24-bit rows back into the 32-bit frame; its pad bytes stay.
void bgrxRows(const std::uint8_t* in, const FrameBuffer& frame)
{
    const auto inStride = static_cast<std::size_t>(EffectPainter::rowBytes(frame.width));
    for (std::size_t y = 0; y < static_cast<std::size_t>(frame.height); ++y) {
        const std::uint8_t* from = in + y * inStride;
        std::uint8_t* to = frame.data + y * static_cast<std::size_t>(frame.stride);
        for (std::size_t x = 0; x < static_cast<std::size_t>(frame.width); ++x) std::memcpy(to + 4 * x, from + 3 * x, 3);
    }
}

// The bytes of the frame as 24-bit BGR rows.
std::size_t bgrSize(const FrameBuffer& frame)
{
    if (frame.pixelBytes != 4) return frame.size;
    return static_cast<std::size_t>(EffectPainter::rowBytes(frame.width)) * static_cast<std::size_t>(frame.height);
}

}  // namespace

void EffectsFilterState::processFrame(const FrameBuffer& frame, const FrameClock::Sources& sources, std::shared_ptr<const FrameHold> hold)
{
    // A copied frame is already unpainted: painting need not save what it overwrites.
    const bool held = bool(hold);
    if (!held) hold = std::make_shared<CopiedFrame>(frame);
    pending_.clear();
    std::unique_lock pass(passMutex_);
    lastTime_ = FrameClock::timeOf(sources);
    lastChanged_ = false;
    if (lastTime_) {
        const std::int32_t index = FrameClock::indexOf(*lastTime_, timeUnit.load());
        std::unique_lock lock(callbackMutex_);
        if (callback_) {
            // The callback may change any byte of the frame. It may call back into the filter:
            // not under the pass lock.
            lastChanged_ = true;
            pass.unlock();
            if (held) std::memcpy(pending_.reserve(0, frame.size), frame.data, frame.size);
            callBack(frame, index);
        } else {
            lock.unlock();
            // A pass that failed may have painted part of the frame.
            bool painted = false;
            lastChanged_ = engine.paintFrame(frame, index, held ? &pending_ : nullptr, &painted) != 0 || painted;
        }
    }
    if (pass.owns_lock()) pass.unlock();
    std::lock_guard lock(keptMutex_);
    if (keptSize_ == 0) keptSize_ = bgrSize(frame);  // the first frame fixes the size for good
    kept_.swap(hold);
    keptLayout_ = {nullptr, frame.size, frame.stride, frame.width, frame.height, frame.pixelBytes};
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
    if (keptLayout_.pixelBytes == 4) {
        std::vector<std::uint8_t> frame(kept_->size());
        kept_->copyTo(frame.data(), frame.size());
        keptUndo_.restore(frame.data(), frame.size());
        bgrRows(frame.data(), keptLayout_, out, keptSize_);
        return;
    }
    const std::size_t count = std::min(keptSize_, kept_->size());
    kept_->copyTo(out, count);
    keptUndo_.restore(out, count);
}

// Under the callback lock. The callback sees 24-bit rows whatever the frame's pixels.
void EffectsFilterState::callBack(const FrameBuffer& frame, std::int32_t timeIndex)
{
    if (frame.pixelBytes != 4) {
        callback_(callbackContext_, frame.data, frame.stride, frame.width, frame.height, timeIndex);
        return;
    }
    callbackRows_.resize(bgrSize(frame));
    bgrRows(frame.data, frame, callbackRows_.data(), callbackRows_.size());
    callback_(callbackContext_, callbackRows_.data(), EffectPainter::rowBytes(frame.width), frame.width, frame.height, timeIndex);
    bgrxRows(callbackRows_.data(), frame);
}

void EffectsFilterState::placeAtLastFrame()
{
    std::lock_guard pass(passMutex_);
    if (lastTime_) engine.placeShapes(FrameClock::indexOf(*lastTime_, timeUnit.load()));
}

bool EffectsFilterState::frameCurrent()
{
    std::lock_guard pass(passMutex_);
    return lastTime_ && !lastChanged_ && engine.outlinesCurrent() && !engine.wouldPaint();
}

void EffectsFilterState::setCallback(ZmFrameCallback callback, void* context)
{
    std::lock_guard lock(callbackMutex_);
    callback_ = callback;
    callbackContext_ = context;
}

}  // namespace zm::pipeline
