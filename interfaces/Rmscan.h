#pragma once
// The image-map plug-in rmscan.so: the seven functions through which the merge tool opens an
// image-map text, reads its one stream header and one packet per MAP block. The plug-in is loaded
// with dlopen from the merge tool's plug-in folder; the function-pointer types below serve that.
//
// Layouts are fixed: the stream header is 58 bytes, packed, numbers in the machine's byte order;
// the packet header 10 bytes, machine order; packets are big-endian. Pointers are 64 bits wide here,
// so the header's three 4-byte "pointer" fields hold the offset of their data from the start of the
// header (0 for none); the mime type's text follows the header in the same block.

#include <cstdint>

extern "C" {

#pragma pack(push, 1)
struct RmMediaProperties {
    std::uint32_t objectId;            // kRmMediaPropertiesId
    std::uint32_t size;                // 46 + the three lengths: 71
    std::uint16_t objectVersion;       // 0
    std::uint16_t streamNumber;        // 0
    std::uint32_t maxBitRate;          // bits per second
    std::uint32_t avgBitRate;
    std::uint32_t maxPacketSize;       // 0
    std::uint32_t avgPacketSize;       // 0
    std::uint32_t startTime;           // 0
    std::uint32_t preroll;             // milliseconds
    std::uint32_t duration;            // milliseconds
    std::uint8_t streamNameLength;     // 0
    std::uint32_t streamName;          // offset, 0: none
    std::uint8_t mimeTypeLength;       // 25
    std::uint32_t mimeType;            // offset of "application/x-pn-imagemap" (no terminator counted)
    std::uint32_t typeSpecificLength;  // 0
    std::uint32_t typeSpecificData;    // offset, 0: none
};

struct RmPacketHeader {
    std::uint32_t time;            // the block's START, milliseconds
    std::uint16_t streamNumber;    // 0
    std::uint16_t sequenceNumber;  // low 16 bits of the library-wide packet counter
    std::uint16_t flags;           // 2
};
#pragma pack(pop)

static_assert(sizeof(RmMediaProperties) == 58, "the stream header is 58 bytes");
static_assert(sizeof(RmPacketHeader) == 10, "the packet header is 10 bytes");

constexpr std::uint32_t kRmMediaPropertiesId = 0x4D445052;  // "MDPR"
constexpr std::uint32_t kRmPacketBufferSize = 31120;         // the largest packet of one block
constexpr char kRmImageMapMimeType[] = "application/x-pn-imagemap";

struct RmFile;  // opaque handle

#define RMSCAN_API __attribute__((visibility("default")))

// The exports of rmscan.so (the names are looked up undecorated).
RMSCAN_API RmFile* RMFile_Open(const char* path);
RMSCAN_API void RMFile_Close(RmFile* handle);
RMSCAN_API std::int32_t RMFile_NumMediaHeaders(RmFile* handle);
RMSCAN_API RmMediaProperties* RMFile_ReadMediaProperties(RmFile* handle, std::int32_t index, std::uint32_t* size);
RMSCAN_API std::int32_t RMFile_ReadContent(RmFile* handle, void* content);
RMSCAN_API const std::uint8_t* RMFile_ReadPacket(RmFile* handle, RmPacketHeader* header, std::uint32_t* size);
RMSCAN_API void RMFile_ReadFree(RmFile* handle, const std::uint8_t* packet);

using RMFile_OpenFn = RmFile* (*)(const char*);
using RMFile_CloseFn = void (*)(RmFile*);
using RMFile_NumMediaHeadersFn = std::int32_t (*)(RmFile*);
using RMFile_ReadMediaPropertiesFn = RmMediaProperties* (*)(RmFile*, std::int32_t, std::uint32_t*);
using RMFile_ReadContentFn = std::int32_t (*)(RmFile*, void*);
using RMFile_ReadPacketFn = const std::uint8_t* (*)(RmFile*, RmPacketHeader*, std::uint32_t*);
using RMFile_ReadFreeFn = void (*)(RmFile*, const std::uint8_t*);

}  // extern "C"

// The text an offset field of the stream header names, or nullptr for offset 0.
inline const char* rmMediaPropertiesText(const RmMediaProperties* header, std::uint32_t offset)
{
    return offset == 0 ? nullptr : reinterpret_cast<const char*>(header) + offset;
}
