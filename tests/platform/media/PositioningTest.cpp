// The positioning strategies against a simulated stream, the frame index of a parse and the
// frame rate of streams that tell none.

#include "platform/media/FrameCounter.h"
#include "platform/media/FrameTiming.h"
#include "platform/media/GroupPositioning.h"
#include "platform/media/SeekPositioning.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

// A stream of `frames` frames with a key frame every `group`: seeks land on the key frame
// `late` groups after the one before the asked frame, their first picture timed `mistimed`
// frames early (as program-stream demuxers and decoders do); steps and rewinds are exact.
class SimulatedStream : public PositionEngine {
public:
    SimulatedStream(std::int64_t frames, std::int64_t group, int late, std::int64_t mistimed)
        : frames_(frames), group_(group), late_(late), mistimed_(mistimed)
    {
    }

    HRESULT seekToFrame(std::int64_t frame, bool accurate) override
    {
        ++seeks;
        if (accurate && late_ == 0) return land(frame, 0);
        if (startLandsLate && frame < group_) {
            // Asked at the start itself it lands a group late, its key frame named as the first.
            land(frame == 0 ? group_ : 0, mistimed_);
            landedKey_ = 0;
            return S_OK;
        }
        if (landAhead) return land((frame + group_ - 1) / group_ * group_, mistimed_);
        return land((frame / group_ + late_) * group_, mistimed_);
    }
    HRESULT rewind() override
    {
        ++rewinds;
        return land(0, 0);
    }
    HRESULT step(std::int64_t count) override
    {
        stepped += count;
        shown_ += count;
        if (shown_ < frames_) return S_OK;
        shown_ = -1;
        return E_FAIL;
    }
    std::int64_t currentFrame() override { return shown_ < 0 ? -1 : shown_ - offset_; }
    // Key frames carry frame * 40 ms into the decoder, when `keyTimes` is on.
    std::int64_t landedKeyTime() override { return keyTimes && landedKey_ >= 0 ? landedKey_ * kFrame : kNoTime; }
    // Key frame k's picture has the signature signatureOf(k), when `keySignatures` is on.
    std::uint64_t landedKeySignature() override { return keySignatures && landedKey_ >= 0 ? signatureOf(landedKey_) : 0; }
    static std::uint64_t signatureOf(std::int64_t key) { return 0x5100 + std::uint64_t(key); }
    void correctFrame(std::int64_t frame) override { offset_ = shown_ - frame; }
    bool paused() const override { return true; }

    std::int64_t shown() const { return shown_; }
    static constexpr std::int64_t kFrame = 40'000'000;
    bool keyTimes = false;
    bool keySignatures = false;
    bool landAhead = false;  // seeks land on the first key frame at or after the frame asked
    bool startLandsLate = false;  // seeks within the first group land on the start, but not when asked there
    int seeks = 0;
    int rewinds = 0;
    std::int64_t stepped = 0;

private:
    HRESULT land(std::int64_t frame, std::int64_t offset)
    {
        shown_ = frame < frames_ ? frame : -1;
        offset_ = shown_ < 0 ? 0 : offset;
        landedKey_ = shown_;
        return S_OK;
    }

    std::int64_t frames_, group_;
    int late_;
    std::int64_t mistimed_;
    std::int64_t shown_ = 0;
    std::int64_t offset_ = 0;
    std::int64_t landedKey_ = -1;
};

std::vector<std::int64_t> keys(std::int64_t frames, std::int64_t group)
{
    std::vector<std::int64_t> k;
    for (std::int64_t f = 0; f < frames; f += group) k.push_back(f);
    return k;
}

std::vector<std::uint64_t> signatures(const std::vector<std::int64_t>& keyFrames)
{
    std::vector<std::uint64_t> s;
    for (std::int64_t k : keyFrames) s.push_back(SimulatedStream::signatureOf(k));
    return s;
}

TEST(GroupPositioning, ReachesEveryFrameFromTheNearestGroupWhateverTheDistanceFromTheStart)
{
    struct Case {
        int late;
        std::int64_t mistimed;
        bool keyTimes;       // the landed key frame is known by its time (else by the picture's timestamp)
        bool keySignatures;  // or by its coded picture
    };
    // A stream whose video carries no times: the decoder times the picture it lands on, two or
    // three groups late, as the frame asked; only the picture tells where it landed.
    const Case cases[] = {{0, 0, false, false}, {1, 3, false, false}, {2, 0, false, false}, {1, 9, true, false},
                          {1, 15, true, false}, {2, 30, false, true},  {3, 45, false, true}, {1, 15, true, true}};
    for (const Case c : cases) {
        SimulatedStream stream(1500, 15, c.late, c.mistimed);
        stream.keyTimes = c.keyTimes;
        stream.keySignatures = c.keySignatures;
        std::vector<std::int64_t> times;
        for (std::int64_t k : keys(1500, 15)) times.push_back(k * SimulatedStream::kFrame);
        GroupPositioning positioning(keys(1500, 15), c.keyTimes ? times : std::vector<std::int64_t>{},
                                     c.keySignatures ? signatures(keys(1500, 15)) : std::vector<std::uint64_t>{});
        for (std::int64_t frame : {1400, 91, 90, 1499, 7, 700, 699, 14, 0, 1200}) {
            const std::int64_t stepsBefore = stream.stepped;
            ASSERT_EQ(S_OK, positioning.moveTo(stream, frame, false)) << frame;
            EXPECT_EQ(frame, stream.shown()) << "late " << c.late << ", frame " << frame;
            EXPECT_LE(stream.stepped - stepsBefore, 3 * 15) << "decoded from far before frame " << frame;
        }
        EXPECT_LE(stream.rewinds, 3);  // only for the frames of the first group
    }
}

TEST(GroupPositioning, LeavesOutSignaturesThatSeveralKeyFramesShare)
{
    // Key frames 30 and 45 code the same picture: a landing on either is known by its timestamp.
    SimulatedStream stream(300, 15, 0, 0);
    stream.keySignatures = true;
    std::vector<std::uint64_t> shared = signatures(keys(300, 15));
    shared[2] = shared[3] = SimulatedStream::signatureOf(60);  // and key frame 60's signature too
    GroupPositioning positioning(keys(300, 15), {}, shared);
    for (std::int64_t frame : {50, 37, 64, 100}) {
        ASSERT_EQ(S_OK, positioning.moveTo(stream, frame, true)) << frame;
        EXPECT_EQ(frame, stream.shown()) << frame;
    }
}

TEST(GroupPositioning, AsksCloserOnceSeeksLandInTime)
{
    // Asked a group early, the first seek lands in time: from then on one seek lands on the frame's
    // own group start and only the frames from there are decoded.
    SimulatedStream stream(1500, 15, 0, 0);
    stream.landAhead = true;
    GroupPositioning positioning(keys(1500, 15));
    ASSERT_EQ(S_OK, positioning.moveTo(stream, 700, false));
    for (std::int64_t frame : {1400, 91, 1200, 333, 30}) {
        const std::int64_t stepsBefore = stream.stepped;
        const int seeksBefore = stream.seeks;
        ASSERT_EQ(S_OK, positioning.moveTo(stream, frame, false)) << frame;
        EXPECT_EQ(frame, stream.shown());
        EXPECT_EQ(frame % 15, stream.stepped - stepsBefore) << frame;
        EXPECT_EQ(1, stream.seeks - seeksBefore) << frame;
    }
}

TEST(GroupPositioning, GoesBackToTheStartByARewind)
{
    // A seek asked in the first group lands on the start; asked again there, the demuxer lands a
    // group late: only a rewind reaches the start.
    SimulatedStream stream(1500, 15, 0, 0);
    stream.landAhead = stream.startLandsLate = stream.keyTimes = true;
    std::vector<std::int64_t> times;
    for (std::int64_t k : keys(1500, 15)) times.push_back(k * SimulatedStream::kFrame);
    GroupPositioning positioning(keys(1500, 15), times);
    ASSERT_EQ(S_OK, positioning.moveTo(stream, 700, false));  // learns to ask close
    ASSERT_EQ(S_OK, positioning.moveTo(stream, 17, false));
    EXPECT_EQ(17, stream.shown());
}

TEST(GroupPositioning, StepsForwardWithinTheGroupAndShortDistances)
{
    SimulatedStream stream(300, 50, 0, 0);
    GroupPositioning positioning(keys(300, 50));
    ASSERT_EQ(S_OK, positioning.moveTo(stream, 60, false));
    const int seeks = stream.seeks + stream.rewinds;
    for (std::int64_t frame = 61; frame < 110; ++frame) ASSERT_EQ(S_OK, positioning.moveTo(stream, frame, false));
    EXPECT_EQ(109, stream.shown());
    EXPECT_EQ(seeks, stream.seeks + stream.rewinds);  // one step per frame, no seek
    // Even the frame shown is sought again when the segment changed.
    ASSERT_EQ(S_OK, positioning.moveTo(stream, 109, true));
    EXPECT_GT(stream.seeks + stream.rewinds, seeks);
    EXPECT_EQ(109, stream.shown());
}

TEST(SeekPositioning, SeeksAccuratelyStepsAShortWayAndFallsBackWhenASeekMisses)
{
    SimulatedStream exact(100, 12, 0, 0);
    SeekPositioning seeking;
    ASSERT_EQ(S_OK, seeking.moveTo(exact, 40, false));
    ASSERT_EQ(S_OK, seeking.moveTo(exact, 41, false));
    ASSERT_EQ(S_OK, seeking.moveTo(exact, 41 + PositioningStrategy::kStepReach, false));
    EXPECT_EQ(1, exact.seeks);
    ASSERT_EQ(S_OK, seeking.moveTo(exact, 10, false));
    EXPECT_EQ(2, exact.seeks);
    EXPECT_EQ(10, exact.shown());

    SimulatedStream missing(100, 12, 1, 0);
    SeekPositioning fallback;
    for (std::int64_t frame : {30, 5, 77, 99}) {
        ASSERT_EQ(S_OK, fallback.moveTo(missing, frame, false));
        EXPECT_EQ(frame, missing.shown());
    }
}

TEST(FrameIndex, NumbersFramesByTheirPicturesOrTheirTimes)
{
    constexpr std::int64_t ms = 1'000'000;
    // MPEG video in decoding order, open groups of 6 (I P B B P B B | I ...), times on I-frames only.
    const std::vector<ParsedFrame> mpeg = {
        {540 * ms, 2, true}, {kNoTime, 5, false}, {kNoTime, 3, false}, {kNoTime, 4, false}, {kNoTime, 8, false}, {kNoTime, 6, false}, {kNoTime, 7, false},
        {860 * ms, 10, true}, {kNoTime, 9, false},
    };
    FrameIndex index = FrameCounter::build(mpeg);
    EXPECT_EQ(9, index.frames);
    EXPECT_EQ(40 * ms, index.frameDuration);  // 320 ms over the 8 frames between the two timed ones
    EXPECT_EQ((std::vector<std::int64_t>{2, 10}), index.keyFrames);
    EXPECT_EQ(540 * ms - 2 * 40 * ms, index.firstTime);

    // Without picture numbers: by the times (any order), first key frame late.
    const std::vector<ParsedFrame> timed = {{200 * ms, -1, true}, {280 * ms, -1, false}, {240 * ms, -1, false}, {320 * ms, -1, true}, {kNoTime, -1, false}};
    index = FrameCounter::build(timed);
    EXPECT_EQ(5, index.frames);
    EXPECT_EQ(40 * ms, index.frameDuration);
    EXPECT_EQ(200 * ms, index.firstTime);
    EXPECT_EQ((std::vector<std::int64_t>{0, 3}), index.keyFrames);
    EXPECT_FALSE(FrameCounter::build({}).valid());
}

// The player's first frame lies after pictures timed before the stream's start: those are not
// counted, and key frames among them keep negative numbers.
TEST(FrameIndex, CountsFromTheFirstFramePresented)
{
    constexpr std::int64_t ms = 1'000'000;
    FrameIndex parsed;
    parsed.frames = 100;
    parsed.firstTime = 0;
    parsed.frameDuration = 40 * ms;
    parsed.keyFrames = {0, 15, 30};
    parsed.keyTimes = {0, 600 * ms, 1200 * ms};
    struct Case {
        std::int64_t firstShown;
        std::int64_t frames, firstTime;
        std::vector<std::int64_t> keys;
    };
    const Case cases[] = {
        {720 * ms, 82, 720 * ms, {-18, -3, 12}},
        {721 * ms, 82, 720 * ms, {-18, -3, 12}},  // timestamps rounded a little late
        {0, 100, 0, {0, 15, 30}},
        {-11 * ms, 100, 0, {0, 15, 30}},
        {9000 * ms, 1, 3960 * ms, {-99, -84, -69}},  // never fewer than one frame
    };
    for (const Case& c : cases) {
        const FrameIndex shown = parsed.presentedFrom(c.firstShown, 40 * ms);
        EXPECT_EQ(c.frames, shown.frames) << c.firstShown;
        EXPECT_EQ(c.firstTime, shown.firstTime) << c.firstShown;
        EXPECT_EQ(c.keys, shown.keyFrames) << c.firstShown;
        EXPECT_EQ(parsed.keyTimes, shown.keyTimes);
    }
}

TEST(FrameIndex, ReadsMpegPictureHeaders)
{
    const std::uint8_t group[] = {0, 0, 1, 0xB8, 0, 8, 0, 0, 0, 0, 1, 0x00, 0x00, 0x4F, 0xFF, 0xF8};
    FrameCounter::Picture p = FrameCounter::mpegPicture(group, sizeof group);
    EXPECT_TRUE(p.groupStart);
    EXPECT_EQ(1, p.reference);  // 0000000001 in the first ten bits
    EXPECT_EQ(1, p.type);       // I
    const std::uint8_t b[] = {0xFF, 0, 0, 1, 0x00, 0x02, 0x98, 0, 0};  // reference 10, type 3
    p = FrameCounter::mpegPicture(b, sizeof b);
    EXPECT_FALSE(p.groupStart);
    EXPECT_EQ(10, p.reference);
    EXPECT_EQ(3, p.type);
    EXPECT_EQ(-1, FrameCounter::mpegPicture(b, 5).reference);
}

TEST(FrameIndex, NamesAPictureByItsCodedDataWhateverHeadersPrecedeIt)
{
    const std::vector<std::uint8_t> picture = {0, 0, 1, 0x00, 0x00, 0x4F, 0xFF, 0xF8, 0, 0, 1, 0x01, 0x12, 0x34};
    std::vector<std::uint8_t> afterSequence = {0, 0, 1, 0xB3, 0x14, 0x00, 0xF0, 0x13, 0, 0, 1, 0xB8, 0, 8, 0, 0};
    afterSequence.insert(afterSequence.end(), picture.begin(), picture.end());
    std::vector<std::uint8_t> afterGroup(afterSequence.begin() + 8, afterSequence.end());
    std::vector<std::uint8_t> otherSlice = afterGroup;
    otherSlice.back() = 0x35;
    std::vector<std::uint8_t> cutShort(picture.begin(), picture.end() - 1);
    const std::uint64_t own = FrameCounter::pictureSignature(picture.data(), picture.size());
    EXPECT_NE(0u, own);
    EXPECT_EQ(own, FrameCounter::pictureSignature(afterSequence.data(), afterSequence.size()));
    EXPECT_EQ(own, FrameCounter::pictureSignature(afterGroup.data(), afterGroup.size()));
    EXPECT_NE(own, FrameCounter::pictureSignature(otherSlice.data(), otherSlice.size()));
    EXPECT_NE(own, FrameCounter::pictureSignature(cutShort.data(), cutShort.size()));
    EXPECT_EQ(0u, FrameCounter::pictureSignature(afterSequence.data(), 12));  // no picture header

    // The index keeps each key frame's signature beside its number.
    const std::vector<ParsedFrame> untimed = {{kNoTime, 0, true, 11}, {kNoTime, 3, false}, {kNoTime, 1, false}, {kNoTime, 2, false},
                                              {kNoTime, 4, true, 22}};
    const FrameIndex index = FrameCounter::build(untimed);
    EXPECT_EQ((std::vector<std::int64_t>{0, 4}), index.keyFrames);
    EXPECT_EQ((std::vector<std::uint64_t>{11, 22}), index.keySignatures);
}

TEST(FrameTiming, RateOfStreamsThatTellNone)
{
    struct Case {
        std::int64_t frameDuration;
        int num, den;
    };
    const Case cases[] = {
        {33'366'667, 30000, 1001}, {33'366'000, 30000, 1001}, {40'000'000, 25, 1}, {41'708'333, 24000, 1001},
        {20'000'000, 50, 1},       {16'683'333, 60000, 1001}, {37'000'000, 1'000'000'000, 37'000'000},
    };
    for (const Case& c : cases) {
        const FrameTiming t = FrameTiming::ofFrameDuration(c.frameDuration, 4'000'000'000);
        EXPECT_EQ(c.num, t.rateNum()) << c.frameDuration;
        EXPECT_EQ(c.den, t.rateDen()) << c.frameDuration;
    }
    EXPECT_FALSE(FrameTiming::ofFrameDuration(0, 0).valid());
    EXPECT_FALSE(FrameTiming::ofFrameDuration(5'000'000'000, 0).valid());
}

}  // namespace
}  // namespace zm
