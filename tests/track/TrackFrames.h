#pragma once
// Frames for the tracker's tests: seeded noise, and a bright textured patch on dark noise whose
// exact place is the only window with the patch's histogram.

#include "interfaces/Tracer.h"
#include "platform/histolib/Histolib.h"
#include "platform/ui/Canvas.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <ostream>

namespace zm {
inline void PrintTo(const HistRect& r, std::ostream* os)
{
    *os << '(' << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ')';
}
}  // namespace zm

namespace zm::tracer::test {

// Every component uniform in [low, high].
QImage noiseFrame(int w, int h, std::uint32_t seed, int low = 0, int high = 255);
// Dark noise with a bright noise patch of the given size at `at`.
QImage patchFrame(int w, int h, QPoint at, QSize patchSize, std::uint32_t patchSeed);

ComPtr<I_HistmTrack> newTracker();
ComPtr<I_clsLPRECT> newRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
HistRect edges(I_clsLPRECT* rect);

// A canvas that shows a frame at its own size: the tracker's image source.
class FrameSource {
public:
    explicit FrameSource(const QImage& frame);
    void show(const QImage& frame);
    int handle() { return canvas.handle(); }
    Canvas canvas;
};

}  // namespace zm::tracer::test
