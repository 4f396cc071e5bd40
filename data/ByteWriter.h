#pragma once
// Little-endian writes into a growing file image.

#include <QByteArray>
#include <cstdint>

namespace zmdata {

class ByteWriter {
public:
    void writeByte(std::uint8_t v) { out_.append(static_cast<char>(v)); }
    void writeInt16(std::int16_t v);
    void writeInt32(std::int32_t v);
    void writeSingle(float v);
    void writeBytes(const QByteArray& bytes) { out_.append(bytes); }

    const QByteArray& bytes() const { return out_; }
    QByteArray take() { return std::move(out_); }
    void reserve(qsizetype n) { out_.reserve(n); }

private:
    QByteArray out_;
};

}  // namespace zmdata
