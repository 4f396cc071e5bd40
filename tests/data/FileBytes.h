#pragma once
// Builds content-file bytes by hand, field by field, the way the file layout describes them:
// the expectations of the file tests do not come from the writer under test.

#include <QByteArray>
#include <cstdint>
#include <cstring>

namespace zmtest {

class FileBytes {
public:
    FileBytes& byte(std::uint8_t v)
    {
        bytes.append(static_cast<char>(v));
        return *this;
    }
    FileBytes& i16(std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        return byte(u & 0xFF).byte(u >> 8);
    }
    FileBytes& i32(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        return byte(u & 0xFF).byte((u >> 8) & 0xFF).byte((u >> 16) & 0xFF).byte(u >> 24);
    }
    FileBytes& f32(float v)
    {
        std::int32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    FileBytes& raw(const QByteArray& b)
    {
        bytes.append(b);
        return *this;
    }
    // A text with its Integer byte count in front.
    FileBytes& text(const QByteArray& b) { return i16(static_cast<std::int16_t>(b.size())).raw(b); }
    FileBytes& zeros(int n) { return raw(QByteArray(n, '\0')); }

    // Tagged items of format 2.0.
    FileBytes& textItem(std::int16_t tag, const QByteArray& b) { return i16(tag).text(b); }
    FileBytes& intItem(std::int16_t tag, std::int16_t v) { return i16(tag).i16(2).i16(v); }
    FileBytes& longItem(std::int16_t tag, std::int32_t v) { return i16(tag).i16(4).i32(v); }
    FileBytes& singleItem(std::int16_t tag, float v) { return i16(tag).i16(4).f32(v); }
    FileBytes& endList() { return i16(-1); }

    // "Zelmarin Content File.", 0x1A, the version bytes.
    FileBytes& signature(std::uint8_t major, std::uint8_t minor) { return raw("Zelmarin Content File.").byte(0x1A).byte(major).byte(minor); }
    // The format 2.0 header; a revision of -1 has no second Integer.
    FileBytes& header20(std::int16_t revision = 2)
    {
        signature(2, 0).i16(revision);
        return revision == -1 ? *this : i16(-1);
    }

    QByteArray bytes;
};

}  // namespace zmtest
