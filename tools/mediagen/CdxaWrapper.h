#pragma once
// Wraps an MPEG program stream into a RIFF CDXA file (.dat) as a video CD holds it: each
// 2048-byte packet in a 2352-byte Mode 2 Form 2 sector (sync, address, sub-header, 2324 data
// bytes, EDC), the room after it filled by a padding packet, so the program-stream demuxer
// reads it as is.

#include <QByteArray>
#include <QString>

namespace zm::mediagen {

class CdxaWrapper {
public:
    static constexpr int kPackSize = 2048;
    static constexpr int kSectorData = 2324;
    static constexpr int kSectorSize = 2352;

    // The wrapped file; empty with `error` set when the stream is not made of 2048-byte packets.
    static QByteArray wrap(const QByteArray& programStream, QString* error);

private:
    static QByteArray sector(int index, const QByteArray& data);
};

}  // namespace zm::mediagen
