/*
 * Moves by an accurate seek, or by steps when the frame lies a short way ahead of a paused,
 * unchanged segment.
 */
#include "platform/media/SeekPositioning.h"

namespace zm {

HRESULT SeekPositioning::moveTo(PositionEngine& engine, std::int64_t frame, bool resegment)
{
    if (missed_) return fallback_.moveTo(engine, frame, resegment);
    HRESULT r = S_OK;
    if (!resegment && engine.paused() && stepForward(engine, frame, kStepReach, r)) return r;
    r = engine.seekToFrame(frame, true);
    if (failed(r) || engine.currentFrame() == frame) return r;
    // From here on, every move of this graph goes by group steps.
    missed_ = true;
    return fallback_.moveTo(engine, frame, true);
}

}  // namespace zm
