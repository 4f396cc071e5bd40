/*
 * Runs one process-wide audio encoding job: a PCM format is set, open brings up the engine
 * package, output file and one stream, encode gathers incoming bytes into blocks of the size the
 * engine asks for, and close flushes and gives everything back. A jobState_ of 0 means open, and a
 * packageResult_ of 0 means the package is initialised; kClosed marks both as idle. Each public
 * method holds lock_, while handOn, timeOf, release and reset expect it already held. Block time
 * stamps come from the byte offset within the current run plus the run's base time.
 */
#include "export/audio/EncodingJob.h"

#include "interfaces/Netsound.h"

#include <algorithm>
#include <cstring>

namespace zm::netsound {

using namespace encoder;

// Function-local static, so every caller shares the one job and it is built on first use.
EncodingJob& EncodingJob::process()
{
    static EncodingJob job;
    return job;
}

// Negative engine results are passed on as they are; any other nonzero result keeps its low 16
// bits under 0x8004, e.g. 5 becomes 0x80040005.
HRESULT EncodingJob::failureOf(EngineResult result)
{
    if (result < 0) return result;
    return hr(0x80040000u | (static_cast<std::uint32_t>(result) & 0xFFFFu));
}

bool EncodingJob::setFormat(const PcmFormat& format)
{
    std::lock_guard lock(lock_);
    // While a job is open, only an equal format is accepted; when closed, any format replaces the
    // old one.
    if (jobState_ == 0 && format_ && !(*format_ == format)) return false;
    format_ = format;
    return true;
}

std::optional<PcmFormat> EncodingJob::format() const
{
    std::lock_guard lock(lock_);
    return format_;
}

HRESULT EncodingJob::open(const NetsoundValues& settings)
{
    std::lock_guard lock(lock_);
    // Already open: the new settings are ignored and the running job is kept.
    if (jobState_ == 0) return S_OK;
    if (settings.file == " ") return kNoOutputFile;
    // Without a format there is nothing to size blocks or time stamps by, so nothing is acquired.
    if (!format_) return S_FALSE;
    if (settings.audioCodec < 0 || settings.audioCodec >= static_cast<std::int32_t>(AudioCodecNames.size())) return E_INVALIDARG;
    // Only format tag 1 is taken, and blockAlign and samplesPerSecond must be nonzero because
    // timeOf divides by their product.
    if (format_->formatTag != 1 || format_->channels == 0 || format_->samplesPerSecond == 0 || format_->bitsPerSample == 0 ||
        format_->blockAlign == 0)
        return E_INVALIDARG;

    engine_ = &engineFunctions();
    package_ = PackageBlock{};
    packageResult_ = engine_->PackageInit(&package_);
    if (packageResult_ != 0) {
        const std::int32_t initialised = packageResult_;
        // jobState_ is not 0 here, so release closes nothing and skips PackageRelease since the
        // package result is nonzero.
        release();
        packageResult_ = initialised;
        return failureOf(initialised);
    }
    // The index is also checked against the engine's own codec count before package_.codecs is
    // indexed.
    if (!package_.codecs || static_cast<std::uint32_t>(settings.audioCodec) >= package_.codecCount) {
        release();
        return E_INVALIDARG;
    }

    OpenBlock openBlock;
    openBlock.title = settings.title.c_str();
    openBlock.author = settings.author.c_str();
    openBlock.copyright = settings.copyright.c_str();
    openBlock.file = settings.file.c_str();
    openBlock.perfectPlay = settings.perfectPlay;
    openBlock.selectiveRecord = settings.selectiveRecord;
    jobState_ = engine_->Open(&engineHandle_, &openBlock);
    if (jobState_ != 0) {
        const std::int32_t opened = jobState_;
        release();
        jobState_ = opened;  // not open; the next Run tries again
        return failureOf(opened);
    }

    const CodecEntry codec = package_.codecs[settings.audioCodec];
    StreamBlock streamBlock;
    streamBlock.codec = codec.codec;
    streamBlock.flavour = codec.flavour;
    streamBlock.name = "The Audio Stream";
    streamBlock.samplesPerSecond = format_->samplesPerSecond;
    streamBlock.bitsPerSample = format_->bitsPerSample;
    streamBlock.channels = format_->channels;
    const EngineResult streamResult = engine_->OpenStream(engineHandle_, &stream_, &streamBlock);
    if (streamResult != 0) stream_ = nullptr;  // the engine opened none
    if (streamResult != 0 || streamBlock.blockSize == 0) {
        // A stream without an input block size cannot take a sample: as much a failure as a refusal.
        const HRESULT result = streamResult != 0 ? failureOf(streamResult) : E_UNEXPECTED;
        // jobState_ is 0 by now, so release closes the engine handle, and the stream if there is
        // one, before releasing the package.
        release();
        return result;
    }

    blockSize_ = streamBlock.blockSize;
    // Clearing started_ makes the first encode call set the base time.
    buffer_.assign(blockSize_, 0);
    pending_ = 0;
    started_ = false;
    baseNs_ = 0;
    blockStart_ = 0;
    failure_ = S_OK;
    return S_OK;
}

std::int64_t EncodingJob::timeOf(std::uint64_t bytes) const
{
    // For 16-bit stereo at 44100 Hz, blockAlign 4 gives 176400 bytes per second, so 176400 bytes
    // map to baseNs_ plus one second; the 128-bit product keeps bytes times 10^9 from overflowing.
    const std::uint64_t perSecond = std::uint64_t(format_->blockAlign) * format_->samplesPerSecond;
    const auto ns = static_cast<unsigned __int128>(bytes) * 1'000'000'000u / perSecond;
    return baseNs_ + static_cast<std::int64_t>(ns);
}

HRESULT EncodingJob::handOn(std::size_t count)
{
    EncodeBlock block;
    block.time = static_cast<std::uint32_t>(static_cast<std::uint64_t>(timeOf(blockStart_)) / 1'000'000u);
    block.data = buffer_.data();
    block.count = static_cast<std::uint32_t>(count);
    const EngineResult result = engine_->Encode(engineHandle_, stream_, &block);
    // The offset advances and pending_ clears even when the engine refuses, and that refusal stays
    // in failure_ so later encodes stop.
    blockStart_ += count;
    pending_ = 0;
    if (result != 0) {
        failure_ = failureOf(result);
        return failure_;
    }
    // A next size of 0 would stall the job: the engine keeps the one it has.
    if (block.nextBlockSize != 0) {
        blockSize_ = block.nextBlockSize;
        // The buffer only grows; a smaller next size uses a prefix of it.
        if (blockSize_ > buffer_.size()) buffer_.assign(blockSize_, 0);
    }
    return S_OK;
}

HRESULT EncodingJob::encode(std::optional<std::int64_t> startNs, const std::uint8_t* data, std::size_t count)
{
    std::lock_guard lock(lock_);
    if (jobState_ != 0 || !stream_) return S_OK;  // no job: passed over
    // A failure from an earlier block is returned again without encoding anything.
    if (failed(failure_)) return failure_;
    if (!data && count) return E_POINTER;
    if (!started_) {
        started_ = true;
        baseNs_ = startNs.value_or(0);
    } else if (startNs) {
        // Expected time of the next byte; a stamp within kAlignmentNs of it is appended as
        // continuous data.
        const std::int64_t end = timeOf(blockStart_ + pending_);
        if (*startNs < end - kAlignmentNs) return S_OK;  // before the running time: not encoded
        // A gap wider than the tolerance flushes the partial block and starts a new run at the
        // given time.
        if (*startNs > end + kAlignmentNs) {
            if (pending_ && failed(handOn(pending_))) return failure_;
            baseNs_ = *startNs;
            blockStart_ = 0;
        }
    }
    // With blockSize 4096, pending 1000 and count 10000: 3096 bytes fill a block, then 4096 more,
    // leaving 2808 pending. A sum equal to blockSize is handed on at once.
    while (pending_ + count >= blockSize_) {
        const std::size_t take = blockSize_ - pending_;
        std::memcpy(buffer_.data() + pending_, data, take);
        data += take;
        count -= take;
        if (failed(handOn(blockSize_))) return failure_;
    }
    if (count) std::memcpy(buffer_.data() + pending_, data, count);
    pending_ += count;
    return S_OK;
}

HRESULT EncodingJob::close()
{
    std::lock_guard lock(lock_);
    if (jobState_ != 0) {
        reset();
        return S_OK;
    }
    // The partial block is sent only while streaming() holds; its failure, like any other, lands
    // in failure_ and becomes the starting result.
    if (streaming() && pending_) handOn(pending_);
    HRESULT result = failure_;
    auto keep = [&result](EngineResult r) {
        // Only the first failure is kept; later ones do not replace it.
        if (r != 0 && succeeded(result)) result = failureOf(r);
    };
    if (stream_) keep(engine_->CloseStream(engineHandle_, stream_, 0));
    keep(engine_->Close(engineHandle_));
    if (packageResult_ == 0) keep(engine_->PackageRelease());
    reset();
    return result;
}

void EncodingJob::release()
{
    // What a failed open acquired, in the order a close gives it back.
    if (jobState_ == 0) {
        if (stream_) engine_->CloseStream(engineHandle_, stream_, 0);
        engine_->Close(engineHandle_);
    }
    if (packageResult_ == 0) engine_->PackageRelease();
    reset();
}

void EncodingJob::reset()
{
    stream_ = nullptr;
    engineHandle_ = nullptr;
    jobState_ = packageResult_ = kClosed;
    // shrink_to_fit asks the vector to give back its memory. format_, failure_ and started_ are
    // left as they were.
    buffer_.clear();
    buffer_.shrink_to_fit();
    pending_ = 0;
}

bool EncodingJob::isOpen() const
{
    std::lock_guard lock(lock_);
    return jobState_ == 0;
}

std::int32_t EncodingJob::state() const
{
    std::lock_guard lock(lock_);
    return jobState_;
}

std::uint32_t EncodingJob::runningTime() const
{
    std::lock_guard lock(lock_);
    if (!format_ || !started_) return 0;
    // Milliseconds at the next byte to be encoded, or 0 before the first sample or without a
    // format.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(timeOf(blockStart_ + pending_)) / 1'000'000u);
}

std::size_t EncodingJob::pending() const
{
    std::lock_guard lock(lock_);
    return pending_;
}

}  // namespace zm::netsound
