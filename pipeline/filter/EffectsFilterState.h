#pragma once
// What the effects filter's element (streaming thread) and its control object (user-interface
// thread) share: the engine, the kept copy of the last input frame, the frame callback and the
// time unit of the loaded content.

#include "interfaces/ZmFilter.h"
#include "pipeline/filter/FrameClock.h"
#include "pipeline/filter/HotspotEngine.h"

#include <mutex>
#include <vector>

namespace zm::pipeline {

class EffectsFilterState {
public:
    // One frame on the streaming thread: keep a copy, find its time index, paint or call back.
    void processFrame(const FrameBuffer& frame, const FrameClock::Sources& sources);

    // Bytes of the kept frame: the first frame's size; 0 before the first frame.
    std::int32_t keptSize() const;
    // Copies the kept frame; the copy never mixes two frames.
    void copyKept(std::uint8_t* out) const;

    void setCallback(ZmFrameCallback callback, void* context);

    HotspotEngine engine;
    std::atomic<float> timeUnit{0.0f};

    // Content route state, used on the user-interface thread only.
    QString contentName;
    ComPtr<IDispatch> content;

private:
    mutable std::mutex keptMutex_;
    std::vector<std::uint8_t> kept_;
    std::mutex callbackMutex_;
    ZmFrameCallback callback_ = nullptr;
    void* callbackContext_ = nullptr;
};

}  // namespace zm::pipeline
