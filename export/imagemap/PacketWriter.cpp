/*
 * Writes big-endian values into one buffer allocated once, with m_size as the write position and
 * restart rewinding it. reserve sets a mark that stays set, so after one failed write every later
 * write fails until restart.
 */
#include "export/imagemap/PacketWriter.h"

#include <cstring>

namespace zm::imagemap {

PacketWriter::PacketWriter(std::size_t capacity) : m_data(new std::uint8_t[capacity]), m_capacity(capacity) {}

void PacketWriter::restart()
{
    m_size = 0;
    m_overflow = false;
}

bool PacketWriter::reserve(std::size_t bytes)
{
    // Comparing against the room left cannot wrap, because m_size never passes m_capacity.
    if (m_overflow || bytes > m_capacity - m_size) {
        m_overflow = true;
        return false;
    }
    return true;
}

void PacketWriter::put16(std::uint16_t value)
{
    if (!reserve(2)) return;
    m_data[m_size++] = std::uint8_t(value >> 8);
    m_data[m_size++] = std::uint8_t(value);
}

void PacketWriter::put32(std::uint32_t value)
{
    // Reserving all 4 bytes first means a 32-bit value is written whole or not at all.
    if (!reserve(4)) return;
    put16(std::uint16_t(value >> 16));
    put16(std::uint16_t(value));
}

void PacketWriter::putText(std::string_view text)
{
    if (!reserve(2 + text.size())) return;
    put16(std::uint16_t(text.size()));
    std::memcpy(m_data.get() + m_size, text.data(), text.size());
    m_size += text.size();
}

void PacketWriter::patch16(std::size_t offset, std::uint16_t value)
{
    // Only bytes already written are rewritten; the size does not change.
    if (offset + 2 > m_size) return;
    m_data[offset] = std::uint8_t(value >> 8);
    m_data[offset + 1] = std::uint8_t(value);
}

}  // namespace zm::imagemap
