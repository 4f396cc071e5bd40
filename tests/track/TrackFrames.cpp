/*
 * Helpers for the tracker tests. noiseFrame fills a frame from a seeded generator, and patchFrame
 * pastes a bright noise patch onto a dark noise background. The remaining functions create the
 * tracker and rectangle objects through the class registry and read a rectangle's edges back into
 * a HistRect, while FrameSource keeps a canvas that presents a frame as the tracker's image
 * source.
 */
#include "tests/track/TrackFrames.h"

#include "platform/automation/ClassRegistry.h"

#include <random>

namespace zm::tracer::test {

QImage noiseFrame(int w, int h, std::uint32_t seed, int low, int high)
{
    // Seeded, so the same arguments always give the same frame.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> component(low, high);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Red and green are drawn into named variables first, because the order in which
            // function arguments are evaluated is unspecified. Without that, the frame could
            // differ between compilers.
            const int r = component(rng);
            const int g = component(rng);
            line[x] = qRgb(r, g, component(rng));
        }
    }
    return img;
}

QImage patchFrame(int w, int h, QPoint at, QSize patchSize, std::uint32_t patchSeed)
{
    // The background stays within 0..63 and the patch within 128..255. The two ranges never
    // overlap, so the patch's histogram cannot be matched by a window that includes background.
    QImage img = noiseFrame(w, h, 7, 0, 63);
    const QImage patch = noiseFrame(patchSize.width(), patchSize.height(), patchSeed, 128, 255);
    for (int y = 0; y < patch.height(); ++y)
        for (int x = 0; x < patch.width(); ++x) img.setPixel(at.x() + x, at.y() + y, patch.pixel(x, y));
    return img;
}

ComPtr<I_HistmTrack> newTracker() { return ClassRegistry::create<I_HistmTrack>(ProgId_HistmTrack); }

ComPtr<I_clsLPRECT> newRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    // Returns a null pointer when the registry creates nothing; the edges are set only on a
    // created object.
    ComPtr<I_clsLPRECT> r = ClassRegistry::create<I_clsLPRECT>(ProgId_clsLPRECT);
    if (r) {
        r->setLeft(left);
        r->setTop(top);
        r->setRight(right);
        r->setBottom(bottom);
    }
    return r;
}

HistRect edges(I_clsLPRECT* rect) { return HistRect{rect->Left(), rect->Top(), rect->Right(), rect->Bottom()}; }

FrameSource::FrameSource(const QImage& frame) { show(frame); }

void FrameSource::show(const QImage& frame)
{
    // The canvas takes the frame's size before the frame is presented, so the source's pixels
    // match the frame one to one.
    canvas.resize(frame.size());
    canvas.presentFrame(frame);
}

}  // namespace zm::tracer::test
