// Which outline an object shows at a frame, and the interpolation, over the track rule's cases.

#include "edit/FrameOutlines.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zm;
using namespace zm::zeledit;

namespace {

// Only frame, x1, offset and the end flag vary; y1 20, x2 100 and y2 80 stay fixed, so
// interpolation shows in x1.
KeyFrameBox key(std::int32_t frame, std::int16_t x1, bool end = false, std::int16_t offset = 0)
{
    KeyFrameBox k;
    k.frame = frame;
    k.x1 = x1;
    k.y1 = 20;
    k.x2 = 100;
    k.y2 = 80;
    k.offset = offset;
    k.isEndFrame = end;
    return k;
}

// Hands outlineAt the key count and a reader by 1-based index, logging each index asked for when
// reads is given, and expects S_OK.
FrameOutline at(const std::vector<KeyFrameBox>& keys, std::int32_t frame, std::vector<int>* reads = nullptr)
{
    FrameOutline out;
    const HRESULT r = FrameOutlines::outlineAt(int(keys.size()),
                                               [&](int k, KeyFrameBox& b) {
                                                   if (reads) reads->push_back(k);
                                                   b = keys.at(k - 1);
                                                   return S_OK;
                                               },
                                               frame, out);
    EXPECT_EQ(r, S_OK);
    return out;
}

}  // namespace

TEST(FrameOutlines, KindsOverTheTrackRule)
{
    struct Case {
        const char* name;
        std::vector<KeyFrameBox> keys;
        std::int32_t frame;
        OutlineKind kind;
        std::int16_t x1;  // of the outline, when there is one
    };
    // Between keys at 10 (x1 10) and 20 (x1 20), frame 15 gives 10 plus 10 times 5 over 10, so 15;
    // a tie like 0 to 1 at the midpoint gives 0.5, rounded to the even 0, and 3 to 4 gives 3.5,
    // rounded to 4. After an end frame nothing shows until the next key.
    const Case cases[] = {
        {"before the only key frame", {key(10, 10)}, 9, OutlineKind::None, 0},
        {"at the only key frame", {key(10, 10)}, 10, OutlineKind::Linked, 10},
        {"after it: potential", {key(10, 10)}, 11, OutlineKind::Potential, 10},
        {"long after it", {key(10, 10)}, 5000, OutlineKind::Potential, 10},
        {"after an end frame", {key(10, 10, true)}, 11, OutlineKind::None, 0},
        {"at an end frame", {key(10, 10, true)}, 10, OutlineKind::Linked, 10},
        {"after an end frame, before the next", {key(10, 10, true), key(20, 20)}, 15, OutlineKind::None, 0},
        {"first of two", {key(10, 10, true), key(20, 20)}, 10, OutlineKind::Linked, 10},
        {"second of two", {key(10, 10, true), key(20, 20)}, 20, OutlineKind::Linked, 20},
        {"between two", {key(10, 10), key(20, 20)}, 15, OutlineKind::Interpolated, 15},
        {"one after the first", {key(10, 10), key(20, 20)}, 11, OutlineKind::Interpolated, 11},
        {"half rounds to even (down)", {key(10, 0), key(20, 1)}, 15, OutlineKind::Interpolated, 0},
        {"half rounds to even (up)", {key(10, 3), key(20, 4)}, 15, OutlineKind::Interpolated, 4},
        {"middle of three", {key(10, 10), key(20, 20), key(30, 40)}, 20, OutlineKind::Linked, 20},
        {"second segment", {key(10, 10), key(20, 20), key(30, 40)}, 25, OutlineKind::Interpolated, 30},
        {"no key frames", {}, 1, OutlineKind::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameOutline o = at(c.keys, c.frame);
        EXPECT_EQ(o.kind, c.kind);
        // x1 is checked only when an outline exists.
        if (c.kind != OutlineKind::None) {
            EXPECT_EQ(o.box.x1, c.x1);
        }
    }
}

TEST(FrameOutlines, OffsetIsInterpolatedLikeTheCoordinates)
{
    // Offset 0 to 10 over frames 10 to 20 at 13 gives 3; the fixed fields stay as they were, and
    // the box carries the asked frame.
    const FrameOutline o = at({key(10, 10, false, 0), key(20, 10, false, 10)}, 13);
    EXPECT_EQ(o.box.offset, 3);
    EXPECT_EQ(o.box.y1, 20);
    EXPECT_EQ(o.box.x2, 100);
    EXPECT_EQ(o.box.frame, 13);
}

TEST(FrameOutlines, DifferencesBeyondSixteenBitsInterpolate)
{
    // 30000 - (-30000) does not fit 16 bits; the difference is taken in 32.
    EXPECT_EQ(at({key(10, -30000), key(20, 30000)}, 15).box.x1, 0);
    // -30000 plus 60000 times 1 over 10 gives -24000.
    EXPECT_EQ(at({key(10, -30000), key(20, 30000)}, 11).box.x1, -24000);
    EXPECT_EQ(at({key(10, 32767), key(20, -32768)}, 19).box.x1, -26214);  // -26214.3
}

TEST(FrameOutlines, WalkStopsAtTheFirstKeyFrameAtOrBeforeTheFrame)
{
    std::vector<int> reads;
    // The walk starts at the last key: at 35, key 4 (frame 40) is past the frame, key 3 (30) is
    // not, and reading stops there; at 50 key 4 alone suffices.
    at({key(10, 10), key(20, 20), key(30, 30), key(40, 40)}, 35, &reads);
    EXPECT_EQ(reads, (std::vector<int>{4, 3}));
    reads.clear();
    at({key(10, 10), key(20, 20), key(30, 30), key(40, 40)}, 50, &reads);
    EXPECT_EQ(reads, (std::vector<int>{4}));
}
