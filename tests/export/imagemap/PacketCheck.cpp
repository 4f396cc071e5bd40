/*
 * Checks image-map packet bytes against the packet layout by reading them through a big-endian
 * cursor that refuses to read past the end. decodePacket first rejects packets over 31120 bytes,
 * then reads the header, the four map coordinates and the counted areas. For each area it checks
 * the coordinate count against the shape, each coordinate, the action, and whether a seek time or
 * a text is set. It returns the first problem as text, or an empty string once every byte has been
 * used.
 */
#include "tests/export/imagemap/PacketCheck.h"

namespace zmtest {

namespace {

class BigEndian {
public:
    BigEndian(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    bool u16(std::uint16_t& v)
    {
        // m_at never passes m_size, so the subtraction cannot wrap.
        if (m_size - m_at < 2) return false;
        v = std::uint16_t(m_bytes[m_at] << 8 | m_bytes[m_at + 1]);
        m_at += 2;
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        std::uint16_t high, low;
        if (!u16(high) || !u16(low)) return false;
        v = std::uint32_t(high) << 16 | low;
        return true;
    }
    bool text(std::string& v)
    {
        std::uint16_t n;
        // A text is a 16-bit length followed by that many bytes; the length must fit in what is
        // left.
        if (!u16(n) || m_size - m_at < n) return false;
        v.assign(reinterpret_cast<const char*>(m_bytes + m_at), n);
        m_at += n;
        return true;
    }
    bool done() const { return m_at == m_size; }

private:
    const std::uint8_t* m_bytes;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Shape 1 takes 3, 4 or an even count from 6 to 24; shape 2 takes 3 or an even count from 6 to 24;
// shape 3 takes only even counts from 6 to 24. Any other shape fails.
bool countFits(std::uint16_t shape, std::size_t n)
{
    const bool evenSix = n >= 6 && n % 2 == 0 && n <= 25;
    switch (shape) {
    case 1: return n == 3 || n == 4 || evenSix;
    case 2: return n == 3 || evenSix;
    case 3: return evenSix;
    }
    return false;
}

}  // namespace

std::string decodePacket(const std::uint8_t* bytes, std::size_t size, DecodedPacket& out)
{
    if (size > 31120) return "larger than the packet buffer";
    BigEndian in(bytes, size);
    std::uint16_t count;
    out = {};
    out.coordinates.resize(4);
    if (!in.u16(out.sequence) || !in.u16(count) || !in.u32(out.start) || !in.u32(out.end)) return "short block header";
    for (auto& c : out.coordinates)
        if (!in.u16(c)) return "short map coordinates";
    for (std::uint16_t i = 0; i < count; ++i) {
        PacketArea a;
        std::uint16_t n;
        if (!in.u32(a.start) || !in.u32(a.end) || !in.u16(a.shape) || !in.u16(n)) return "short area";
        if (!countFits(a.shape, n)) return "coordinate count " + std::to_string(n) + " for shape " + std::to_string(a.shape);
        a.coordinates.resize(n);
        for (auto& c : a.coordinates)
            if (!in.u16(c) || c > 0x7FFF) return "bad area coordinate";
        if (!in.u16(a.action) || !in.u32(a.seek) || !in.text(a.text) || !in.text(a.alt)) return "short action";
        if (a.action < 1 || a.action > 3) return "action " + std::to_string(a.action);
        // Action 3 must carry no text; actions 1 and 2 must carry a zero seek time.
        if (a.action == 3 ? !a.text.empty() : a.seek != 0) return "seek time and text both set";
        if (a.text.size() > 399 || a.alt.size() > 399) return "text longer than a token";
        out.areas.push_back(std::move(a));
    }
    // Trailing bytes after the last area make the packet malformed.
    if (!in.done()) return "bytes after the last area";
    return {};
}

}  // namespace zmtest
