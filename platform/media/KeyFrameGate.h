#pragma once
// Makes MPEG-1/2 video decoders of a pipeline start at a key frame after every flush: the
// pictures before the first I-picture, and the B-pictures shown before it (which lean on the
// group before), are dropped ahead of the decoder. So the first picture out of a seek is the
// key frame itself, which the frame index names by the time its buffer carries (decoders time
// their pictures after a seek by the seek, not by the stream, in streams with B-frames), or,
// where the stream carries no times, by its coded picture.

#include <atomic>
#include <cstdint>
#include <memory>

typedef struct _GstElement GstElement;

namespace zm {

class KeyFrameGate {
public:
    // What passed the gate last, written on the streaming thread.
    struct Landing {
        std::atomic<std::int64_t> time;
        std::atomic<std::uint64_t> signature{0};
    };

    // Watches the pipeline for video decoders as its decoding bins add them.
    explicit KeyFrameGate(GstElement* pipeline);
    // The stream time of the key frame the decoder started from after the last flush; kNoTime
    // (FrameCounter.h) before one passed or when its buffer carried no time.
    std::int64_t lastKeyTime() const;
    // Its coded picture's signature (FrameCounter::pictureSignature); 0 before one passed.
    std::uint64_t lastKeySignature() const;

private:
    std::shared_ptr<Landing> landing_;
};

}  // namespace zm
