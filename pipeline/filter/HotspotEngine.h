#pragma once
// The hotspot objects of the loaded content: finds each object's outline for a frame's time
// index, paints the effects into the frame and answers hit tests from the last painted frame.
// Painting runs on the streaming thread; everything else on the user-interface thread.

#include "pipeline/filter/EffectPainter.h"
#include "pipeline/filter/Shape.h"

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace zm::pipeline {

// Byte 0 is the effect; bytes 1 to 7 come from a packed block and are carried unread.
using EffectRecord = std::array<std::uint8_t, 8>;

struct EngineObject {
    std::int32_t cursor = 1;                   // 1-based key frame where the last lookup ended
    std::vector<std::unique_ptr<Shape>> keys;  // ascending time, as the content delivers them
};

// What one load builds; the engine takes it over whole.
struct EngineContent {
    std::vector<EffectRecord> defaults;
    std::vector<EngineObject> objects;
};

class HotspotEngine {
public:
    using Trace = std::function<void(std::int32_t timeIndex)>;

    HotspotEngine() = default;
    HotspotEngine(const HotspotEngine&) = delete;
    HotspotEngine& operator=(const HotspotEngine&) = delete;

    // Receives the time index of every frame that is not refused (the frame-number trace).
    void setTrace(Trace trace) { trace_ = std::move(trace); }

    // 0 when the frame was processed; -1 while loading or when memory ran out. `undo`, when
    // given, receives every byte that painting overwrote; `painted`, whether an effect was painted.
    int paintFrame(const FrameBuffer& frame, std::int32_t timeIndex, PaintUndo* undo = nullptr, bool* painted = nullptr);
    // The outlines at `timeIndex` for hit tests, as paintFrame finds them, with nothing painted:
    // for a frame that went by before the content came. 0, or -1 as paintFrame.
    int placeShapes(std::int32_t timeIndex);
    // Whether a frame at the outlines found last would have an effect painted into it now.
    bool wouldPaint();
    // Whether the outlines found last were found in the content loaded now.
    bool outlinesCurrent();
    // -1 when the last painted frame showed no shape; else the first object containing the point, or 0.
    std::int32_t hitTest(std::int32_t x, std::int32_t y);
    int setEffect(std::int32_t object, std::uint8_t effect);
    void restoreDefaultEffectType(std::int32_t object);
    void setEnableAll(bool on) { enableAll_ = on; }
    bool enableAll() const { return enableAll_; }

    // Sets loading, lets `build` fill new content and, when it succeeds, installs it while no
    // frame is painted. A failed build leaves loading set: nothing is painted until a later load.
    bool load(const std::function<bool(EngineContent&)>& build);

    bool loading() const { return loading_; }
    std::size_t objectCount() const { return objectCount_; }
    std::uint8_t workingEffect(std::int32_t object) const;

    // The outline of one object at time index t, or null (key-frame pair lookup and segment rule).
    static std::unique_ptr<Shape> lookupShape(EngineObject& object, std::int32_t t);

private:
    using ShapeList = std::vector<std::unique_ptr<Shape>>;

    // Finds the outlines at `timeIndex` into the list not shown to hit tests, lets `paint` draw
    // them and shows them. Under the content lock.
    template <class Paint>
    int placeAndShow(std::int32_t timeIndex, Paint paint);
    // Bool: whether an effect was painted.
    bool paintShapes(const ShapeList& shapes, const FrameBuffer& frame, PaintUndo* undo);
    // The working effect of the shape's object; none for an object the content does not have.
    std::uint8_t effectOf(const Shape& shape) const;
    void endHitTest();

    std::mutex contentMutex_;  // painting versus installing a load
    std::mutex swapMutex_;     // the three flags and the swap of the two lists

    Trace trace_;
    std::atomic<bool> loading_{false};
    std::atomic<bool> enableAll_{true};
    std::uint64_t generation_ = 0;  // loads installed; under the content lock
    // The load the outlines found last come from; none before any were found.
    std::uint64_t foundGeneration_ = std::numeric_limits<std::uint64_t>::max();
    bool hasTables_ = false;
    std::size_t objectCount_ = 0;
    std::unique_ptr<std::atomic<std::uint8_t>[]> working_;
    EngineContent content_;

    std::array<ShapeList, 2> lists_;
    int front_ = 0;
    bool pendingSwap_ = false;
    bool hitTestRunning_ = false;
    bool painting_ = false;
    SpanList spans_;  // reused for every shape of a frame
};

}  // namespace zm::pipeline
