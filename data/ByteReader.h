#pragma once
// Bounds-checked little-endian reads of a content file, either from an image in memory or from
// a file read in bounded pieces (a file of any size is read through a window of fixed size). A
// read that would run past the end fails; a failed read inside the window leaves the position
// where it was.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class QIODevice;

namespace zmdata {

class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}
    // Reads `source` from its current position in pieces of about `piece` bytes.
    explicit ByteReader(QIODevice& source, qsizetype piece = qsizetype(1) << 20);

    bool readByte(std::uint8_t& out);
    bool readInt16(std::int16_t& out);
    bool readInt32(std::int32_t& out);
    bool readSingle(float& out);
    // `count` must not be negative.
    bool readBytes(qsizetype count, QByteArray& out);
    bool skip(qsizetype count);
    // The next `count` bytes in place, valid until the next read; null when fewer remain.
    const char* take(qsizetype count)
    {
        if (count < 0 || count > remaining()) return takeFilled(count);
        const char* at = data_.data() + pos_;
        pos_ += count;
        return at;
    }
    // Up to `count` bytes from the position on, without moving past them.
    QByteArrayView peek(qsizetype count);

    // Little-endian numbers of bytes in hand (from take).
    static std::int16_t int16At(const char* at)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(at);
        return static_cast<std::int16_t>(std::uint16_t(b[0] | (b[1] << 8)));
    }
    static std::int32_t int32At(const char* at)
    {
        const auto* b = reinterpret_cast<const unsigned char*>(at);
        return static_cast<std::int32_t>(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
                                         (std::uint32_t(b[3]) << 24));
    }

    // The file could not be read (as opposed to ending).
    bool failed() const { return failed_; }

private:
    qsizetype remaining() const { return data_.size() - pos_; }
    // Makes `count` bytes available from the position on; false when the file ends first.
    bool fill(qsizetype count);
    const char* takeFilled(qsizetype count);

    QByteArrayView data_;
    qsizetype pos_ = 0;
    QIODevice* source_ = nullptr;
    QByteArray window_;  // the piece of the file in hand, when reading from a file
    qsizetype piece_ = 0;
    bool failed_ = false;
};

}  // namespace zmdata
