#include "platform/media/PositioningStrategy.h"

namespace zm {

bool PositioningStrategy::stepForward(PositionEngine& engine, std::int64_t frame, std::int64_t reach, HRESULT& result)
{
    result = S_OK;
    const std::int64_t shown = engine.currentFrame();
    // The frame shown is decoded again too: the filters of the graph see it once more.
    if (shown < 0 || shown >= frame || frame - shown > reach) return false;
    result = engine.step(frame - shown);
    return failed(result) || engine.currentFrame() == frame;
}

}  // namespace zm
