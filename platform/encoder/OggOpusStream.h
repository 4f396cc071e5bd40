#pragma once
// One encoding stream of our engine: a GStreamer pipeline from an application source of PCM
// blocks to an Ogg Opus file. Blocks are timed by their milliseconds; audiorate fills a gap
// with silence and takes jitter below 40 ms as none, so the file keeps the stream's timeline.

#include "platform/encoder/OpusFlavours.h"
#include "platform/media/GstRef.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <memory>
#include <string>

namespace zm::encoder {

struct PcmInput {
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t bitsPerSample = 0;  // 8 (unsigned), 16, 24 or 32 (signed, little-endian)
    std::uint32_t channels = 0;
};

struct StreamTags {
    std::string title;
    std::string author;
    std::string copyright;
};

class OggOpusStream {
public:
    // Null when the input is not PCM we take or the pipeline cannot be built or started.
    static std::unique_ptr<OggOpusStream> start(const std::string& file, const PcmInput& input, const OpusFlavour& flavour,
                                                const StreamTags& tags);
    ~OggOpusStream();
    OggOpusStream(const OggOpusStream&) = delete;
    OggOpusStream& operator=(const OggOpusStream&) = delete;

    // About 20 ms of input, whole frames.
    std::uint32_t blockSize() const { return blockSize_; }
    // Hands a block on (waiting while the pipeline's queue is full); false once the pipeline failed
    // or its queue stayed full for 30 s.
    bool encode(std::uint32_t timeMs, const std::uint8_t* data, std::uint32_t count);
    // Ends the stream and waits (bounded) until the file is written whole.
    bool finish();

    static bool available();

private:
    OggOpusStream() = default;
    bool failed();
    void drained();

    GstRef<GstElement> pipeline_;
    GstElement* source_ = nullptr;
    PcmInput input_;
    std::uint32_t blockSize_ = 0;
    std::uint32_t frameBytes_ = 0;
    bool failed_ = false;
    bool finished_ = false;
    std::mutex drainLock_;
    std::condition_variable drain_;
};

}  // namespace zm::encoder
