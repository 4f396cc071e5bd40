/*
 * Reads a 16-bit byte count, then that many bytes, and converts them from the code page to
 * Unicode.
 */
#include "data/TextField.h"

#include "platform/system/CodePage.h"

namespace zmdata {

ReadEnd readText(ByteReader& in, QString& out)
{
    std::int16_t n = 0;
    if (!in.readInt16(n)) return ReadEnd::Truncated;
    if (n < 0) return ReadEnd::Fault;
    QByteArray bytes;
    if (!in.readBytes(n, bytes)) return ReadEnd::Truncated;
    out = zm::CodePage::toUnicode(bytes);
    return ReadEnd::Complete;
}

}  // namespace zmdata
