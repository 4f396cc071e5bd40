// The state the filter's element and its control object share: the kept frame is copied out
// whole while frames keep coming, and a frame without a time index goes on unpainted.

#include "pipeline/filter/EffectsFilterState.h"
#include "pipeline/filter/RectShape.h"

#include <gtest/gtest.h>

#include <algorithm>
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
