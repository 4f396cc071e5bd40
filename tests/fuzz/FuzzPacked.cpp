// libFuzzer entry point of the effects filter's packed shape reader: whatever loads is painted
// into a small frame at several times and hit-tested, so the painter meets every loaded shape.

#include "pipeline/filter/ContentLoader.h"

#include <cstdint>
#include <vector>

using namespace zm::pipeline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    HotspotEngine engine;
    if (!ContentLoader::loadPacked(data, size, engine)) return 0;
    constexpr int kWidth = 96, kHeight = 72;
    std::vector<std::uint8_t> frame(std::size_t(EffectPainter::rowBytes(kWidth)) * kHeight, 0x40);
    const FrameBuffer buffer{frame.data(), frame.size(), EffectPainter::rowBytes(kWidth), kWidth, kHeight};
    for (const std::int32_t time : {0, 40, 100, -1, 1 << 30}) {
        engine.paintFrame(buffer, time);
        engine.hitTest(kWidth / 2, kHeight / 2);
        engine.hitTest(-70000, 70000);
    }
    return 0;
}
