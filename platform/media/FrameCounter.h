#pragma once
// Counts the video frames of a file by parsing, without decoding: a run of the demuxer and the
// stream parser to the end. For containers whose duration cannot be trusted to the frame.

#include <QString>

#include <cstdint>

namespace zm {

class FrameCounter {
public:
    // The number of video frames, or -1 when the run failed or took longer than timeoutMs.
    static std::int64_t count(const QString& uri, int timeoutMs);
};

}  // namespace zm
