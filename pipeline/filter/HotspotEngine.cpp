/*
 * Keeps the loaded content under contentMutex_ and two outline lists under swapMutex_. A frame
 * pass looks up each object's outline at the time index into the back list, paints it and then
 * makes it the front list. hitTest reads only the front list, and a swap that falls during a hit
 * test waits for endHitTest. load installs new content under the lock and counts generations so
 * that stale outlines can be detected.
 */
#include "pipeline/filter/HotspotEngine.h"

#include <new>

namespace zm::pipeline {

std::unique_ptr<Shape> HotspotEngine::lookupShape(EngineObject& object, std::int32_t t)
{
    auto& k = object.keys;
    const auto n = static_cast<std::int32_t>(k.size());
    auto time = [&](std::int32_t i) { return k[static_cast<std::size_t>(i - 1)]->time; };
    if (n == 0) return nullptr;
    if (n == 1) {
        if (t != time(1)) return nullptr;
        auto copy = k[0]->newSame();
        k[0]->copyTo(*copy);
        copy->time = k[0]->time;
        return copy;
    }
    if (t < time(1) || t > time(n)) return nullptr;

    std::int32_t& c = object.cursor;
    if (c < 1 || c > n - 1) c = 1;
    // Halves [lower, upper] until the two bounds are adjacent, leaving c at lower. Example: times
    // 0, 10, 20, 30 with c 3 and t 5: mid 2 has time 10 ≥ 5, so upper becomes 2; mid 1 then equals
    // lower, so c ends at 1, the pair 0 to 10.
    auto bisect = [&](std::int32_t lower, std::int32_t upper) {
        for (;;) {
            const std::int32_t mid = (lower + upper) / 2;
            c = mid;
            if (mid == lower) break;
            if (time(mid) >= t) upper = mid;
            else lower = mid;
        }
    };
    if (t < time(c)) {
        bisect(1, c);
    } else if (t > time(c + 1)) {
        const std::int32_t next = c + 1;
        c = next;
        if (t > time(next + 1)) bisect(next + 1, n);
    }

    const Shape& a = *k[static_cast<std::size_t>(c - 1)];
    const Shape& b = *k[static_cast<std::size_t>(c)];
    // A key with a negative object ends a segment, so of the span up to the next key only the two
    // exact key times are shown.
    if (a.object < 0 && t != a.time && t != b.time) return nullptr;  // between segments
    auto shape = k[0]->newSame();
    shape->interpolate(t, a, b);
    return shape;
}

template <class Paint>
int HotspotEngine::placeAndShow(std::int32_t timeIndex, Paint paint)
{
    int back;
    {
        std::lock_guard lock(swapMutex_);
        // The pass writes only the list that hit tests do not read, and painting_ stops endHitTest
        // from swapping the lists under it.
        painting_ = true;
        back = 1 - front_;
    }
    int result = 0;
    try {
        ShapeList& list = lists_[static_cast<std::size_t>(back)];
        list.clear();
        list.reserve(content_.objects.size());
        for (EngineObject& object : content_.objects) {
            try {
                if (auto shape = lookupShape(object, timeIndex)) list.push_back(std::move(shape));
            } catch (const std::bad_alloc&) {
                // This object is left out of the frame; the others are painted.
            }
        }
        paint(list);
    } catch (const std::bad_alloc&) {
        result = -1;
    }

    std::lock_guard lock(swapMutex_);
    if (result == 0) {
        foundGeneration_ = generation_;
        // A running hit test holds a pointer to the front list, so the swap is left to endHitTest.
        if (hitTestRunning_) {
            pendingSwap_ = true;
        } else {
            front_ = back;
            pendingSwap_ = false;
        }
    }
    painting_ = false;
    return result;
}

int HotspotEngine::paintFrame(const FrameBuffer& frame, std::int32_t timeIndex, PaintUndo* undo, bool* painted)
{
    if (painted) *painted = false;
    std::lock_guard content(contentMutex_);
    if (loading_) return -1;
    if (trace_) trace_(timeIndex);
    return placeAndShow(timeIndex, [&](const ShapeList& list) {
        const bool any = paintShapes(list, frame, undo);
        if (painted) *painted = any;
    });
}

int HotspotEngine::placeShapes(std::int32_t timeIndex)
{
    std::lock_guard content(contentMutex_);
    if (loading_) return -1;
    return placeAndShow(timeIndex, [](const ShapeList&) {});
}

std::uint8_t HotspotEngine::effectOf(const Shape& shape) const
{
    // Negative numbers, which mark segment ends, name the same object as their absolute value.
    const std::int32_t number = shape.object < 0 ? -shape.object : shape.object;
    if (number < 1 || static_cast<std::size_t>(number) > objectCount_) return EffectNone;
    return working_[static_cast<std::size_t>(number - 1)].load(std::memory_order_relaxed);
}

bool HotspotEngine::paintShapes(const ShapeList& shapes, const FrameBuffer& frame, PaintUndo* undo)
{
    if (!enableAll_) return false;
    bool painted = false;
    const SpanClip clip = SpanClip::frame(frame.width, frame.height);
    for (const auto& shape : shapes) {
        const std::uint8_t effect = effectOf(*shape);
        if (effect == EffectNone) continue;
        shape->buildSpans(spans_, clip);
        EffectPainter::paintSpans(spans_, effect, frame, undo);
        // Only shapes that still have span pairs after clipping count, so a shape wholly outside
        // the frame does not set painted.
        painted = painted || spans_.pairCount() > 0;
    }
    spans_.clear();
    return painted;
}

bool HotspotEngine::outlinesCurrent()
{
    std::lock_guard content(contentMutex_);
    return !loading_ && foundGeneration_ == generation_;
}

bool HotspotEngine::wouldPaint()
{
    std::lock_guard content(contentMutex_);
    if (!enableAll_) return false;
    std::lock_guard lock(swapMutex_);
    // When a swap is pending, the back list holds the newest outlines. The locks are taken content
    // first, then swap, in the same order as a frame pass.
    const ShapeList& list = lists_[static_cast<std::size_t>(pendingSwap_ ? 1 - front_ : front_)];
    for (const auto& shape : list)
        if (effectOf(*shape) != EffectNone) return true;
    return false;
}

std::int32_t HotspotEngine::hitTest(std::int32_t x, std::int32_t y)
{
    const ShapeList* list;
    {
        std::lock_guard lock(swapMutex_);
        hitTestRunning_ = true;
        list = &lists_[static_cast<std::size_t>(front_)];
    }
    // Returns -1 when nothing was shown and 0 when no shape holds the point; where shapes overlap,
    // the earlier object in content order wins.
    std::int32_t result = list->empty() ? -1 : 0;
    for (const auto& shape : *list) {
        if (shape->contains(x, y)) {
            result = shape->object < 0 ? -shape->object : shape->object;
            break;
        }
    }
    endHitTest();
    return result;
}

void HotspotEngine::endHitTest()
{
    std::lock_guard lock(swapMutex_);
    hitTestRunning_ = false;
    if (!painting_ && pendingSwap_) {
        front_ = 1 - front_;
        pendingSwap_ = false;
    }
}

int HotspotEngine::setEffect(std::int32_t object, std::uint8_t effect)
{
    if (loading_ || !hasTables_) return -1;
    // An object of -1 sets every object; a number outside 1 to the object count is ignored, yet
    // the call still returns 0.
    if (object == -1) {
        for (std::size_t i = 0; i < objectCount_; ++i) working_[i] = effect;
    } else if (object >= 1 && static_cast<std::size_t>(object) <= objectCount_) {
        working_[static_cast<std::size_t>(object - 1)] = effect;
    }
    return 0;
}

void HotspotEngine::restoreDefaultEffectType(std::int32_t object)
{
    if (loading_ || !hasTables_) return;
    if (object >= 1 && static_cast<std::size_t>(object) <= objectCount_) {
        working_[static_cast<std::size_t>(object - 1)] = content_.defaults[static_cast<std::size_t>(object - 1)][0];
        return;
    }
    for (std::size_t i = 0; i < objectCount_; ++i) working_[i] = content_.defaults[i][0];
}

std::uint8_t HotspotEngine::workingEffect(std::int32_t object) const
{
    if (object < 1 || static_cast<std::size_t>(object) > objectCount_) return EffectNone;
    return working_[static_cast<std::size_t>(object - 1)];
}

bool HotspotEngine::load(const std::function<bool(EngineContent&)>& build)
{
    // This is set before building, so paintFrame and placeShapes refuse frames from now on. A
    // frame already under the content lock finishes before the install below.
    loading_ = true;
    EngineContent fresh;
    bool built = false;
    try {
        built = build(fresh) && fresh.defaults.size() == fresh.objects.size();
    } catch (const std::bad_alloc&) {
        built = false;
    }
    if (!built) return false;

    auto working = std::make_unique<std::atomic<std::uint8_t>[]>(fresh.defaults.size());
    for (std::size_t i = 0; i < fresh.defaults.size(); ++i) working[i] = fresh.defaults[i][0];
    for (EngineObject& object : fresh.objects) object.cursor = 1;

    std::lock_guard content(contentMutex_);  // never while a frame is painted
    content_ = std::move(fresh);
    working_ = std::move(working);
    objectCount_ = content_.objects.size();
    hasTables_ = true;
    // A new generation makes outlinesCurrent return false until the next frame pass.
    ++generation_;
    loading_ = false;
    return true;
}

}  // namespace zm::pipeline
