#pragma once
// The encoder engine the audio renderer calls: a package that lists its codecs, an engine per
// output file and a stream per engine that takes PCM blocks. Ours writes Ogg Opus through
// GStreamer (audiorate, audioconvert, audioresample, opusenc, oggmux, filesink). Callers reach it
// through the function table, which tests replace with a fake.
//
// Blocks keep the engine's word order; text and data words are pointers here, so a block's size
// word is its size in this build. Every call answers 0 on success and anything else on failure.

#include <cstdint>

namespace zm::encoder {

using EngineResult = std::int32_t;
using EngineHandle = void*;
using StreamHandle = void*;

// Our engine's failures.
enum : EngineResult {
    kEngineOk = 0,
    kEngineBadArgument = 1,   // a null pointer, a wrong size word or an unknown handle
    kEngineCannotCreate = 2,  // the output file cannot be created
    kEngineNoCodec = 3,       // the codec or flavour is not in the table, or the format is not PCM we take
    kEngineNoGstreamer = 4,   // GStreamer or one of its elements is missing
    kEngineStreamFailed = 5,  // the encoding pipeline failed or did not finish in time
};

struct CodecEntry {
    std::uint32_t codec;
    std::uint32_t flavour;
};

// Four-character code of our one codec; its flavours index OpusFlavour's table.
constexpr std::uint32_t kOpusCodec = 0x7375704F;  // "Opus"

struct PackageBlock {
    std::uint32_t size = sizeof(PackageBlock);
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    const CodecEntry* codecs = nullptr;  // filled: the codec table, indexed by the audio codec index
    std::uint32_t codecCount = 0;        // filled: the table's length
};

struct OpenBlock {
    std::uint32_t size = sizeof(OpenBlock);
    std::uint32_t reserved1 = 0;
    std::uint32_t reserved2 = 0;
    const char* title = nullptr;  // UTF-8
    const char* author = nullptr;
    const char* copyright = nullptr;
    std::uint32_t reserved6 = 0;
    const char* file = nullptr;  // the output file's local name
    std::uint32_t reserved8 = 0;
    std::uint32_t reserved9 = 0;
    std::int32_t perfectPlay = 0;
    std::int32_t selectiveRecord = 0;
};

struct StreamBlock {
    std::uint32_t size = sizeof(StreamBlock);
    std::uint32_t streams = 1;
    std::uint32_t reserved2 = 0;
    std::uint32_t codec = 0;
    std::uint32_t flavour = 0;
    const char* name = nullptr;
    std::uint32_t reserved6 = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint32_t channels = 0;
    std::uint32_t blockSize = 0;  // out: the input block size in bytes
    std::uint32_t reserved11 = 0;
};

struct EncodeBlock {
    std::uint32_t size = sizeof(EncodeBlock);
    std::uint32_t reserved1 = 0;
    std::uint32_t time = 0;  // the block's time in milliseconds
    const std::uint8_t* data = nullptr;
    std::uint32_t count = 0;  // bytes; a full block, or fewer for the last one
    std::uint32_t reserved5 = 0;
    std::uint32_t reserved6 = 0;
    std::uint32_t reserved7 = 0;
    std::uint32_t reserved8 = 0;
    std::uint32_t reserved9 = 0;
    std::uint32_t nextBlockSize = 0;  // out: the input block size for the next block
};

struct EngineFunctions {
    EngineResult (*PackageInit)(PackageBlock* package);
    EngineResult (*Open)(EngineHandle* engine, const OpenBlock* open);
    EngineResult (*OpenStream)(EngineHandle engine, StreamHandle* stream, StreamBlock* block);
    EngineResult (*Encode)(EngineHandle engine, StreamHandle stream, EncodeBlock* block);
    EngineResult (*CloseStream)(EngineHandle engine, StreamHandle stream, std::uint32_t flags);
    EngineResult (*Close)(EngineHandle engine);
    EngineResult (*PackageRelease)();
};

// The table in use: ours unless a test installed another.
const EngineFunctions& engineFunctions();
// Installs a table (null: ours again) and returns the one it replaced. Not for use while a job runs.
const EngineFunctions* setEngineFunctions(const EngineFunctions* functions);
// Our Ogg Opus engine.
const EngineFunctions& oggOpusEngine();

}  // namespace zm::encoder

// Our engine's calls, by the names the renderer knows them.
extern "C" {
zm::encoder::EngineResult PNEngine_PackageInit(zm::encoder::PackageBlock* package);
zm::encoder::EngineResult PNEngine_Open(zm::encoder::EngineHandle* engine, const zm::encoder::OpenBlock* open);
zm::encoder::EngineResult PNEngine_OpenStream(zm::encoder::EngineHandle engine, zm::encoder::StreamHandle* stream,
                                              zm::encoder::StreamBlock* block);
zm::encoder::EngineResult PNEngine_Encode(zm::encoder::EngineHandle engine, zm::encoder::StreamHandle stream,
                                          zm::encoder::EncodeBlock* block);
zm::encoder::EngineResult PNEngine_CloseStream(zm::encoder::EngineHandle engine, zm::encoder::StreamHandle stream,
                                               std::uint32_t flags);
zm::encoder::EngineResult PNEngine_Close(zm::encoder::EngineHandle engine);
zm::encoder::EngineResult PNEngine_PackageRelease();
}
