/*
 * Test double for the encoder engine: constructing a FakeEngine installs a static function table
 * whose callbacks reach the live object through current, and destruction puts the earlier table
 * back. Each callback answers with the result configured in its public field. Every callback but
 * Encode records its name, while Encode records the block it was given. The calls and blocks are
 * stored under the lock, and tests read them through accessors that return copies.
 */
#include "tests/export/audio/FakeEngine.h"

namespace zmtest {

using namespace zm::encoder;

// The callbacks are static, so this is the only way they find their object; a later FakeEngine
// replaces it, and destroying any one clears it.
FakeEngine* FakeEngine::current = nullptr;

FakeEngine::FakeEngine()
{
    // Static so that the table whose address is handed over outlives the constructor.
    static const EngineFunctions functions{&PackageInit, &Open, &OpenStream, &Encode, &CloseStream, &Close, &PackageRelease};
    current = this;
    previous_ = setEngineFunctions(&functions);
}

FakeEngine::~FakeEngine()
{
    // Puts back whatever table was installed before this fake, so engines made one after another
    // each restore the state they found.
    setEngineFunctions(previous_);
    current = nullptr;
}

void FakeEngine::record(const char* call)
{
    std::lock_guard lock(lock_);
    calls_.push_back(call);
}

std::vector<std::string> FakeEngine::calls() const
{
    std::lock_guard lock(lock_);
    return calls_;
}

std::vector<FakeEngine::Block> FakeEngine::blocks() const
{
    std::lock_guard lock(lock_);
    return blocks_;
}

std::vector<std::uint32_t> FakeEngine::times() const
{
    std::vector<std::uint32_t> t;
    for (const Block& b : blocks()) t.push_back(b.time);
    return t;
}

std::size_t FakeEngine::bytes() const
{
    std::size_t n = 0;
    for (const Block& b : blocks()) n += b.bytes.size();
    return n;
}

StreamBlock FakeEngine::stream() const
{
    std::lock_guard lock(lock_);
    return stream_;
}

std::string FakeEngine::file() const
{
    std::lock_guard lock(lock_);
    return file_;
}

std::string FakeEngine::title() const
{
    std::lock_guard lock(lock_);
    return title_;
}

EngineResult FakeEngine::PackageInit(PackageBlock* package)
{
    FakeEngine* self = current;
    self->record("PackageInit");
    self->table_.clear();
    // Entry i is {0x1000 + i, 100 + i}; package points into table_, which stays valid until the
    // next PackageInit rebuilds it.
    for (std::uint32_t i = 0; i < self->codecCount; ++i) self->table_.push_back({0x1000 + i, 100 + i});
    package->codecs = self->table_.data();
    package->codecCount = self->codecCount;
    // The codec table is filled even when the configured answer is a failure.
    return self->packageInit;
}

EngineResult FakeEngine::Open(EngineHandle* engine, const OpenBlock* open)
{
    FakeEngine* self = current;
    self->record("Open");
    std::lock_guard lock(self->lock_);
    self->file_ = open->file;
    self->title_ = open->title;
    *engine = &self->handle_;
    return self->open;
}

EngineResult FakeEngine::OpenStream(EngineHandle, StreamHandle* stream, StreamBlock* block)
{
    FakeEngine* self = current;
    self->record("OpenStream");
    std::lock_guard lock(self->lock_);
    self->stream_ = *block;
    self->stream_.name = nullptr;  // not kept past the call
    // The size handed back here is the one the job uses for its first block; later sizes come from
    // Encode.
    block->blockSize = self->blockSize;
    *stream = &self->handle_;
    return self->openStream;
}

// Encode adds no entry to calls, which is why the expected call lists in the tests never contain
// it.
EngineResult FakeEngine::Encode(EngineHandle, StreamHandle, EncodeBlock* block)
{
    FakeEngine* self = current;
    std::lock_guard lock(self->lock_);
    self->blocks_.push_back({block->time, std::vector<std::uint8_t>(block->data, block->data + block->count)});
    block->nextBlockSize = self->nextBlockSize;
    return self->encode;
}

EngineResult FakeEngine::CloseStream(EngineHandle, StreamHandle, std::uint32_t)
{
    current->record("CloseStream");
    return current->closeStream;
}

EngineResult FakeEngine::Close(EngineHandle)
{
    current->record("Close");
    return current->close;
}

EngineResult FakeEngine::PackageRelease()
{
    current->record("PackageRelease");
    return current->release;
}

}  // namespace zmtest
