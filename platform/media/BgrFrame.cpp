#include "platform/media/BgrFrame.h"

#include <cstdint>
#include <cstring>

namespace zm {

namespace {

void padRow(const uchar* in, std::uint32_t* out, int from, int width)
{
    for (int x = from; x < width; ++x, in += 3) out[x] = 0xff000000u | in[0] | std::uint32_t(in[1]) << 8 | std::uint32_t(in[2]) << 16;
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels per shuffle: about a tenth of the time of the byte loop (and of videoconvert's
// BGR -> BGRx, which cost a millisecond of every 720p frame). Each load reads 16 bytes, so the
// last four or five pixels of a row go through the byte loop and no load passes the row's end.
__attribute__((target("ssse3"))) void padRowShuffled(const uchar* in, std::uint32_t* out, int width)
{
    typedef std::uint8_t Bytes __attribute__((vector_size(16)));
    const Bytes spread = {0, 1, 2, 12, 3, 4, 5, 13, 6, 7, 8, 14, 9, 10, 11, 15};
    const Bytes opaque = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    int x = 0;
    for (; x + 6 <= width; x += 4) {
        Bytes pixels;
        std::memcpy(&pixels, in + 3 * x, sizeof pixels);
        const Bytes padded = __builtin_shuffle(pixels, spread) | opaque;
        std::memcpy(out + x, &padded, sizeof padded);
    }
    padRow(in + 3 * x, out, x, width);
}

bool shuffles()
{
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return supported;
}
#endif

}  // namespace

QImage rgb32FromBgr(const uchar* bgr, int width, int height, qsizetype stride)
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return image;
#if defined(__x86_64__) || defined(__i386__)
    const bool shuffled = shuffles();
#endif
    for (int y = 0; y < height; ++y) {
        const uchar* in = bgr + y * stride;
        auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
#if defined(__x86_64__) || defined(__i386__)
        if (shuffled) {
            padRowShuffled(in, out, width);
            continue;
        }
#endif
        padRow(in, out, 0, width);
    }
    return image;
}

}  // namespace zm
