#pragma once
// Little-endian writes into a growing file image. Runs of numbers are put in place into room
// made for them at once (room and the put functions), not appended a few bytes at a time.

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <cstring>

namespace zmdata {

class ByteWriter {
public:
    void writeByte(std::uint8_t v) { *room(1) = static_cast<char>(v); }
    void writeInt16(std::int16_t v) { put16(room(2), v); }
    void writeInt32(std::int32_t v) { put32(room(4), v); }
    void writeSingle(float v);
    void writeBytes(QByteArrayView bytes);

    // `count` bytes at the end of the image, to be filled in place before the next write.
    char* room(qsizetype count)
    {
        if (count > qsizetype(out_.size()) - size_) grow(count);
        char* at = out_.data() + size_;
        size_ += count;
        return at;
    }
    static void put16(char* at, std::int16_t v)
    {
        const auto u = static_cast<std::uint16_t>(v);
        at[0] = static_cast<char>(u & 0xFF);
        at[1] = static_cast<char>(u >> 8);
    }
    static void put32(char* at, std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        at[0] = static_cast<char>(u & 0xFF);
        at[1] = static_cast<char>((u >> 8) & 0xFF);
        at[2] = static_cast<char>((u >> 16) & 0xFF);
        at[3] = static_cast<char>(u >> 24);
    }

    // Room for `count` bytes in all, ahead of the writes.
    void reserve(qsizetype count)
    {
        if (count > out_.size()) out_.resize(count);
    }
    QByteArray take();

private:
    void grow(qsizetype count);

    QByteArray out_;  // written up to size_, room behind
    qsizetype size_ = 0;
};

}  // namespace zmdata
