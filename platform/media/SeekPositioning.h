#pragma once
// Positioning by accurate seeks to the middle of the frame, for demuxers that land where they
// are asked. Should one land on another frame, that graph goes on by group steps from the start.

#include "platform/media/GroupPositioning.h"

namespace zm {

class SeekPositioning : public PositioningStrategy {
public:
    HRESULT moveTo(PositionEngine& engine, std::int64_t frame, bool resegment) override;

private:
    bool missed_ = false;
    GroupPositioning fallback_;
};

}  // namespace zm
