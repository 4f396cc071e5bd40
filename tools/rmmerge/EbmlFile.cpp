/*
 * Decodes EBML variable-length IDs and sizes and walks elements by reading each header with pread
 * where it stands. A walk is bounded by the parent's end and by the file size taken once in the
 * constructor. element() is the step that segment() and children() repeat, each moving from one
 * element's end to the next. write() and makeVoid() patch bytes with pwrite; nothing is inserted
 * or shifted, so every offset found stays valid.
 */
#include "tools/rmmerge/EbmlFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace zm::rmmerge {

namespace {

// Enough bytes for any header, so element() never reads more than 12.
constexpr std::size_t kLongestHeader = 4 + 8;  // a four-byte ID and an eight-byte size

// The count of leading zero bits of `first` plus one: the width of the number it starts.
std::size_t widthOf(std::uint8_t first, std::size_t widest)
{
    std::size_t width = 1;
    while (width <= widest && !(first & (0x80u >> (width - 1)))) ++width;
    return width;
}

}  // namespace

std::uint64_t readEbmlNumber(const std::uint8_t* bytes, std::size_t available, std::size_t& width)
{
    width = 0;
    if (available == 0) return 0;
    const std::size_t w = widthOf(bytes[0], 8);
    if (w > 8 || w > available) return 0;
    // 0xFF >> w keeps only the value bits below the marker. The byte 0x81 gives w = 1 and value 1,
    // and 0x40 0x02 gives w = 2 and value 2.
    std::uint64_t value = bytes[0] & (0xFFu >> w);
    for (std::size_t i = 1; i < w; ++i) value = value << 8 | bytes[i];
    width = w;
    return value;
}

bool parseEbmlHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t offset, EbmlElement& e)
{
    if (available == 0) return false;
    const std::size_t idWidth = widthOf(bytes[0], 4);
    // At least one byte must follow the ID for the size field.
    if (idWidth > 4 || idWidth >= available) return false;
    e.id = 0;
    // The ID keeps its marker bits, as the ebml:: constants do (Segment is 0x18538067).
    for (std::size_t i = 0; i < idWidth; ++i) e.id = e.id << 8 | bytes[i];
    std::size_t sizeWidth = 0;
    const std::uint64_t size = readEbmlNumber(bytes + idWidth, available - idWidth, sizeWidth);
    if (sizeWidth == 0) return false;
    // A size with every value bit set means unknown. In one byte, 0xFF decodes to 0x7F, which
    // equals allOnes for width 1.
    const std::uint64_t allOnes = (std::uint64_t(1) << (7 * sizeWidth)) - 1;
    e.start = offset;
    e.sizeAt = offset + idWidth;
    e.sizeWidth = sizeWidth;
    e.data = e.sizeAt + sizeWidth;
    e.unknownSize = size == allOnes;
    e.end = e.data + size;
    return true;
}

EbmlFile::EbmlFile(int fd) : fd_(fd)
{
    struct stat st {};
    // When fstat fails or the file is empty, size_ stays 0 and every element() lookup fails.
    if (::fstat(fd_, &st) == 0 && st.st_size > 0) size_ = std::uint64_t(st.st_size);
}

bool EbmlFile::element(std::uint64_t at, std::uint64_t limit, EbmlElement& e) const
{
    // Clamping to the file size cuts off a parent that claims more bytes than the file holds.
    limit = std::min(limit, size_);
    if (at >= limit) return false;
    std::vector<std::uint8_t> head;
    // Near the limit fewer than 12 bytes are read, and a header that does not fit fails to parse.
    if (!read(at, std::size_t(std::min<std::uint64_t>(kLongestHeader, limit - at)), head)) return false;
    if (!parseEbmlHeader(head.data(), head.size(), at, e) || e.data > limit) return false;
    if (e.unknownSize) e.end = limit;
    // Rejects any element whose declared size runs past its parent or the file.
    return e.end >= e.data && e.end <= limit;
}

bool EbmlFile::segment(EbmlElement& segment) const
{
    // Steps through the top-level elements from offset 0, the EBML header first. A top-level
    // element of unknown size reaches the end of the file and ends the walk.
    for (std::uint64_t at = 0; element(at, size_, segment); at = segment.end)
        if (segment.id == ebml::kSegment) return true;
    return false;
}

std::vector<EbmlElement> EbmlFile::children(const EbmlElement& parent, std::uint32_t id) const
{
    std::vector<EbmlElement> found;
    EbmlElement child;
    for (std::uint64_t at = parent.data; element(at, parent.end, child); at = child.end) {
        if (id == 0 || child.id == id) found.push_back(child);
        if (child.end == at) break;
    }
    return found;
}

bool EbmlFile::read(std::uint64_t at, std::size_t count, std::vector<std::uint8_t>& bytes) const
{
    bytes.resize(count);
    std::size_t done = 0;
    while (done < count) {
        // Short reads are resumed. A return of 0 (past the end of the file) or an error fails the
        // whole read.
        const ssize_t got = ::pread(fd_, bytes.data() + done, count - done, off_t(at + done));
        if (got <= 0) return false;
        done += std::size_t(got);
    }
    return true;
}

std::vector<std::uint8_t> EbmlFile::payload(const EbmlElement& e) const
{
    std::vector<std::uint8_t> bytes;
    // A failed read gives the same result as an empty payload.
    if (!read(e.data, std::size_t(e.end - e.data), bytes)) bytes.clear();
    return bytes;
}

std::uint64_t EbmlFile::unsignedValue(const EbmlElement& e) const
{
    std::uint64_t value = 0;
    // Big-endian. An empty payload gives 0, and past 8 bytes only the last 8 remain.
    for (std::uint8_t b : payload(e)) value = value << 8 | b;
    return value;
}

bool EbmlFile::write(std::uint64_t at, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Short writes are resumed; 0 or an error fails the write, possibly after part of it was
        // written.
        const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(at + done));
        if (put <= 0) return false;
        done += std::size_t(put);
    }
    return true;
}

bool EbmlFile::makeVoid(const EbmlElement& e)
{
    const std::uint64_t length = e.end - e.start;
    // Fewer than 2 bytes cannot hold an ID and a size.
    if (length < 2) return false;
    // The size field is widened to cover the whole header, so the new header plus its declared
    // payload spans exactly the old element. A 10-byte element gets width 8 and size 1: 1 + 8 + 1
    // = 10. A 2-byte element gets width 1 and size 0.
    const std::size_t width = std::size_t(std::min<std::uint64_t>(8, length - 1));
    std::uint64_t size = length - 1 - width;
    std::vector<std::uint8_t> header(1 + width);
    header[0] = std::uint8_t(ebml::kVoid);
    for (std::size_t i = width; i > 0; --i, size >>= 8) header[i] = std::uint8_t(size);
    // Sets the length marker in the size field's first byte: 0x01 for width 8, so 0x80 is never
    // set there. Only the header is written; the old payload stays in place as skipped bytes.
    header[1] |= std::uint8_t(0x80u >> (width - 1));
    return write(e.start, header);
}

}  // namespace zm::rmmerge
