#include "platform/media/GroupPositioning.h"

#include "platform/media/FrameCounter.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace zm {

namespace {
constexpr int kSeekTries = 3;  // seeks that land past the frame before going back to the start
constexpr std::int64_t kLeadingPictures = 2;  // B-pictures an MPEG group shows before its key frame
}

GroupPositioning::GroupPositioning(std::vector<std::int64_t> groupStarts, std::vector<std::int64_t> keyTimes,
                                   const std::vector<std::uint64_t>& keySignatures)
    : groupStarts_(std::move(groupStarts))
{
    for (std::size_t i = 0; i < keyTimes.size() && i < groupStarts_.size(); ++i)
        if (keyTimes[i] != kNoTime) keyTimes_.emplace_back(keyTimes[i], groupStarts_[i]);
    // A signature that several key frames share (the same picture coded again) names none of them.
    constexpr std::int64_t kShared = std::numeric_limits<std::int64_t>::min();
    for (std::size_t i = 0; i < keySignatures.size() && i < groupStarts_.size(); ++i) {
        if (keySignatures[i] == 0) continue;
        const auto [it, added] = keySignatures_.emplace(keySignatures[i], groupStarts_[i]);
        if (!added) it->second = kShared;
    }
    std::erase_if(keySignatures_, [](const auto& entry) { return entry.second == kShared; });
    std::sort(keyTimes_.begin(), keyTimes_.end());
    std::sort(groupStarts_.begin(), groupStarts_.end());
    groupStarts_.erase(std::remove_if(groupStarts_.begin(), groupStarts_.end(), [](std::int64_t g) { return g < 0; }),
                       groupStarts_.end());
    if (groupStarts_.empty() || groupStarts_.front() != 0) groupStarts_.insert(groupStarts_.begin(), 0);
    groupStarts_.erase(std::unique(groupStarts_.begin(), groupStarts_.end()), groupStarts_.end());
    // Demuxers find a time by the pack clock, which runs ahead of the pictures: start by asking
    // one group early.
    if (groupStarts_.size() > 1) lead_ = groupLength_ = groupStarts_[1] - groupStarts_[0];
}

std::int64_t GroupPositioning::groupOf(std::int64_t frame) const
{
    const auto it = std::upper_bound(groupStarts_.begin(), groupStarts_.end(), frame);
    return it == groupStarts_.begin() ? 0 : *(it - 1);
}

HRESULT GroupPositioning::moveTo(PositionEngine& engine, std::int64_t frame, bool resegment)
{
    HRESULT r = S_OK;
    // Within the frame's own group, or a short way ahead: decoding forward costs less than a seek.
    const std::int64_t group = groupOf(frame);
    if (!resegment && stepForward(engine, frame, std::max(frame - group, kStepReach), r)) return r;
    const std::int64_t landed = landBefore(engine, group, frame, r);
    if (failed(r)) return r;
    if (landed < 0) {
        r = engine.rewind();
        if (failed(r)) return r;
    }
    const std::int64_t from = engine.currentFrame();
    if (from < 0 || from > frame) return E_FAIL;  // not even the start lies before it
    return from < frame ? engine.step(frame - from) : S_OK;
}

std::int64_t GroupPositioning::landBefore(PositionEngine& engine, std::int64_t group, std::int64_t frame, HRESULT& result)
{
    std::int64_t request = group - lead_;
    for (int tries = 0; tries < kSeekTries; ++tries) {
        if (request <= 0) return -1;
        result = engine.seekToFrame(request, false);
        if (failed(result)) return -1;
        std::int64_t landed = keyFrameNear(engine);
        if (landed == kBeforeFirstFrame) return -1;
        if (landed >= 0 && landed < request) {
            // Landed before the time asked: the frames between would fall before the segment
            // and be dropped unseen. Asked again just before the key frame (before the
            // B-pictures shown ahead of it), the seek lands there with nothing dropped. Before
            // the first group only a rewind lands reliably (a seek to the start lands late).
            if (landed - kLeadingPictures <= 0) return -1;
            result = engine.seekToFrame(landed - kLeadingPictures, false);
            if (failed(result)) return -1;
            landed = keyFrameNear(engine);
            if (landed == kBeforeFirstFrame) return -1;
        }
        if (landed >= 0 && landed <= frame) {
            // In time: from now on ask only as early as this seek landed after the time asked
            // (but before the pictures a group shows ahead of its key frame), unless such a
            // close aim has landed late before.
            if (!closeAimFailed_ && landed >= request)
                lead_ = std::min(lead_, std::max(landed - request, kLeadingPictures));
            return landed;
        }
        // Landed late (or at the end): ask that much earlier from now on.
        if (lead_ < groupLength_) closeAimFailed_ = true;
        lead_ += landed < 0 ? std::max<std::int64_t>(frame - request, 1) : std::max<std::int64_t>(landed - group, 1);
        request = group - lead_;
    }
    return -1;
}

// The seek landed on the key frame `key`: the frames from it on are counted.
std::int64_t GroupPositioning::landedOn(PositionEngine& engine, std::int64_t key)
{
    // A key frame before the first frame shown: what follows it is not counted as shown.
    if (key < 0) return kBeforeFirstFrame;
    engine.correctFrame(key);
    return key;
}

// A seek lands on a key frame (decoders drop the pictures before it): the one nearest to the
// frame its timestamp tells.
std::int64_t GroupPositioning::keyFrameNear(PositionEngine& engine) const
{
    const std::int64_t timed = engine.currentFrame();
    // Surest, by its coded picture: the index has it, whatever the stream's times say (a stream
    // whose video carries no times is timed by the decoder from the seek's target).
    if (const auto named = keySignatures_.find(engine.landedKeySignature()); timed >= 0 && named != keySignatures_.end())
        return landedOn(engine, named->second);
    // Else by the time the key frame's buffer carried into the decoder: the index has it too.
    const std::int64_t keyTime = engine.landedKeyTime();
    if (timed >= 0 && keyTime != kNoTime && !keyTimes_.empty()) {
        const auto after = std::lower_bound(keyTimes_.begin(), keyTimes_.end(), std::make_pair(keyTime, std::int64_t(0)));
        auto nearest = after == keyTimes_.end() ? after - 1 : after;
        if (after != keyTimes_.begin() && after != keyTimes_.end() && keyTime - (after - 1)->first < after->first - keyTime) nearest = after - 1;
        return landedOn(engine, nearest->second);
    }
    if (timed < 0 || groupStarts_.size() < 2) return timed;
    const auto after = std::lower_bound(groupStarts_.begin(), groupStarts_.end(), timed);
    std::int64_t key = after == groupStarts_.end() ? groupStarts_.back() : *after;
    if (after != groupStarts_.begin() && (after == groupStarts_.end() || timed - *(after - 1) < *after - timed)) key = *(after - 1);
    if (2 * std::abs(key - timed) > groupLength_) return timed;
    engine.correctFrame(key);
    return key;
}

}  // namespace zm
