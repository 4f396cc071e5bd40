#pragma once
// What the effects filter's element (streaming thread) and its control object (user-interface
// thread) share: the engine, the kept copy of the last input frame, the frame callback and the
// time unit of the loaded content.

#include "interfaces/ZmFilter.h"
#include "pipeline/filter/FrameClock.h"
#include "pipeline/filter/FrameHold.h"
#include "pipeline/filter/HotspotEngine.h"
#include "pipeline/filter/PaintUndo.h"

#include <mutex>
#include <optional>
#include <vector>

namespace zm::pipeline {

class EffectsFilterState {
public:
    // One frame on the streaming thread: find its time index, paint or call back, and keep it.
    // `hold` keeps the frame's buffer as it goes on (painted): then only the bytes that painting
    // or the callback may change are copied. Without it the whole frame is copied first. A 32-bit
    // frame (BGRx) is painted as it is; the callback and the kept frame's copies see it as 24-bit
    // BGR, converted for them.
    void processFrame(const FrameBuffer& frame, const FrameClock::Sources& sources, std::shared_ptr<const FrameHold> hold = nullptr);

    // Bytes of the kept frame as 24-bit BGR: the first frame's size; 0 before the first frame.
    std::int32_t keptSize() const;
    // Copies the kept frame as it came in, before any effect, as 24-bit BGR rows top-down, each
    // padded to a multiple of four bytes; the copy never mixes two frames.
    void copyKept(std::uint8_t* out) const;

    void setCallback(ZmFrameCallback callback, void* context);

    // After a load: the engine finds the outlines at the last frame's time, for hit tests on a
    // frame that went by before the content came.
    void placeAtLastFrame();
    // Whether the last frame went on as a new pass through the filter would send it now: nothing
    // painted into it or changed by the callback, nothing to paint now, and its outlines found
    // in the content loaded now. False before the first frame.
    bool frameCurrent();

    HotspotEngine engine;
    std::atomic<float> timeUnit{0.0f};

    // Content route state, used on the user-interface thread only.
    QString contentName;
    ComPtr<IDispatch> content;

private:
    void callBack(const FrameBuffer& frame, std::int32_t timeIndex);

    // A frame's pass (streaming thread) against a placement or a question (user-interface
    // thread): the last-frame fields and the outlines found stay of one frame.
    std::mutex passMutex_;
    std::optional<std::int64_t> lastTime_;  // the last frame's time (ns), when it had one
    bool lastChanged_ = false;              // painted into, or given to the callback

    mutable std::mutex keptMutex_;  // the four kept fields
    std::size_t keptSize_ = 0;
    std::shared_ptr<const FrameHold> kept_;
    FrameBuffer keptLayout_;  // the kept frame's size, stride and pixel bytes (no data)
    PaintUndo keptUndo_;
    PaintUndo pending_;  // the frame being painted (streaming thread)
    std::mutex callbackMutex_;
    ZmFrameCallback callback_ = nullptr;
    void* callbackContext_ = nullptr;
    std::vector<std::uint8_t> callbackRows_;  // a 32-bit frame as the callback sees it (streaming thread)
};

}  // namespace zm::pipeline
