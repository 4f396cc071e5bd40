/*
 * Implements the scriptable histogram tracker. SetImageSource records an image handle and its
 * bounds. SetHotSpot must follow it: it reads the hotspot's reference histogram from that image
 * and resets the search scale. Each track call searches around the rectangle it is given, writes
 * the best window back into that rectangle and keeps it for DrawHotspot. The dispatch table maps
 * late-bound calls onto these methods, with histograms passed as byte arrays.
 */
#include "track/HistmTrack.h"

#include "platform/system/Prompts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/WindowHandles.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace zm::tracer {

namespace {

// Passed as the source of every error this file raises.
const QString Source = QStringLiteral("Tracer.HistmTrack");

// Gives an empty pointer when the variant holds no object or the object lacks I_clsLPRECT, so the
// methods' null checks then raise object-not-set.
ComPtr<I_clsLPRECT> rectArgument(const Variant& v)
{
    const ComPtr<IDispatch> obj = v.asObject();
    return obj ? obj.query<I_clsLPRECT>() : ComPtr<I_clsLPRECT>();
}

HRESULT noRectangle() { return raise(VBE_OBJECT_NOT_SET, Source); }

// Late-bound callers pass histograms as 256 little-endian 32-bit values in a byte array.
std::vector<std::int32_t> valuesOf(const QByteArray& bytes)
{
    // Trailing bytes beyond a multiple of four are dropped: 1026 bytes give 256 values.
    std::vector<std::int32_t> values(static_cast<std::size_t>(bytes.size()) / 4);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = qFromLittleEndian<std::int32_t>(bytes.constData() + 4 * i);
    return values;
}

QByteArray bytesOf(std::span<const std::int32_t> values)
{
    // 256 bins give 1024 bytes.
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
    for (std::size_t i = 0; i < values.size(); ++i) qToLittleEndian<std::int32_t>(values[i], bytes.data() + 4 * i);
    return bytes;
}

}  // namespace

HistRect HistmTrack::edgesOf(I_clsLPRECT* rect)
{
    return HistRect{rect->Left(), rect->Top(), rect->Right(), rect->Bottom()};
}

void HistmTrack::reportHistogramFailure()
{
    msgBox(QStringLiteral("Error in Get Histogram, out of range"), vbOKOnly, QStringLiteral("Tracer"));
}

HRESULT HistmTrack::SetImageSource(std::int32_t source, I_clsLPRECT* imageRect)
{
    if (!imageRect) return noRectangle();
    imageDC_ = source;
    imageRect_ = edgesOf(imageRect);
    return S_OK;
}

HRESULT HistmTrack::SetHotSpot(I_clsLPRECT* rect)
{
    if (!rect) return noRectangle();
    const HistRect spot = edgesOf(rect);
    // Computed in 64 bits, so edges near the 32-bit limits cannot overflow the subtraction.
    const std::int64_t width = std::int64_t(spot.right) - spot.left;
    const std::int64_t height = std::int64_t(spot.bottom) - spot.top;
    // An empty or inverted hotspot has no pixels to match; the match test would divide by zero.
    if (width < 0 || height < 0)
        return raise(VBE_INVALID_CALL, Source);
    // Widths and heights up to 32767 fit the 16-bit fields; 32768 raises overflow.
    if (width > std::numeric_limits<std::int16_t>::max() || height > std::numeric_limits<std::int16_t>::max())
        return raise(VBE_OVERFLOW, Source);
    // No state changes until both checks pass.
    spotRect_ = spot;
    spotWidth_ = static_cast<std::int16_t>(width);
    spotHeight_ = static_cast<std::int16_t>(height);
    // A failed histogram shows a message but does not stop the call.
    if (GetHistogram(imageDC_, spotRect_, refHistogram_) != HistOk) reportHistogramFailure();
    // Searches plus or minus 10 pixels around the start in unit steps until SetTrackScale is
    // called again.
    return SetTrackScale(20, 20, 1, 1);
}

HRESULT HistmTrack::SetRefHistogram(std::span<const std::int32_t> values)
{
    // A short array raises before anything is copied; a longer one contributes only its first
    // refHistogram_.size() values.
    if (values.size() < refHistogram_.size())
        return raise(VBE_SUBSCRIPT, Source);
    std::copy_n(values.begin(), refHistogram_.size(), refHistogram_.begin());
    return S_OK;
}

HRESULT HistmTrack::SetTrackScale(std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy)
{
    // A step below one would keep the search loops from advancing; x and y are taken as given.
    if (dx < 1 || dy < 1) return raise(VBE_INVALID_CALL, Source);
    scale_ = TrackScale{x, y, dx, dy};
    return S_OK;
}

HRESULT HistmTrack::track(I_clsLPRECT* rect, bool* matched)
{
    // Reset before any other check, so every failing return reports no match.
    if (!matched) return E_POINTER;
    *matched = false;
    if (!rect) return noRectangle();
    // scale_ starts at zero, so tracking before SetHotSpot or SetTrackScale fails here.
    if (scale_.dx < 1 || scale_.dy < 1)
        return raise(VBE_INVALID_CALL, Source);

    // The search starts from the top-left corner of the caller's rectangle, with the hotspot's
    // size.
    SearchInput in;
    in.image = imageRect_;
    in.left = rect->Left();
    in.top = rect->Top();
    in.spotWidth = spotWidth_;
    in.spotHeight = spotHeight_;
    in.scale = scale_;
    in.reference = &refHistogram_;
    // The frame cannot change during one search: look it up once.
    const SearchResult found = incrementalSearch(histFrameOf(imageDC_), in, &memory_);
    // A histogram failure shows a message and returns success, with no match and the rectangle
    // untouched.
    switch (found.status) {
    case SearchStatus::HistogramFailed:
        reportHistogramFailure();
        return S_OK;
    case SearchStatus::Overflow:
        return raise(VBE_OVERFLOW, Source);
    case SearchStatus::Found:
        break;
    }
    bestDistance_ = found.distance;
    bestRect_ = found.best;
    // Written back in place, so passing the same rectangle again starts the next search from the
    // match.
    rect->setLeft(bestRect_.left);
    rect->setTop(bestRect_.top);
    rect->setRight(bestRect_.right);
    rect->setBottom(bestRect_.bottom);
    *matched = closeEnough(bestDistance_, spotWidth_, spotHeight_);
    return S_OK;
}

HRESULT HistmTrack::GetRefHistogram(std::span<std::int32_t> values)
{
    if (values.size() < refHistogram_.size())
        return raise(VBE_SUBSCRIPT, Source);
    std::copy(refHistogram_.begin(), refHistogram_.end(), values.begin());
    return S_OK;
}

HRESULT HistmTrack::DrawHotspot()
{
    // The handle may name the canvas itself or a window that contains one.
    QWidget* window = WindowHandles::lookup(imageDC_);
    auto* canvas = qobject_cast<Canvas*>(window);
    if (!canvas && window) canvas = window->findChild<Canvas*>();
    if (!canvas) return S_OK;  // nothing shows the image: nothing to draw on
    // The closed outline through the four corners covers the same pixels as the box's outline.
    const QPointF topLeft = canvas->toUser(QPointF(bestRect_.left, bestRect_.top));
    const QPointF bottomRight = canvas->toUser(QPointF(bestRect_.right, bestRect_.bottom));
    canvas->box(topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y());
    return S_OK;
}

const DispatchTable<HistmTrack>& HistmTrack::dispatchTable()
{
    // Shared by every method that takes a rectangle.
    static const ParamSpec rectParam{VarType::Object, true, false, "rect"};
    static const DispatchTable<HistmTrack> table{
        {TrackId::SetImageSource, "SetImageSource", InvokeKind::Method, VarType::Empty,
         {ParamSpec{VarType::Long, true, false, "hdc"}, rectParam},
         [](HistmTrack& t, Args& a, Variant&) { return t.SetImageSource(a[0].asLong(), rectArgument(a[1]).get()); }},
        {TrackId::SetHotSpot, "SetHotSpot", InvokeKind::Method, VarType::Empty, {rectParam},
         [](HistmTrack& t, Args& a, Variant&) { return t.SetHotSpot(rectArgument(a[0]).get()); }},
        {TrackId::SetRefHistogram, "SetRefHistogram", InvokeKind::Method, VarType::Empty,
         {ParamSpec{VarType::Variant, true, false, "newRefHistm"}},
         [](HistmTrack& t, Args& a, Variant&) {
             // Only byte arrays are accepted; any other variant raises a type mismatch.
             if (a[0].type() != VarType::ByteArray)
                 return raise(VBE_TYPE_MISMATCH, Source);
             return t.SetRefHistogram(valuesOf(a[0].asByteArray()));
         }},
        {TrackId::SetTrackScale, "SetTrackScale", InvokeKind::Method, VarType::Empty,
         {ParamSpec{VarType::Integer, true, false, "X"}, ParamSpec{VarType::Integer, true, false, "Y"},
          ParamSpec{VarType::Integer, true, false, "dx"}, ParamSpec{VarType::Integer, true, false, "dy"}},
         [](HistmTrack& t, Args& a, Variant&) {
             return t.SetTrackScale(a[0].asInteger(), a[1].asInteger(), a[2].asInteger(), a[3].asInteger());
         }},
        {TrackId::track, "track", InvokeKind::Method, VarType::Boolean, {rectParam},
         [](HistmTrack& t, Args& a, Variant& r) {
             // The result is set even when track fails, so late-bound callers then see false.
             bool matched = false;
             const HRESULT hr = t.track(rectArgument(a[0]).get(), &matched);
             r = Variant(matched);
             return hr;
         }},
        {TrackId::GetRefHistogram, "GetRefHistogram", InvokeKind::Method, VarType::Variant,
         {ParamSpec{VarType::Variant, true, false, "newRefHistm"}},
         [](HistmTrack& t, Args& a, Variant&) {
             // Writes the bytes into the by-reference argument instead of calling GetRefHistogram,
             // and cannot fail.
             a[0] = Variant(bytesOf(t.refHistogram_));
             return S_OK;
         }},
        {TrackId::DrawHotspot, "DrawHotspot", InvokeKind::Method, VarType::Empty, {},
         [](HistmTrack& t, Args&, Variant&) { return t.DrawHotspot(); }},
    };
    // Built once, on the first call.
    return table;
}

}  // namespace zm::tracer
