/*
 * Serves reads from `data_`, a view of the bytes in hand. When reading from a file, `fill` moves
 * the unread tail to the front of a reusable window and reads more behind it, so memory stays
 * about one piece in size. Each typed read goes through `take`, which gives a pointer into the
 * window.
 */
#include "data/ByteReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace zmdata {

ByteReader::ByteReader(QIODevice& source, qsizetype piece) : source_(&source), piece_(piece) {}

bool ByteReader::fill(qsizetype count)
{
    if (count <= remaining()) return true;
    // A reader over memory has no source, so a short read fails at once. After a device error,
    // `failed_` stays set and no further reads are tried.
    if (!source_ || failed_) return false;
    // Keep what is left of the window at its front and read on behind it.
    const qsizetype left = remaining();
    // The window is at least one piece and grows for a larger request. For example, with 1 MiB
    // pieces, a 3 MiB request gets a 3 MiB window.
    const qsizetype size = std::max(piece_, count);
    if (window_.size() < size) {
        QByteArray grown(size, Qt::Uninitialized);
        // `data_` still points into the old window here, so the tail must be copied before that
        // window is replaced.
        if (left > 0) std::memcpy(grown.data(), data_.data() + pos_, static_cast<std::size_t>(left));
        window_ = std::move(grown);
    } else if (left > 0) {
        // The tail and the front of the window can overlap, so this needs `memmove`.
        std::memmove(window_.data(), data_.data() + pos_, static_cast<std::size_t>(left));
    }
    qsizetype have = left;
    // A read may return fewer bytes than asked for, so the loop goes on until the request is met,
    // the file ends (0) or an error occurs (-1).
    while (have < count) {
        const qint64 n = source_->read(window_.data() + have, window_.size() - have);
        if (n < 0) failed_ = true;
        if (n <= 0) break;
        have += n;
    }
    data_ = QByteArrayView(window_.constData(), have);
    pos_ = 0;
    // On a short fill, the bytes read so far are kept and the position is reset to their start, so
    // nothing is lost and the read position is where it was.
    return count <= have;
}

const char* ByteReader::takeFilled(qsizetype count)
{
    if (count < 0 || !fill(count)) return nullptr;
    const char* at = data_.data() + pos_;
    pos_ += count;
    return at;
}

QByteArrayView ByteReader::peek(qsizetype count)
{
    fill(count);
    // Near the end of the file this returns fewer than `count` bytes.
    return data_.sliced(pos_, std::min(count, remaining()));
}

bool ByteReader::readByte(std::uint8_t& out)
{
    const char* at = take(1);
    if (!at) return false;
    out = static_cast<std::uint8_t>(*at);
    return true;
}

bool ByteReader::readInt16(std::int16_t& out)
{
    const char* at = take(2);
    if (!at) return false;
    out = int16At(at);
    return true;
}

bool ByteReader::readInt32(std::int32_t& out)
{
    const char* at = take(4);
    if (!at) return false;
    out = int32At(at);
    return true;
}

bool ByteReader::readSingle(float& out)
{
    std::int32_t bits = 0;
    if (!readInt32(bits)) return false;
    // The four bytes are taken as the float's bit pattern, not converted as a number.
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool ByteReader::readBytes(qsizetype count, QByteArray& out)
{
    const char* at = take(count);
    if (!at) return false;
    out = QByteArray(at, count);
    return true;
}

bool ByteReader::skip(qsizetype count) { return take(count) != nullptr; }

}  // namespace zmdata
