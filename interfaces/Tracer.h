#pragma once
// The tracking library Tracer: HistmTrack follows the contents of a hotspot rectangle from frame
// to frame by colour-histogram matching; clsLPRECT carries the rectangles. Create them by ProgID
// ("Tracer.HistmTrack", "Tracer.clsLPRECT"); call them early-bound through these interfaces or
// late-bound by name.
//
// The image source is a window handle of the handle registry (platform/ui/WindowHandles), read as
// the video frame shown in that window; rectangles are inclusive, in pixels of that frame.
// Histograms have 256 bins (see platform/histolib/Histolib.h). Late-bound callers pass a
// histogram as a byte array of 256 little-endian 32-bit values.

#include "platform/automation/Dispatch.h"

#include <cstdint>
#include <span>

namespace zm::tracer {

constexpr Guid CLSID_HistmTrack = Guid::parse("3c0a5a7e-6f0e-4d5c-9a63-2b8f4e7d1a01");
constexpr Guid CLSID_clsLPRECT = Guid::parse("3c0a5a7e-6f0e-4d5c-9a63-2b8f4e7d1a02");
constexpr const char* ProgId_HistmTrack = "Tracer.HistmTrack";
constexpr const char* ProgId_clsLPRECT = "Tracer.clsLPRECT";

constexpr int HistogramBins = 256;

// Dispatch identifiers, in interface order.
namespace RectId {
constexpr DispId Left = 1;
constexpr DispId Top = 2;
constexpr DispId Right = 3;
constexpr DispId Bottom = 4;
}  // namespace RectId
namespace TrackId {
constexpr DispId SetImageSource = 1;
constexpr DispId SetHotSpot = 2;
constexpr DispId SetRefHistogram = 3;
constexpr DispId SetTrackScale = 4;
constexpr DispId track = 5;
constexpr DispId GetRefHistogram = 6;
constexpr DispId DrawHotspot = 7;
}  // namespace TrackId

// A rectangle with four inclusive 32-bit edges, all 0 when created.
struct I_clsLPRECT : IDispatch {
    static constexpr Guid iid = Guid::parse("3c0a5a7e-6f0e-4d5c-9a63-2b8f4e7d1a11");
    using Base = IDispatch;

    virtual std::int32_t Left() = 0;
    virtual void setLeft(std::int32_t v) = 0;
    virtual std::int32_t Top() = 0;
    virtual void setTop(std::int32_t v) = 0;
    virtual std::int32_t Right() = 0;
    virtual void setRight(std::int32_t v) = 0;
    virtual std::int32_t Bottom() = 0;
    virtual void setBottom(std::int32_t v) = 0;

protected:
    ~I_clsLPRECT() = default;
};

// The tracker. Order of use: SetImageSource, SetHotSpot, optionally SetTrackScale or
// SetRefHistogram, then track once per frame.
struct I_HistmTrack : IDispatch {
    static constexpr Guid iid = Guid::parse("3c0a5a7e-6f0e-4d5c-9a63-2b8f4e7d1a12");
    using Base = IDispatch;

    // The image source handle and the bounds of the image in it.
    virtual HRESULT SetImageSource(std::int32_t source, I_clsLPRECT* imageRect) = 0;
    // Takes the reference histogram of the rectangle and resets the scale to 20, 20, 1, 1.
    // VBE_INVALID_CALL for an empty or inverted rectangle, VBE_OVERFLOW beyond 32767 pixels.
    virtual HRESULT SetHotSpot(I_clsLPRECT* rect) = 0;
    // VBE_SUBSCRIPT, nothing changed, when fewer than 256 values are given.
    virtual HRESULT SetRefHistogram(std::span<const std::int32_t> values) = 0;
    // Search extents X, Y around the last position and steps dx, dy (VBE_INVALID_CALL below 1).
    virtual HRESULT SetTrackScale(std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy) = 0;
    // Searches around rect's top-left corner; rect receives the best window. matched tells
    // whether it is close enough. A failed search shows one message and leaves rect unchanged.
    virtual HRESULT track(I_clsLPRECT* rect, bool* matched) = 0;
    // VBE_SUBSCRIPT when the span holds fewer than 256 values.
    virtual HRESULT GetRefHistogram(std::span<std::int32_t> values) = 0;
    // Outlines the last best window on the image source's drawing surface with its current pen.
    virtual HRESULT DrawHotspot() = 0;

protected:
    ~I_HistmTrack() = default;
};

}  // namespace zm::tracer
