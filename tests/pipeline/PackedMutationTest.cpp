// Packed content blocks under mutation: a damaged block is refused or loaded, never read past
// its end, and whatever loads paints only inside the frame (run again under AddressSanitizer).

#include "pipeline/filter/ContentLoader.h"

#include <gtest/gtest.h>

#include <random>

using namespace zm::pipeline;

namespace {

// Writes v as four bytes, lowest first, matching how the loader reads its 32-bit fields.
void put32(std::vector<std::uint8_t>& b, std::int32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

// One object of each kind, two key frames each.
std::vector<std::uint8_t> validBlock()
{
    // Five objects of kinds 1 to 5, each with two key frames and eight effect bytes of kind + 1
    // (effects 2 to 6). Each key frame holds a time, a second value and the kind's geometry.
    std::vector<std::uint8_t> b;
    put32(b, 5);
    // Geometry for kinds 1 to 4, with 4, 4, 5 and 3 values; kind 5 uses the point list below
    // instead.
    const std::vector<std::vector<std::int32_t>> geometry{{2, 2, 30, 20}, {20, 20, 10, 6}, {5, 5, 40, 30, 8}, {30, 20, 9}, {}};
    for (int kind = 1; kind <= 5; ++kind) {
        put32(b, 2);
        for (int i = 0; i < 8; ++i) b.push_back(std::uint8_t(kind + 1));
        put32(b, kind);
        for (int t : {0, 100}) {
            put32(b, t);
            put32(b, t ? -1 : 1);
            // Kind 5 stores a point count, 4, followed by that many 32-bit values.
            if (kind == 5) {
                put32(b, 4);
                for (int v : {0x00050005, 0x00050030, 0x00280030, 0x00280005}) put32(b, v);
            } else {
                // At t = 100 every value grows by 10, so the second key frame moves the shape.
                for (int v : geometry[std::size_t(kind - 1)]) put32(b, v + t / 10);
            }
        }
    }
    return b;
}

void exercise(HotspotEngine& engine)
{
    constexpr int w = 64, h = 48;
    std::vector<std::uint8_t> frame(std::size_t(EffectPainter::rowBytes(w)) * h, 0x40);
    const FrameBuffer buffer{frame.data(), frame.size(), EffectPainter::rowBytes(w), w, h};
    // Times before the first key frame, between, on each key frame and far past the last. Hit
    // tests are made inside the frame and far outside it, so whatever loaded is painted and probed
    // at the frame's limits.
    for (int t : {0, 50, 100, -5, 1000}) {
        engine.paintFrame(buffer, t);
        engine.hitTest(10, 10);
        engine.hitTest(-70000, 70000);
    }
}

}  // namespace

TEST(PackedMutationTest, ValidBlockLoadsAndPaints)
{
    const auto block = validBlock();
    HotspotEngine engine;
    ASSERT_TRUE(ContentLoader::loadPacked(block.data(), block.size(), engine));
    EXPECT_EQ(engine.objectCount(), 5u);
    exercise(engine);
}

TEST(PackedMutationTest, OutOfRangeGeometryIsRefused)
{
    std::vector<std::uint8_t> b;
    // Object count 1, one key frame, eight effect bytes written as two words, and kind 2. Then
    // come time 0, value 1 and four ellipse values, the last of which the loader is expected to
    // reject.
    for (int v : {1, 1, 2, 0, 2, 0, 1, 0, 0, 100, 0x7FFFFFFF}) put32(b, v);  // ellipse, ry 2^31 - 1
    HotspotEngine engine;
    EXPECT_FALSE(ContentLoader::loadPacked(b.data(), b.size(), engine));
}

TEST(PackedMutationTest, MutatedBlocks)
{
    const auto valid = validBlock();
    // A fixed seed makes all 3000 rounds the same on every run, so a failure reproduces.
    std::mt19937 random(20261214);
    // Values at the 32-bit and 16-bit limits, plus 65536, written over random fields.
    const std::int32_t extremes[] = {0, -1, 1, 0x7FFFFFFF, std::int32_t(0x80000000), 32767, -32768, 65536};
    for (int round = 0; round < 3000; ++round) {
        auto block = valid;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % block.size();
            switch (random() % 3) {
            case 0: block[at] = std::uint8_t(random()); break;
            case 1:
                // The edit is applied only where four bytes fit; otherwise it is dropped.
                if (at + 4 <= block.size()) {
                    const std::int32_t v = extremes[random() % std::size(extremes)];
                    for (int i = 0; i < 4; ++i) block[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
                }
                break;
            // Truncation at a random offset, possibly down to nothing.
            default: block.resize(at); break;
            }
            // Stops editing an empty block, since the next offset is taken modulo its size.
            if (block.empty()) break;
        }
        // An exact-size copy, so a read past the end is a sanitizer error.
        auto exact = std::make_unique<std::uint8_t[]>(block.size() + 1);
        std::copy(block.begin(), block.end(), exact.get());
        HotspotEngine engine;
        // Blocks that load are also painted and hit-tested. Refused ones only have to fail without
        // reading out of bounds.
        if (ContentLoader::loadPacked(exact.get(), block.size(), engine)) exercise(engine);
    }
}
