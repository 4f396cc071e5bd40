#pragma once
// An encoder engine for tests: installed in the engine's function table for its lifetime, it
// answers as configured and records every call and block.

#include "platform/encoder/EncoderEngine.h"

#include <mutex>
#include <string>
#include <vector>

namespace zmtest {

class FakeEngine {
public:
    struct Block {
        std::uint32_t time;
        std::vector<std::uint8_t> bytes;
    };

    FakeEngine();
    ~FakeEngine();
    FakeEngine(const FakeEngine&) = delete;
    FakeEngine& operator=(const FakeEngine&) = delete;

    // What the calls answer.
    zm::encoder::EngineResult packageInit = 0, open = 0, openStream = 0, encode = 0, closeStream = 0, close = 0, release = 0;
    std::uint32_t codecCount = 13;
    std::uint32_t blockSize = 4410;      // from OpenStream
    std::uint32_t nextBlockSize = 4410;  // from each Encode

    // What they were given, in order ("PackageInit", "Open", ...).
    std::vector<std::string> calls() const;
    std::vector<Block> blocks() const;
    std::vector<std::uint32_t> times() const;
    std::size_t bytes() const;  // handed on in all blocks
    zm::encoder::StreamBlock stream() const;
    std::string file() const;
    std::string title() const;

private:
    static FakeEngine* current;
    const zm::encoder::EngineFunctions* previous_;
    void record(const char* call);

    static zm::encoder::EngineResult PackageInit(zm::encoder::PackageBlock* package);
    static zm::encoder::EngineResult Open(zm::encoder::EngineHandle* engine, const zm::encoder::OpenBlock* open);
    static zm::encoder::EngineResult OpenStream(zm::encoder::EngineHandle, zm::encoder::StreamHandle* stream, zm::encoder::StreamBlock* block);
    static zm::encoder::EngineResult Encode(zm::encoder::EngineHandle, zm::encoder::StreamHandle, zm::encoder::EncodeBlock* block);
    static zm::encoder::EngineResult CloseStream(zm::encoder::EngineHandle, zm::encoder::StreamHandle, std::uint32_t);
    static zm::encoder::EngineResult Close(zm::encoder::EngineHandle);
    static zm::encoder::EngineResult PackageRelease();

    mutable std::mutex lock_;
    std::vector<std::string> calls_;
    std::vector<Block> blocks_;
    zm::encoder::StreamBlock stream_;
    std::string file_;
    std::string title_;
    std::vector<zm::encoder::CodecEntry> table_;
    int handle_ = 0;
};

}  // namespace zmtest
