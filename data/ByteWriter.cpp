/*
 * Writes floats as their bit pattern, and `grow` at least doubles the buffer, to no less than 4096
 * bytes. For example, a first 4-byte write gives a 4096-byte buffer. `take` cuts off the spare
 * room.
 */
#include "data/ByteWriter.h"

#include <algorithm>

namespace zmdata {

void ByteWriter::writeSingle(float v)
{
    std::int32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    writeInt32(bits);
}

void ByteWriter::writeBytes(QByteArrayView bytes)
{
    if (!bytes.isEmpty()) std::memcpy(room(bytes.size()), bytes.data(), static_cast<std::size_t>(bytes.size()));
}

void ByteWriter::grow(qsizetype count)
{
    out_.resize(std::max<qsizetype>({size_ + count, 2 * out_.size(), 4096}));
}

QByteArray ByteWriter::take()
{
    out_.truncate(size_);
    size_ = 0;
    return std::move(out_);
}

}  // namespace zmdata
