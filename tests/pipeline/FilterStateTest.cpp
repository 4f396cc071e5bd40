// The state the filter's element and its control object share: the kept frame is copied out
// whole while frames keep coming, and a frame without a time index goes on unpainted.

#include "pipeline/filter/EffectsFilterState.h"
#include "pipeline/filter/RectShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <thread>

using namespace zm::pipeline;

TEST(FilterStateTest, KeptFrameCopiesNeverMixTwoFrames)
{
    EffectsFilterState state;
    constexpr std::size_t size = 1 << 20;
    std::vector<std::uint8_t> a(size, 0x11), b(size, 0x22);
    std::atomic<bool> stop{false};
    const FrameClock::Sources none{};
    std::thread streaming([&] {
        for (int i = 0; !stop; ++i) {
            auto& f = i % 2 ? b : a;
            state.processFrame({f.data(), f.size(), 4096, 1024, int(size / 4096)}, none);
        }
    });
    std::vector<std::uint8_t> copy(size);
    int mixed = 0;
    for (int i = 0; i < 100; ++i) {
        while (state.keptSize() == 0) std::this_thread::yield();
        state.copyKept(copy.data());
        if (std::count(copy.begin(), copy.end(), copy.front()) != std::ptrdiff_t(size)) ++mixed;
    }
    stop = true;
    streaming.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(state.keptSize(), std::int32_t(size));
}

TEST(FilterStateTest, FirstFrameFixesTheKeptSize)
{
    EffectsFilterState state;
    std::vector<std::uint8_t> small(12, 1), large(48, 2);
    const FrameClock::Sources none{};
    state.processFrame({small.data(), small.size(), 12, 4, 1}, none);
    state.processFrame({large.data(), large.size(), 12, 4, 4}, none);
    EXPECT_EQ(state.keptSize(), 12);
    std::vector<std::uint8_t> copy(12);
    state.copyKept(copy.data());
    EXPECT_EQ(copy, std::vector<std::uint8_t>(12, 2));
}

namespace {

// A frame buffer the state holds instead of copying: it reads the bytes as they are now.
class VectorHold final : public FrameHold {
public:
    explicit VectorHold(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::size_t size() const override { return bytes_.size(); }
    void copyTo(std::uint8_t* out, std::size_t count) const override { std::memcpy(out, bytes_.data(), std::min(count, bytes_.size())); }

private:
    const std::vector<std::uint8_t>& bytes_;
};

void clearFrame(void*, std::uint8_t* data, std::int32_t stride, std::int32_t, std::int32_t height, std::int32_t)
{
    std::memset(data, 0, std::size_t(stride) * std::size_t(height));
}

}  // namespace

TEST(FilterStateTest, HeldFrameIsKeptAsItCameIn)
{
    // Two overlapping objects, negative then red, painted into a held frame: the kept frame is the
    // frame before either effect, also where they overlap.
    EffectsFilterState state;
    ASSERT_TRUE(state.engine.load([](EngineContent& c) {
        for (int i = 0; i < 2; ++i) {
            auto r = std::make_unique<RectShape>();
            r->object = i + 1, r->x1 = 4 + 10 * i, r->y1 = 2, r->x2 = 30 + 10 * i, r->y2 = 12;
            c.objects.emplace_back().keys.push_back(std::move(r));
        }
        c.defaults = {{EffectNegative}, {EffectRed}};
        return true;
    }));
    constexpr int w = 64, h = 16, stride = 192;
    std::vector<std::uint8_t> bytes(stride * h);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + 5);
    const std::vector<std::uint8_t> original = bytes;
    const FrameClock::Sources atZero{[] { return std::optional<std::int64_t>(0); }, {}};
    state.processFrame({bytes.data(), bytes.size(), stride, w, h}, atZero, std::make_shared<VectorHold>(bytes));
    ASSERT_NE(bytes, original);
    std::vector<std::uint8_t> kept(bytes.size());
    state.copyKept(kept.data());
    EXPECT_EQ(kept, original);

    // A frame callback may change any byte: the kept frame is still the one that came in.
    state.setCallback(&clearFrame, nullptr);
    std::vector<std::uint8_t> next(original.rbegin(), original.rend());
    const std::vector<std::uint8_t> nextOriginal = next;
    state.processFrame({next.data(), next.size(), stride, w, h}, atZero, std::make_shared<VectorHold>(next));
    ASSERT_EQ(std::count(next.begin(), next.end(), 0), std::ptrdiff_t(next.size()));
    state.copyKept(kept.data());
    EXPECT_EQ(kept, nextOriginal);
}

namespace {

// The 24-bit rows the filter's interface gives for a 32-bit frame: top-down, B G R, each row
// padded with zeros to a multiple of four bytes.
std::vector<std::uint8_t> bgrRowsOf(const std::vector<std::uint8_t>& bgrx, int stride, int w, int h)
{
    const int rowBytes = EffectPainter::rowBytes(w);
    std::vector<std::uint8_t> rows(std::size_t(rowBytes) * std::size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) rows[std::size_t(y * rowBytes + 3 * x + c)] = bgrx[std::size_t(y * stride + 4 * x + c)];
    return rows;
}

struct SeenRows {
    std::vector<std::uint8_t> rows;
    int stride = 0;
};

// Keeps what it was given and paints the first pixel 1, 2, 3.
void seeAndMark(void* context, std::uint8_t* data, std::int32_t stride, std::int32_t, std::int32_t height, std::int32_t)
{
    auto* seen = static_cast<SeenRows*>(context);
    seen->rows.assign(data, data + std::size_t(stride) * std::size_t(height));
    seen->stride = stride;
    data[0] = 1, data[1] = 2, data[2] = 3;
}

}  // namespace

TEST(FilterStateTest, ThirtyTwoBitFrameIsPaintedInPlaceAndSeenAsTwentyFourBitRows)
{
    // An odd width pads the 24-bit rows; the 32-bit rows have a stride of their own.
    constexpr int w = 63, h = 16, stride = 4 * w + 8;
    EffectsFilterState state;
    ASSERT_TRUE(state.engine.load([](EngineContent& c) {
        auto r = std::make_unique<RectShape>();
        r->object = 1, r->x1 = 4, r->y1 = 2, r->x2 = 30, r->y2 = 12;
        c.objects.emplace_back().keys.push_back(std::move(r));
        c.defaults = {{EffectNegative}};
        return true;
    }));
    std::vector<std::uint8_t> bytes(std::size_t(stride) * h);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = i % 4 == 3 ? 0xFF : static_cast<std::uint8_t>(i * 13 + 5);
    const std::vector<std::uint8_t> original = bytes;
    const FrameClock::Sources atZero{[] { return std::optional<std::int64_t>(0); }, {}};
    state.processFrame({bytes.data(), bytes.size(), stride, w, h, 4}, atZero, std::make_shared<VectorHold>(bytes));

    const auto at = [&](int x, int y) { return std::size_t(y * stride + 4 * x); };
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(bytes[at(10, 5) + c], 255 - original[at(10, 5) + c]) << c;  // inside: negative
        EXPECT_EQ(bytes[at(40, 5) + c], original[at(40, 5) + c]) << c;        // outside
    }
    EXPECT_EQ(bytes[at(10, 5) + 3], 0xFF);  // the pad byte stays

    // The kept frame, as it came in, in 24-bit rows.
    ASSERT_EQ(state.keptSize(), EffectPainter::rowBytes(w) * h);
    std::vector<std::uint8_t> kept(std::size_t(state.keptSize()), 0xEE);
    state.copyKept(kept.data());
    EXPECT_EQ(kept, bgrRowsOf(original, stride, w, h));

    // The callback sees 24-bit rows of the frame; what it changes lands in the 32-bit frame.
    SeenRows seen;
    state.setCallback(&seeAndMark, &seen);
    std::vector<std::uint8_t> next = original;
    state.processFrame({next.data(), next.size(), stride, w, h, 4}, atZero, std::make_shared<VectorHold>(next));
    EXPECT_EQ(seen.stride, EffectPainter::rowBytes(w));
    EXPECT_EQ(seen.rows, bgrRowsOf(original, stride, w, h));
    EXPECT_EQ((std::vector<int>{next[0], next[1], next[2], next[3]}), (std::vector<int>{1, 2, 3, 0xFF}));
    state.copyKept(kept.data());
    EXPECT_EQ(kept, bgrRowsOf(original, stride, w, h));
}
