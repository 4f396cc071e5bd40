#include "data/ByteWriter.h"

#include <cstring>

namespace zmdata {

void ByteWriter::writeInt16(std::int16_t v)
{
    const auto u = static_cast<std::uint16_t>(v);
    const char b[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    out_.append(b, 2);
}

void ByteWriter::writeInt32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
                       static_cast<char>(u >> 24)};
    out_.append(b, 4);
}

void ByteWriter::writeSingle(float v)
{
    std::int32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    writeInt32(bits);
}

}  // namespace zmdata
