#pragma once
// How one kind of stream is positioned to a frame. Every move ends with the asked frame
// prerolled (then shown once by the pipeline) or an error.
//   SeekPositioning: accurate seeks (AVI, QuickTime, MP4, WebM, transport streams);
//   GroupPositioning: from the nearest group start before the frame, by steps (MPEG program
//   streams, whose seeks land on other frames).
// Both decode forward from the frame shown when the asked frame lies a short way ahead.

#include "platform/media/PositionEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zm {

class PositioningStrategy {
public:
    // Frames ahead of the shown one that are decoded forward rather than sought: a seek decodes
    // from the key frame before its target, usually more frames than this.
    static constexpr std::int64_t kStepReach = 8;

    virtual ~PositioningStrategy() = default;
    // Moves to `frame`. `resegment`: the segment changed (stop, rate) or the graph ran since, so even the frame shown
    // must be sought again.
    virtual HRESULT moveTo(PositionEngine& engine, std::int64_t frame, bool resegment) = 0;

protected:
    // Steps on from the frame shown when `frame` lies within `reach` ahead of it.
    // Returns whether it moved there; `result` holds the outcome of a step that failed.
    static bool stepForward(PositionEngine& engine, std::int64_t frame, std::int64_t reach, HRESULT& result);
};

}  // namespace zm
