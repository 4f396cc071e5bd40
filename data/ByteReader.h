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
    const char* take(qsizetype count);
    // Up to `count` bytes from the position on, without moving past them.
    QByteArrayView peek(qsizetype count);

    // The file could not be read (as opposed to ending).
    bool failed() const { return failed_; }

private:
    qsizetype remaining() const { return data_.size() - pos_; }
    // Makes `count` bytes available from the position on; false when the file ends first.
    bool fill(qsizetype count);

    QByteArrayView data_;
    qsizetype pos_ = 0;
    QIODevice* source_ = nullptr;
    QByteArray window_;  // the piece of the file in hand, when reading from a file
    qsizetype piece_ = 0;
    bool failed_ = false;
};

}  // namespace zmdata
