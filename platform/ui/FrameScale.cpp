#include "platform/ui/FrameScale.h"

#include "platform/ui/FramePool.h"

#include <cstdint>
#include <vector>

namespace zm {

int FrameScale::sourceIndex(int i, int from, int to)
{
    return static_cast<int>((2 * static_cast<std::int64_t>(i) + 1) * from / (2 * static_cast<std::int64_t>(to)));
}

QImage FrameScale::nearest(const QImage& frame, QSize size)
{
    const QImage source = frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    if (source.isNull() || size.isEmpty() || source.size() == size) return source;
    QImage out = FramePool::image(size);
    if (out.isNull()) return out;
    std::vector<int> columns(static_cast<std::size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x) columns[static_cast<std::size_t>(x)] = sourceIndex(x, source.width(), size.width());
    const auto* bits = source.constBits();
    for (int y = 0; y < size.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(bits + sourceIndex(y, source.height(), size.height()) * source.bytesPerLine());
        auto* to = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) to[x] = from[columns[static_cast<std::size_t>(x)]];
    }
    return out;
}

}  // namespace zm
