/*
 * Scales RGB32 frames by nearest neighbour into images from the FramePool, row by row: each
 * destination row is copied from the row above, copied whole from the source, or gathered through
 * a precomputed column table.
 */
#include "platform/ui/FrameScale.h"

#include "platform/ui/FramePool.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace zm {

int FrameScale::sourceIndex(int i, int from, int to)
{
    // The 64-bit products keep (2i+1)*from from overflowing int. Doubling 3 to 6 gives indices
    // 0,0,1,1,2,2, and halving 6 to 3 gives 1,3,5, the centre of each pair.
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * from / (2 * static_cast<std::int64_t>(to)));
}

QImage FrameScale::nearest(const QImage& frame, QSize size)
{
    const QImage source = frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    // A null or empty target size, or an unchanged one, returns the converted frame itself rather
    // than a pooled copy.
    if (source.isNull() || size.isEmpty() || source.size() == size) return source;
    QImage out = FramePool::image(size);
    if (out.isNull()) return out;
    const int width = size.width();
    const std::size_t rowBytes = std::size_t(width) * sizeof(std::uint32_t);
    // A source as wide as the picture gives whole rows; otherwise a table of columns.
    const bool sameWidth = source.width() == width;
    // The table stays empty for an unchanged width, so the loop below builds nothing.
    std::vector<int> columns(sameWidth ? 0 : static_cast<std::size_t>(width));
    for (std::size_t x = 0; x < columns.size(); ++x) columns[x] = sourceIndex(int(x), source.width(), width);
    const uchar* bits = source.constBits();
    uchar* outBits = out.bits();
    // Starting at -1 keeps the first row from matching, so it is always filled from the source.
    int previousRow = -1;
    for (int y = 0; y < size.height(); ++y) {
        const int row = sourceIndex(y, source.height(), size.height());
        auto* to = reinterpret_cast<std::uint32_t*>(outBits + qsizetype(y) * out.bytesPerLine());
        const auto* from = reinterpret_cast<const std::uint32_t*>(bits + qsizetype(row) * source.bytesPerLine());
        // The row above has already been filled from the same source row, so one memcpy replaces a
        // second gather. This happens only when enlarging in height.
        if (row == previousRow) std::memcpy(to, outBits + qsizetype(y - 1) * out.bytesPerLine(), rowBytes);  // enlarged: a row again
        else if (sameWidth) std::memcpy(to, from, rowBytes);
        else
            for (int x = 0; x < width; ++x) to[x] = from[columns[static_cast<std::size_t>(x)]];
        previousRow = row;
    }
    return out;
}

}  // namespace zm
