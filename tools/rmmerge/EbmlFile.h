#pragma once
// The elements of an EBML (Matroska) file, read and patched in place through a file descriptor:
// element headers are read where they stand, payloads only when asked for, and nothing moves.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zm::rmmerge {

struct EbmlElement {
    std::uint32_t id = 0;
    std::uint64_t start = 0;      // of the ID
    std::uint64_t sizeAt = 0;     // of the size field
    std::size_t sizeWidth = 0;
    std::uint64_t data = 0;       // of the payload
    std::uint64_t end = 0;        // past the payload
    bool unknownSize = false;     // the size field says "unknown": the payload runs to the parent's end
};

namespace ebml {
inline constexpr std::uint32_t kSegment = 0x18538067, kSeekHead = 0x114D9B74, kSeek = 0x4DBB, kSeekId = 0x53AB,
                               kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackNumber = 0xD7, kTrackType = 0x83,
                               kName = 0x536E, kCluster = 0x1F43B675, kSimpleBlock = 0xA3, kCues = 0x1C53BB6B,
                               kCuePoint = 0xBB, kTags = 0x1254C367, kTag = 0x7373, kSimpleTag = 0x67C8,
                               kTagString = 0x4487, kVoid = 0xEC, kCodecId = 0x86, kFlagDefault = 0x88,
                               kInfo = 0x1549A966, kTimecodeScale = 0x2AD7B1, kTimecode = 0xE7, kBlockGroup = 0xA0,
                               kBlock = 0xA1, kBlockDuration = 0x9B;
inline constexpr std::uint64_t kAudioTrack = 0x02, kSubtitleTrack = 0x11, kMetadataTrack = 0x21;
}  // namespace ebml

// Reads the header of the element whose ID is the first of `available` bytes, found at `offset`
// of the file. False when the bytes hold no complete header. `end` is the size field's word,
// not clamped to anything.
bool parseEbmlHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t offset, EbmlElement& element);

// The variable-length number at the start of `bytes` (a block's track number): its value and
// width, or a width of 0 when the bytes hold none.
std::uint64_t readEbmlNumber(const std::uint8_t* bytes, std::size_t available, std::size_t& width);

class EbmlFile {
public:
    explicit EbmlFile(int fd);

    // The element whose header starts at `at`, inside a parent that ends at `limit`; false when
    // no whole header is there or the element would pass the limit. An element of unknown size
    // ends at the limit.
    bool element(std::uint64_t at, std::uint64_t limit, EbmlElement& element) const;
    // The file's first Segment; false when there is none.
    bool segment(EbmlElement& segment) const;
    // The children of `parent` with ID `id` (every child when `id` is 0), in file order. Reading
    // stops at the first child that cannot be read.
    std::vector<EbmlElement> children(const EbmlElement& parent, std::uint32_t id = 0) const;

    bool read(std::uint64_t at, std::size_t count, std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> payload(const EbmlElement& element) const;  // empty when unreadable
    std::uint64_t unsignedValue(const EbmlElement& element) const;         // of an unsigned-integer element
    bool write(std::uint64_t at, const std::vector<std::uint8_t>& bytes);

    // Turns `element` into a Void element of the same length, which readers skip.
    bool makeVoid(const EbmlElement& element);

private:
    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace zm::rmmerge
