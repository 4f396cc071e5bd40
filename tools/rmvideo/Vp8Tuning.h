#pragma once
// How the video renderer's settings become encoder properties: pure, so tables can test them.

#include <cstdint>

namespace zm::rmvideo {

struct Vp8Tuning {
    int maxQuantizer = 4;  // worst quantizer the encoder may use (0 best .. 63)
    int cpuUsed = 0;       // encoder speed (0 slowest and best .. 16 fastest)
};

// Speed versus quality counts 1 (fastest, roughest) to 100 (best); values outside count as the
// nearest end.
Vp8Tuning vp8TuningFor(std::int32_t speedVsQuality);

struct Fraction {
    int num = 0;
    int den = 1;
};

// The output frame rate as the fraction the rate converter is given; nothing above 0 gives 0/1.
Fraction frameRateFraction(float framesPerSecond);

}  // namespace zm::rmvideo
