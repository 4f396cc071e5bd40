#pragma once
// Pure geometry of a hotspot outline: handle centres, the handle under a point, moves by a
// handle, hit tests and the normal form. 16-bit coordinates; a result that leaves the 16-bit
// range is an overflow error, as the outline's arithmetic is.

#include "platform/automation/Types.h"

#include <cstdint>

namespace zm::zeledit {

enum ShapeKind : std::int16_t { shpRectangle = 1, shpellipse = 2, shpParallelogram = 3 };

struct Outline {
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t offset = 0;
    std::int16_t shape = 0;
    bool operator==(const Outline&) const = default;
};

struct HandlePoint {
    float x = 0;
    float y = 0;
};

namespace geometry {

bool knownShape(std::int16_t shape);
// `value` as a 16-bit number, or VBE_OVERFLOW.
HRESULT to16(std::int64_t value, std::int16_t& out);
// Centre of handle 1 to 8 of a known shape.
HRESULT handleCentre(const Outline& o, int handle, HandlePoint& out);
// The handle within `tolerance` of the point (0 for none), by the search order of the shape.
HRESULT handleAt(const Outline& o, std::int32_t mx, std::int32_t my, int tolerance, std::int16_t& handle);
// The outline after a drag of `handle` (0: the whole outline) by (dx, dy).
HRESULT moved(const Outline& o, int handle, std::int32_t dx, std::int32_t dy, Outline& out);
// Strictly inside the box the shape spans (edges are outside); unknown shapes are never hit.
bool hit(const Outline& o, float x, float y);
// The same corners in normal form after a drag: x1 <= x2 (x1 + offset <= x2 for a
// parallelogram) and y1 <= y2.
HRESULT normalisedAfterDrag(const Outline& o, Outline& out);
// A new drawing in normal form: corners exchanged where needed.
Outline normalisedDrawing(const Outline& o);
// `inner`'s box lies strictly inside `outer`'s (raw fields, also for parallelograms).
bool strictlyInside(const Outline& inner, const Outline& outer);

}  // namespace geometry
}  // namespace zm::zeledit
