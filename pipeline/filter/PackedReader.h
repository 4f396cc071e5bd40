#pragma once
// Bounds-checked reader of a packed content block: little-endian 32-bit and 16-bit integers.

#include <cstddef>
#include <cstdint>

namespace zm::pipeline {

class PackedReader {
public:
    PackedReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    bool readInt32(std::int32_t& out);
    bool readInt16(std::int16_t& out);
    // A 32-bit geometry field; refused outside the 16-bit range spans can carry, which also keeps
    // a damaged block from asking for billions of rows.
    bool readCoordinate(std::int32_t& out);
    bool readBytes(std::uint8_t* out, std::size_t count);
    std::size_t remaining() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace zm::pipeline
