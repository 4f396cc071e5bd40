/*
 * Reads little-endian integers from a byte block by moving pos_ forward through readBytes, which
 * every other read goes through, so a read that is refused for lack of bytes leaves the position
 * where it was.
 */
#include "pipeline/filter/PackedReader.h"

#include <cstring>

namespace zm::pipeline {

bool PackedReader::readBytes(std::uint8_t* out, std::size_t count)
{
    // Compared with remaining() rather than with pos_ + count, so a huge count cannot wrap around
    // and pass the check.
    if (count > remaining()) return false;
    std::memcpy(out, data_ + pos_, count);
    pos_ += count;
    return true;
}

bool PackedReader::readInt32(std::int32_t& out)
{
    std::uint8_t b[4];
    if (!readBytes(b, 4)) return false;
    out = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    return true;
}

bool PackedReader::readCoordinate(std::int32_t& out)
{
    // When the range check fails, out still holds the value read and the four bytes stay consumed.
    return readInt32(out) && out >= -32768 && out <= 32767;
}

bool PackedReader::readInt16(std::int16_t& out)
{
    std::uint8_t b[2];
    if (!readBytes(b, 2)) return false;
    out = static_cast<std::int16_t>(std::uint16_t(b[0]) | (std::uint16_t(b[1]) << 8));
    return true;
}

}  // namespace zm::pipeline
