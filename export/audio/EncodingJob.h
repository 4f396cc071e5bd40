#pragma once
// The encoding job: the one encoder connection of the process. Run opens it (package, engine,
// stream), each sample is cut into the engine's input blocks, and Stop or the end of the stream
// closes it. A block's time is its first byte's place on the stream's timeline: the first
// sample's start plus the bytes before it, counted in 64 bits, so times never drift. Samples
// continue the timeline when they start within 40 ms of where the data so far ends; one that
// starts earlier than that is not encoded, one that starts later begins a new stretch there (the
// engine fills the gap). The last block of a stretch and of the job goes to the engine short,
// so no sound is dropped.

#include "export/audio/NetsoundSettings.h"
#include "platform/encoder/EncoderEngine.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace zm::netsound {

// The stream's PCM format as recorded when the input type was accepted.
struct PcmFormat {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t avgBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;

    bool operator==(const PcmFormat&) const = default;
};

class EncodingJob {
public:
    static constexpr std::int32_t kClosed = 0xFFF1;
    // Run's answer while the output file is still the blank: the graph runs, nothing is encoded.
    static constexpr HRESULT kNoOutputFile = 123;
    static constexpr std::int64_t kAlignmentNs = 40'000'000;

    // The process's job.
    static EncodingJob& process();

    // False (format kept) while a job is open with another format.
    bool setFormat(const PcmFormat& format);
    std::optional<PcmFormat> format() const;

    // Run: opens the job with these settings; S_OK when opened or already open, kNoOutputFile,
    // S_FALSE when no input format was accepted yet; a failure result after cleaning up.
    HRESULT open(const NetsoundValues& settings);
    // Receive: a sample of `count` bytes whose start is `startNs` on the running timeline (none:
    // it follows the data before it). S_OK when encoded or passed over; a failure once the
    // engine failed (the rest of the job is not encoded).
    HRESULT encode(std::optional<std::int64_t> startNs, const std::uint8_t* data, std::size_t count);
    // Stop or end of stream: encodes what is pending, closes stream, engine and package. The
    // first failure of the job, else S_OK (also when no job was open).
    HRESULT close();

    bool isOpen() const;
    std::int32_t state() const;
    // Milliseconds up to which audio has been handed on (32-bit, as blocks carry it).
    std::uint32_t runningTime() const;
    std::size_t pending() const;

    // An engine result as a failure: negative ones as they are, others in the interface facility.
    static HRESULT failureOf(encoder::EngineResult result);

private:
    std::int64_t timeOf(std::uint64_t bytes) const;
    HRESULT handOn(std::size_t count);
    void release();
    void reset();
    bool streaming() const { return jobState_ == 0 && stream_ && !failure_; }

    mutable std::mutex lock_;  // encoding and closing exclude each other
    std::optional<PcmFormat> format_;
    const encoder::EngineFunctions* engine_ = nullptr;
    std::int32_t jobState_ = kClosed;
    std::int32_t packageResult_ = kClosed;
    encoder::PackageBlock package_;
    encoder::EngineHandle engineHandle_ = nullptr;
    encoder::StreamHandle stream_ = nullptr;
    std::vector<std::uint8_t> buffer_;
    std::size_t blockSize_ = 0;
    std::size_t pending_ = 0;
    bool started_ = false;         // a sample opened the timeline
    std::int64_t baseNs_ = 0;       // where the current stretch starts
    std::uint64_t blockStart_ = 0;  // bytes of the stretch before the pending block
    HRESULT failure_ = S_OK;
};

}  // namespace zm::netsound
