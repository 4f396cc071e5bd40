/*
 * Implements the engine's C calls over OggOpusStream. PackageInit lists one Opus codec entry per
 * flavour. Open creates the output file and a heap Engine whose address becomes the handle.
 * OpenStream starts that engine's single stream, Encode feeds it PCM blocks, and CloseStream or
 * Close finish it. Every call that takes a handle first looks it up in a locked set of live
 * engines.
 */
#include "platform/encoder/EncoderEngine.h"

#include "platform/encoder/OggOpusStream.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace zm::encoder {

namespace {

// State behind one EngineHandle: the name and tags kept from Open for the stream OpenStream starts
// later. The stream is null before that and again after CloseStream.
struct Engine {
    std::string file;
    StreamTags tags;
    std::unique_ptr<OggOpusStream> stream;
};

// Handles are checked against the live ones, so a stale or foreign handle is refused.
std::mutex liveLock;
std::set<Engine*> liveEngines;

// Returns the handle as an Engine only while Open has inserted it and Close has not yet erased it;
// null and foreign pointers give null.
Engine* engineOf(EngineHandle handle)
{
    std::lock_guard lock(liveLock);
    auto* engine = static_cast<Engine*>(handle);
    return liveEngines.count(engine) ? engine : nullptr;
}

// Our one codec in each of its flavours, built once.
const std::vector<CodecEntry>& codecTable()
{
    // Entry i carries flavour i, so a codec index equals an OpusFlavours index. Because the table
    // is static, the data PackageInit hands out stays valid.
    static const std::vector<CodecEntry> table = [] {
        std::vector<CodecEntry> t;
        for (std::uint32_t i = 0; i < OpusFlavours::count(); ++i) t.push_back({kOpusCodec, i});
        return t;
    }();
    return table;
}

std::atomic<const EngineFunctions*> installed{nullptr};

std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

const EngineFunctions& oggOpusEngine()
{
    static const EngineFunctions functions{&PNEngine_PackageInit, &PNEngine_Open,  &PNEngine_OpenStream,    &PNEngine_Encode,
                                           &PNEngine_CloseStream, &PNEngine_Close, &PNEngine_PackageRelease};
    return functions;
}

const EngineFunctions& engineFunctions()
{
    const EngineFunctions* f = installed.load();
    return f ? *f : oggOpusEngine();
}

const EngineFunctions* setEngineFunctions(const EngineFunctions* functions)
{
    // Null restores ours. The return is never null: it names our table when nothing had been
    // installed.
    const EngineFunctions* previous = installed.exchange(functions);
    return previous ? previous : &oggOpusEngine();
}

}  // namespace zm::encoder

using namespace zm::encoder;

extern "C" EngineResult PNEngine_PackageInit(PackageBlock* package)
{
    // The size word must equal this build's size, so a block laid out differently is refused.
    if (!package || package->size != sizeof(PackageBlock)) return kEngineBadArgument;
    if (!OggOpusStream::available()) return kEngineNoGstreamer;
    package->codecs = codecTable().data();
    package->codecCount = static_cast<std::uint32_t>(codecTable().size());
    return kEngineOk;
}

extern "C" EngineResult PNEngine_Open(EngineHandle* engine, const OpenBlock* open)
{
    if (!engine || !open || open->size != sizeof(OpenBlock) || !open->file || !*open->file) return kEngineBadArgument;
    *engine = nullptr;
    // The output file exists from here on, as the renderer expects; the stream writes it.
    std::FILE* created = std::fopen(open->file, "wb");
    // wb creates or empties the file. Closing it at once leaves it zero-length until the
    // pipeline's filesink writes the same name.
    if (!created) return kEngineCannotCreate;
    std::fclose(created);
    auto* e = new Engine{open->file, {textOf(open->title), textOf(open->author), textOf(open->copyright)}, nullptr};
    std::lock_guard lock(liveLock);
    liveEngines.insert(e);
    *engine = e;
    return kEngineOk;
}

extern "C" EngineResult PNEngine_OpenStream(EngineHandle engine, StreamHandle* stream, StreamBlock* block)
{
    Engine* e = engineOf(engine);
    if (!e || !stream || !block || block->size != sizeof(StreamBlock)) return kEngineBadArgument;
    *stream = nullptr;
    // A second stream is refused only while the first is open; CloseStream clears it.
    if (e->stream) return kEngineBadArgument;  // one stream per file
    const OpusFlavour* flavour = block->codec == kOpusCodec ? OpusFlavours::at(block->flavour) : nullptr;
    if (!flavour) return kEngineNoCodec;
    e->stream = OggOpusStream::start(e->file, {block->samplesPerSecond, block->bitsPerSample, block->channels}, *flavour, e->tags);
    if (!e->stream) return kEngineNoCodec;
    block->blockSize = e->stream->blockSize();
    *stream = e->stream.get();
    return kEngineOk;
}

extern "C" EngineResult PNEngine_Encode(EngineHandle engine, StreamHandle stream, EncodeBlock* block)
{
    Engine* e = engineOf(engine);
    if (!e || !e->stream || stream != e->stream.get() || !block || block->size != sizeof(EncodeBlock)) return kEngineBadArgument;
    // Blocks above the reported size are refused; shorter ones, such as a final partial block,
    // pass.
    if (block->count > e->stream->blockSize()) return kEngineBadArgument;
    const bool ok = e->stream->encode(block->time, block->data, block->count);
    block->nextBlockSize = e->stream->blockSize();
    return ok ? kEngineOk : kEngineStreamFailed;
}

extern "C" EngineResult PNEngine_CloseStream(EngineHandle engine, StreamHandle stream, std::uint32_t)
{
    Engine* e = engineOf(engine);
    if (!e || !e->stream || stream != e->stream.get()) return kEngineBadArgument;
    // The flags word is unused. The stream is destroyed even when finishing failed, which stops
    // its pipeline.
    const bool whole = e->stream->finish();
    e->stream.reset();
    return whole ? kEngineOk : kEngineStreamFailed;
}

extern "C" EngineResult PNEngine_Close(EngineHandle engine)
{
    Engine* e = engineOf(engine);
    if (!e) return kEngineBadArgument;
    {
        std::lock_guard lock(liveLock);
        // Erasing first makes later calls with this handle fail their lookup before the Engine is
        // deleted.
        liveEngines.erase(e);
    }
    // A stream still open is finished first, so the file is whole.
    const bool whole = !e->stream || e->stream->finish();
    delete e;
    return whole ? kEngineOk : kEngineStreamFailed;
}

extern "C" EngineResult PNEngine_PackageRelease() { return kEngineOk; }
