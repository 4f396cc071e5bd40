#include "tools/mediagen/CdxaWrapper.h"

#include <QtEndian>

namespace zm::mediagen {

namespace {

constexpr char kPackStart[] = {0, 0, 1, char(0xBA)};

void appendLe32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

char bcd(int v) { return char(((v / 10) << 4) | (v % 10)); }

// A padding-stream packet of `size` bytes (at least 6).
QByteArray padding(int size)
{
    QByteArray p;
    p.append(kPackStart, 3).append(char(0xBE));
    p.append(char((size - 6) >> 8)).append(char((size - 6) & 0xFF));
    p.append(QByteArray(size - 6, char(0xFF)));
    return p;
}

}  // namespace

QByteArray CdxaWrapper::sector(int index, const QByteArray& data)
{
    const int address = index + 150;  // the first data sector follows the 2-second lead-in
    QByteArray s;
    s.reserve(kSectorSize);
    s.append(char(0)).append(QByteArray(10, char(0xFF))).append(char(0));
    s.append(bcd(address / 4500)).append(bcd(address / 75 % 60)).append(bcd(address % 75)).append(char(2));
    const char subHeader[] = {1, 1, 0x62, 0x0F};  // file, channel, Form 2 real-time video, coding
    s.append(subHeader, 4).append(subHeader, 4);
    s.append(data);
    s.append(QByteArray(kSectorSize - s.size(), char(0)));  // the error-detection code is left 0
    return s;
}

QByteArray CdxaWrapper::wrap(const QByteArray& stream, QString* error)
{
    QByteArray body;
    int count = 0;
    for (int at = 0; at < stream.size(); at += kPackSize, ++count) {
        QByteArray pack = stream.mid(at, kPackSize);
        // Each 2048-byte unit starts with a pack header, a further packet of the pack or the end code.
        const bool startCode = pack.size() >= 4 && pack.startsWith(QByteArray(kPackStart, 3)) && uchar(pack[3]) >= 0xB9;
        if (!startCode) {
            if (error) *error = QStringLiteral("The program stream is not made of %1-byte packets").arg(kPackSize);
            return {};
        }
        if (pack.size() == kPackSize) pack.append(padding(kSectorData - kPackSize));
        body.append(sector(count, pack));
    }
    QByteArray out("RIFF");
    appendLe32(out, quint32(4 + 8 + 16 + 8 + body.size()));
    out.append("CDXA").append("fmt ");
    appendLe32(out, 16);
    out.append(QByteArray(16, char(0)));
    out.append("data");
    appendLe32(out, quint32(body.size()));
    out.append(body);
    return out;
}

}  // namespace zm::mediagen
