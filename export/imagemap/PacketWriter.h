#pragma once
// Big-endian writes into one fixed-size packet buffer. A write that would pass the end sets the
// overflow mark and writes nothing, so an oversize block is refused instead of overrunning.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace zm::imagemap {

class PacketWriter {
public:
    explicit PacketWriter(std::size_t capacity);

    void restart();
    void put16(std::uint16_t value);
    void put32(std::uint32_t value);
    void putText(std::string_view text);  // 16-bit length, then the bytes without terminator
    void patch16(std::size_t offset, std::uint16_t value);

    std::size_t size() const { return m_size; }
    bool overflowed() const { return m_overflow; }
    const std::uint8_t* data() const { return m_data.get(); }

private:
    bool reserve(std::size_t bytes);

    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    bool m_overflow = false;
};

}  // namespace zm::imagemap
