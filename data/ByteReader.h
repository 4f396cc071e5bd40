#pragma once
// Bounds-checked little-endian reads from a file image in memory. A read that would run past
// the end fails and leaves the position where it was.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace zmdata {

class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : data_(data) {}

    bool readByte(std::uint8_t& out);
    bool readInt16(std::int16_t& out);
    bool readInt32(std::int32_t& out);
    bool readSingle(float& out);
    // `count` must not be negative.
    bool readBytes(qsizetype count, QByteArray& out);
    bool skip(qsizetype count);

    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }

private:
    bool take(qsizetype count, const char*& at);

    QByteArrayView data_;
    qsizetype pos_ = 0;
};

}  // namespace zmdata
