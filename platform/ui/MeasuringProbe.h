#pragma once
// Measuring points for the start-up and playback benchmarks, each writing its line on stderr
// once per process, the line the benchmarks' bare programs write at the same point. Silent
// unless its variable is set:
//   ZM_FIRST_FRAME_PROBE  "first-frame" at the first paint of a video frame
//   ZM_PLAY_END_PROBE     "play-end" at the first end of a pipeline's streams

namespace zm {

class MeasuringProbe {
public:
    static void framePainted();
    static void playEnded();
};

}  // namespace zm
