#include "data/ByteReader.h"

#include <cstring>

namespace zmdata {

bool ByteReader::take(qsizetype count, const char*& at)
{
    if (count < 0 || count > remaining()) return false;
    at = data_.data() + pos_;
    pos_ += count;
    return true;
}

bool ByteReader::readByte(std::uint8_t& out)
{
    const char* at = nullptr;
    if (!take(1, at)) return false;
    out = static_cast<std::uint8_t>(*at);
    return true;
}

bool ByteReader::readInt16(std::int16_t& out)
{
    const char* at = nullptr;
    if (!take(2, at)) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    out = static_cast<std::int16_t>(std::uint16_t(b[0] | (b[1] << 8)));
    return true;
}

bool ByteReader::readInt32(std::int32_t& out)
{
    const char* at = nullptr;
    if (!take(4, at)) return false;
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    out = static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
    return true;
}

bool ByteReader::readSingle(float& out)
{
    std::int32_t bits = 0;
    if (!readInt32(bits)) return false;
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool ByteReader::readBytes(qsizetype count, QByteArray& out)
{
    const char* at = nullptr;
    if (!take(count, at)) return false;
    out = QByteArray(at, count);
    return true;
}

bool ByteReader::skip(qsizetype count)
{
    const char* at = nullptr;
    return take(count, at);
}

}  // namespace zmdata
