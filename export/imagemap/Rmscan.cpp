// The exports of rmscan.so. The packet counter is library-wide (packets are numbered across every
// open of the loaded library); the file, the reading state and the packet buffer belong to the
// handle, so two open handles never overwrite each other's packets.

#include "interfaces/Rmscan.h"

#include "export/imagemap/MapMessages.h"
#include "export/imagemap/MapReader.h"
#include "export/imagemap/StreamRate.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

using namespace zm::imagemap;

namespace {

// Shared by every handle and advanced by the measuring pass in RMFile_Open too; a packet's
// sequence is its low 16 bits, so sequences wrap after 65536 packets.
std::uint32_t g_packetCounter = 0;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// sizeof counts the string's terminating null, removed here; the block keeps room for it with the
// +1 below.
constexpr std::uint32_t kMimeTypeLength = sizeof(kRmImageMapMimeType) - 1;
constexpr std::uint32_t kHeaderBlockSize = sizeof(RmMediaProperties) + kMimeTypeLength + 1;

std::unique_ptr<std::uint8_t[]> makeHeader(std::uint32_t duration, std::uint32_t rate, std::uint32_t preroll)
{
    // Zeroed and allocated without throwing; a null block makes openPass fail the open.
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kHeaderBlockSize]());
    if (!block) return block;
    RmMediaProperties header{};
    header.objectId = kRmMediaPropertiesId;
    header.size = 46 + kMimeTypeLength;
    header.maxBitRate = rate;
    header.avgBitRate = rate;
    header.preroll = preroll;
    header.duration = duration;
    header.mimeTypeLength = std::uint8_t(kMimeTypeLength);
    // The offset of the type text, which is copied just after the structure in the same block.
    header.mimeType = sizeof(RmMediaProperties);
    std::memcpy(block.get(), &header, sizeof header);
    std::memcpy(block.get() + sizeof header, kRmImageMapMimeType, kMimeTypeLength + 1);
    return block;
}

}  // namespace

struct RmFile {
    // file is declared before reader, so it is already set when file.get() is passed to the
    // reader.
    RmFile(FilePtr f) : file(std::move(f)), reader(file.get(), stderr) {}

    FilePtr file;
    MapReader reader;
    std::uint32_t duration = 0;
    std::unique_ptr<std::uint8_t[]> header;
    std::unique_ptr<PacketWriter> packet;  // made on the first read
};

namespace {

RmFile* openPass(const char* path, std::uint32_t rate, std::uint32_t preroll)
{
    // A null path fails the same way as a file that cannot be opened, with the DURATION message.
    FilePtr file(path ? std::fopen(path, "rb") : nullptr);
    if (!file) {
        reportDurationError(stderr);
        return nullptr;
    }
    std::unique_ptr<RmFile> handle(new (std::nothrow) RmFile(std::move(file)));
    if (!handle) return nullptr;
    const auto duration = handle->reader.readDuration();
    // readDuration has already printed its message.
    if (!duration) return nullptr;
    handle->duration = *duration;
    handle->header = makeHeader(*duration, rate, preroll);
    // Without a header the unique_ptr deletes the handle, which closes the file.
    return handle->header ? handle.release() : nullptr;
}

}  // namespace

extern "C" {

RmFile* RMFile_Open(const char* path)
{
    try {
        // First pass, with rate and preroll 0, reads every packet only to measure sizes and times;
        // a zero duration returns this pass unmeasured.
        RmFile* first = openPass(path, 0, 0);
        if (!first || first->duration == 0) return first;
        StreamRate stream(first->duration);
        RmPacketHeader packetHeader{};
        std::uint32_t size = 0;
        while (RMFile_ReadPacket(first, &packetHeader, &size)) stream.add(packetHeader.time, size);
        RMFile_Close(first);
        // The file is reopened so packets are read again from the start; their sequences continue
        // after those the first pass used.
        return openPass(path, stream.rate(), stream.preroll());
    } catch (...) {
        return nullptr;  // nothing thrown leaves the library
    }
}

void RMFile_Close(RmFile* handle) { delete handle; }

// One header exactly when the open built it.
std::int32_t RMFile_NumMediaHeaders(RmFile* handle) { return handle && handle->header ? 1 : 0; }

RmMediaProperties* RMFile_ReadMediaProperties(RmFile* handle, std::int32_t index, std::uint32_t* size)
{
    if (!handle || !handle->header || index != 0) return nullptr;
    auto* header = reinterpret_cast<RmMediaProperties*>(handle->header.get());
    if (size) *size = header->size;
    return header;
}

std::int32_t RMFile_ReadContent(RmFile*, void*) { return 0; }

const std::uint8_t* RMFile_ReadPacket(RmFile* handle, RmPacketHeader* header, std::uint32_t* size)
{
    if (!handle) return nullptr;
    try {
        // Allocated once per handle and reused for every packet.
        if (!handle->packet) handle->packet = std::make_unique<PacketWriter>(kRmPacketBufferSize);
        const auto sequence = std::uint16_t(g_packetCounter);
        std::uint32_t start = 0;
        // The returned pointer stays valid only until the next read or the close of this handle.
        if (handle->reader.readBlock(*handle->packet, sequence, start) != BlockResult::Packet) return nullptr;
        if (header) *header = RmPacketHeader{start, 0, sequence, 2};
        if (size) *size = std::uint32_t(handle->packet->size());
        // Advanced only after a packet is written, so a failed read uses up no sequence.
        ++g_packetCounter;
        return handle->packet->data();
    } catch (...) {
        return nullptr;
    }
}

// Nothing to free: the packet buffer belongs to the handle.
void RMFile_ReadFree(RmFile*, const std::uint8_t*) {}

}  // extern "C"
