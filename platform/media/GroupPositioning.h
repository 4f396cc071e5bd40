#pragma once
// Positioning by steps from the nearest group start before the frame, for streams whose seeks
// land on another frame (MPEG program streams land one or two groups late). The group starts
// come from the index the parse builds at open; without one the only group starts at frame 0.

#include "platform/media/PositioningStrategy.h"

#include <unordered_map>

namespace zm {

class GroupPositioning : public PositioningStrategy {
public:
    // `groupStarts`: frame numbers of the key frames, ascending (0 is added when missing; those
    // before frame 0, which the player never presents, are not started from);
    // `keyTimes`: the times their buffers carry in the stream, in the same order (may be empty);
    // `keySignatures`: their coded pictures' signatures, in the same order (may be empty).
    explicit GroupPositioning(std::vector<std::int64_t> groupStarts = {}, std::vector<std::int64_t> keyTimes = {},
                              const std::vector<std::uint64_t>& keySignatures = {});

    HRESULT moveTo(PositionEngine& engine, std::int64_t frame, bool resegment) override;

    // The last group start at or before `frame`.
    std::int64_t groupOf(std::int64_t frame) const;

private:
    // Seeks to land at or before the group start and returns the frame it landed on, at most
    // `frame`; -1 when seeks keep landing past it (or would ask before the start).
    std::int64_t landBefore(PositionEngine& engine, std::int64_t group, std::int64_t frame, HRESULT& result);

    // The key frame a seek landed on; kBeforeFirstFrame for one before the first frame presented.
    std::int64_t keyFrameNear(PositionEngine& engine) const;
    static constexpr std::int64_t kBeforeFirstFrame = -2;
    static std::int64_t landedOn(PositionEngine& engine, std::int64_t key);

    std::vector<std::int64_t> groupStarts_;
    std::vector<std::pair<std::int64_t, std::int64_t>> keyTimes_;  // (time, frame), ascending
    std::unordered_map<std::uint64_t, std::int64_t> keySignatures_;  // signature -> frame, where it names one key frame
    std::int64_t groupLength_ = 0;
    std::int64_t lead_ = 0;  // frames to ask before a group start so that seeks land at or before it
    bool closeAimFailed_ = false;  // asking closer than a group early has landed late
};

}  // namespace zm
