#pragma once
// What a positioning strategy moves: the prerolled frame of one open pipeline. The pipeline
// implements it; each move waits, within the bound of the whole positioning, for its frame.

#include "platform/media/MediaTypes.h"

#include <cstdint>

namespace zm {

class PositionEngine {
public:
    virtual ~PositionEngine() = default;
    // A flushing seek: accurate to the middle of `frame`, or to the key frame the demuxer finds
    // for the start of `frame` (a running graph pauses first, for the steps that follow).
    // Waited for until a frame or the end of the stream is there.
    virtual HRESULT seekToFrame(std::int64_t frame, bool accurate) = 0;
    // Back to the first frame of the stream.
    virtual HRESULT rewind() = 0;
    // Decodes `count` frames on from the one prerolled now and prerolls the last of them (a
    // running graph pauses for it and runs on when the positioning is over).
    virtual HRESULT step(std::int64_t count) = 0;
    // The frame prerolled now, by its timestamp; -1 when there is none to go on from (the last
    // move ran into the end of the stream, or the stream ended since).
    virtual std::int64_t currentFrame() = 0;
    // The time the key frame the decoder started from after the last seek carries in the stream
    // (as the frame index has it); kNoTime when unknown.
    virtual std::int64_t landedKeyTime() = 0;
    // The signature of that key frame's coded picture (FrameCounter::pictureSignature); 0 when unknown.
    virtual std::uint64_t landedKeySignature() = 0;
    // The frame prerolled now is `frame`: it and the frames after it until the next seek are
    // known by counting, not by their timestamps (decoders time the pictures after a seek into
    // a program stream with B-frames wrongly).
    virtual void correctFrame(std::int64_t frame) = 0;
    // Whether frames can be stepped now (a running graph is paused for its positioning).
    virtual bool paused() const = 0;
};

}  // namespace zm
