#pragma once
// A measuring point for start-up benchmarks: with ZM_FIRST_FRAME_PROBE set, the first paint of a
// video frame in this process writes "first-frame" on stderr, the line the benchmark's bare
// programs write at the same point. Silent otherwise.

namespace zm {

class FirstFrameProbe {
public:
    static void framePainted();
};

}  // namespace zm
