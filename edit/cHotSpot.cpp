/*
 * Implements one hotspot outline drawn on a picture canvas. The corners, offset and shape live in
 * one Outline that the geometry functions turn into handle centres, moved outlines and hit
 * results, while Show and Mark draw the outline and its handle marks. Because the pen inverts,
 * drawing the same figure twice restores the pixels, so Moveto and Resize erase by drawing the old
 * outline again before drawing the new one. A drag needs OnHandle (or setActiveHandle) and
 * BeginMove before Moveto, since all three share the active handle and the drag anchor. The
 * dispatch table at the end maps script names and ids onto these members.
 */
#include "edit/cHotSpot.h"

#include "edit/ClassDebugId.h"
#include "edit/PictureRef.h"
#include "platform/ui/Canvas.h"

#include <cmath>

namespace zm::zeledit {

namespace {

// Reads a named property and converts it to a 32-bit Long. A failed read or conversion returns its
// error unraised, so the caller decides how to report it.
HRESULT readLong(IDispatch* obj, const char* name, std::int32_t& out)
{
    Variant v;
    const HRESULT r = getProperty(obj, QString::fromLatin1(name), v);
    return failed(r) ? r : v.toLong(out);
}

// As readLong, but converts to a 16-bit Integer.
HRESULT readInteger(IDispatch* obj, const char* name, std::int16_t& out)
{
    Variant v;
    const HRESULT r = getProperty(obj, QString::fromLatin1(name), v);
    return failed(r) ? r : v.toInteger(out);
}

}  // namespace

// Each outline starts with its own empty Params collection, a new debug id and a private
// unknown-shape report, which an editor replaces with its shared one.
cHotSpot::cHotSpot()
    : params_(Collection::create()), debugId_(ClassDebugId::next()), shapeReport_(std::make_shared<UnknownShapeReport>())
{
}

HRESULT cHotSpot::OnHandle(std::int32_t mx, std::int32_t my, std::int16_t* handle)
{
    std::int16_t found = 0;
    // The search tolerance is HandleSize, the same number that gives the half-size of a drawn
    // mark.
    const HRESULT r = geometry::handleAt(box_, mx, my, HandleSize, found);
    if (failed(r)) return raise(r, typeName());
    // The found handle (0 for none) becomes the one Moveto drags. Hovering off every handle
    // therefore makes the next drag move the whole outline.
    activeHandle_ = found;
    // The handle pointer is optional; the active handle is set either way.
    if (handle) *handle = found;
    return S_OK;
}

HRESULT cHotSpot::BeginMove(std::int16_t x, std::int16_t y)
{
    // Only the anchor is stored. Moveto measures each step from it and then advances it.
    dragX_ = x;
    dragY_ = y;
    return S_OK;
}

HRESULT cHotSpot::Moveto(std::int16_t x, std::int16_t y)
{
    // The new geometry is worked out before anything is erased, so an overflow leaves the
    // outline as it was and still drawn.
    std::int16_t dx = 0, dy = 0;
    // Deltas run from the anchor to the new point and are worked in 32 bits. For example, anchor
    // (10,10) and Moveto(13,12) give (3,2); the anchor then becomes (13,12), so a following
    // Moveto(15,12) moves by (2,0). A step such as -32768 to 32767 gives 65535, which to16 reports
    // as an overflow.
    HRESULT r = geometry::to16(std::int32_t(x) - dragX_, dx);
    if (succeeded(r)) r = geometry::to16(std::int32_t(y) - dragY_, dy);
    Outline next;
    // activeHandle_ picks the handle to drag, or 0 for the whole outline.
    if (succeeded(r)) r = geometry::moved(box_, activeHandle_, dx, dy, next);
    if (failed(r)) return raise(r, typeName());
    // This first Show erases the old outline by drawing it again. If it fails, box_ keeps its old
    // corners.
    r = Show();
    if (failed(r)) return r;
    box_ = next;
    // Draws the moved outline. The anchor advances even if this draw fails, since box_ already
    // holds the new corners.
    r = Show();
    dragX_ = x;
    dragY_ = y;
    return r;
}

HRESULT cHotSpot::Resize(std::int16_t nx1, std::int16_t ny1, std::int16_t nx2, std::int16_t ny2)
{
    // Uses the same erase, change, draw order as Moveto. The four corners are taken exactly as
    // given, with no overflow check and no normalising, and offset and shape are left alone.
    HRESULT r = Show();
    if (failed(r)) return r;
    box_.x1 = nx1;
    box_.y1 = ny1;
    box_.x2 = nx2;
    box_.y2 = ny2;
    return Show();
}

HRESULT cHotSpot::Clone(I_cHotSpot* other, const QString& direction)
{
    // A null other fails before anything is copied.
    if (!other) return raise(VBE_OBJECT_NOT_SET, typeName());
    // The direction is matched without regard to case. FROM copies other into this outline and TO
    // copies this one into other; any other text does nothing and returns success.
    const QString dir = direction.toUpper();
    I_cHotSpot* from = nullptr;
    I_cHotSpot* to = nullptr;
    if (dir == QLatin1String("FROM")) {
        from = other;
        to = this;
    } else if (dir == QLatin1String("TO")) {
        from = this;
        to = other;
    } else {
        return S_OK;
    }
    // Eleven properties are copied through the interface: frame, Attr, the four corners, both
    // names, Visible, LinkedToObject and Tag. Offset, Shape, Pic and Params stay as they were, and
    // nothing is redrawn.
    to->setFrame(from->frame());
    to->setAttr(from->Attr());
    to->setX1(from->x1());
    to->setY1(from->y1());
    to->setX2(from->x2());
    to->setY2(from->y2());
    to->setObjName(from->ObjName());
    to->setPotentialObjName(from->PotentialObjName());
    to->setVisible(from->Visible());
    to->setLinkedToObject(from->LinkedToObject());
    to->setTag(from->Tag());
    return S_OK;
}

HRESULT cHotSpot::setValue(IDispatch* keyFrame)
{
    if (!keyFrame) return raise(VBE_OBJECT_NOT_SET, typeName());
    std::int32_t frame = 0;
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Frame is read as a Long and X1 to Y2 as Integers. The first failure stops the reads and is
    // returned with the outline unchanged, because takeKeyFrame runs only after all five reads
    // succeed. Offset is not read here.
    HRESULT r = readLong(keyFrame, "Frame", frame);
    if (succeeded(r)) r = readInteger(keyFrame, "X1", x1);
    if (succeeded(r)) r = readInteger(keyFrame, "Y1", y1);
    if (succeeded(r)) r = readInteger(keyFrame, "X2", x2);
    if (succeeded(r)) r = readInteger(keyFrame, "Y2", y2);
    if (failed(r)) return r;
    takeKeyFrame(frame, x1, y1, x2, y2);
    return S_OK;
}

void cHotSpot::takeKeyFrame(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
    // Sets the frame and corners without redrawing; offset and shape keep their values.
    frame_ = frame;
    box_.x1 = x1;
    box_.y1 = y1;
    box_.x2 = x2;
    box_.y2 = y2;
    // If Params was set to Nothing through the property, a new collection takes its place.
    if (!params_) params_ = Collection::create();
    while (params_->Count() > 0) params_->Remove(Variant(1));
    // The collection is emptied from index 1 and refilled with x1, y1, x2, y2 in that order, so
    // Params holds exactly these four values afterwards.
    for (std::int16_t v : {x1, y1, x2, y2}) params_->Add(Variant(v));
}

HRESULT cHotSpot::Show()
{
    Canvas* canvas = nullptr;
    // The picture is resolved on every call. If the picture no longer names a canvas, the call
    // fails here and nothing is drawn.
    HRESULT r = PictureRef::resolve(pic_, canvas);
    if (failed(r)) return r;
    // Linked outlines are drawn solid and the others dotted, one pixel wide. Drawing the same
    // outline twice restores the pixels, which Hide and the erase steps of Moveto and Resize rely
    // on.
    canvas->setDrawStyle(linked_ ? Canvas::StyleSolid : Canvas::StyleDot);
    canvas->setDrawWidth(1);
    const Outline& o = box_;
    switch (o.shape) {
    case shpRectangle:
        canvas->box(o.x1, o.y1, o.x2, o.y2);
        return S_OK;
    case shpellipse: {
        // A zero-width ellipse draws nothing, which also keeps the aspect below from dividing by
        // zero.
        if (o.x1 == o.x2) return S_OK;
        std::int16_t dx = 0, dy = 0, adx = 0, ady = 0;
        // The spans and their absolute values all pass through to16, since a span, or abs(-32768),
        // can exceed 16 bits.
        r = geometry::to16(std::int32_t(o.x2) - o.x1, dx);
        if (succeeded(r)) r = geometry::to16(std::int32_t(o.y2) - o.y1, dy);
        if (succeeded(r)) r = geometry::to16(std::abs(std::int32_t(dx)), adx);
        if (succeeded(r)) r = geometry::to16(std::abs(std::int32_t(dy)), ady);
        if (failed(r)) return raise(r, typeName());
        // Example: corners (0,0) and (40,20) give centre (20,10), aspect 20/40 = 0.5 and radius
        // 20, which is half the longer side.
        const float cx = o.x1 + dx / 2.0f;
        const float cy = o.y1 + dy / 2.0f;
        const float aspect = float(ady) / float(adx);
        const float radius = ady < adx ? adx / 2.0f : ady / 2.0f;
        canvas->circle(cx, cy, radius, aspect);
        return S_OK;
    }
    case shpParallelogram: {
        HandlePoint bottomLeft, topRight;
        // Handles 2 and 3 give the x positions of the two corners the outline does not store. The
        // top edge runs from (x1,y1) to handle 3's x, and the bottom edge from (x2,y2) to handle
        // 2's x.
        r = geometry::handleCentre(o, 2, bottomLeft);
        if (succeeded(r)) r = geometry::handleCentre(o, 3, topRight);
        if (failed(r)) return raise(r, typeName());
        canvas->polygon({QPointF(o.x1, o.y1), QPointF(topRight.x, o.y1), QPointF(o.x2, o.y2), QPointF(bottomLeft.x, o.y2)});
        return S_OK;
    }
    default:
        // Any other shape draws nothing and the call still succeeds. The shared report shows its
        // box once per shape value.
        shapeReport_->report(o.shape);
        return S_OK;
    }
}

HRESULT cHotSpot::Mark()
{
    Canvas* canvas = nullptr;
    HRESULT r = PictureRef::resolve(pic_, canvas);
    if (failed(r)) return r;
    HandlePoint centres[8];
    // An unknown shape has no handles, so no marks are drawn, though both pen widths are still
    // set.
    const bool known = geometry::knownShape(box_.shape);
    for (int h = 1; known && h <= 8; ++h) {
        // All eight centres are worked out before any drawing, so a geometry failure leaves no
        // partial marks.
        r = geometry::handleCentre(box_, h, centres[h - 1]);
        if (failed(r)) return raise(r, typeName());
    }
    canvas->setDrawWidth(HandleSize);
    for (int h = 0; known && h < 8; ++h) {
        const HandlePoint c = centres[h];
        // Each mark is a filled square extending HandleSize on each side of its centre: a centre
        // of (10,10) fills (8,8) to (12,12). With the inverting pen, a second Mark removes the
        // marks, and MarkSelectedItem relies on this.
        canvas->filledBox(c.x - HandleSize, c.y - HandleSize, c.x + HandleSize, c.y + HandleSize);
    }
    // The pen is left two pixels wide after marking.
    canvas->setDrawWidth(2);
    return S_OK;
}

const DispatchTable<cHotSpot>& cHotSpot::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using H = cHotSpot;
    // These parameter specs are read only while the static table is built on the first call.
    const ParamSpec integer{T::Integer, false, false, ""};
    const ParamSpec longValue{T::Long, false, false, ""};
    const ParamSpec singleRef{T::Single, true, false, ""};
    // Each entry gives a dispatch id, a name, an invoke kind, a result type, parameter specs and a
    // handler. A property's get and put share one id, and every put reads its value from the last
    // argument.
    static const DispatchTable<H> table{
        {1, "Pic", K::PropertyGet, T::Variant, {}, [](H& h, Args&, Variant& r) { r = h.Pic(); return S_OK; }},
        {1, "Pic", K::PropertyPutRef, T::Variant, {}, [](H& h, Args& a, Variant&) { h.setPic(a.back()); return S_OK; }},
        {2, "frame", K::PropertyGet, T::Long, {}, [](H& h, Args&, Variant& r) { r = Variant(h.frame()); return S_OK; }},
        {2, "frame", K::PropertyPut, T::Long, {}, [](H& h, Args& a, Variant&) { h.setFrame(a.back().asLong()); return S_OK; }},
        {3, "Attr", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.Attr()); return S_OK; }},
        {3, "Attr", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setAttr(a.back().asInteger()); return S_OK; }},
        {4, "x1", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.x1()); return S_OK; }},
        {4, "x1", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setX1(a.back().asInteger()); return S_OK; }},
        {5, "y1", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.y1()); return S_OK; }},
        {5, "y1", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setY1(a.back().asInteger()); return S_OK; }},
        {6, "x2", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.x2()); return S_OK; }},
        {6, "x2", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setX2(a.back().asInteger()); return S_OK; }},
        {7, "y2", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.y2()); return S_OK; }},
        {7, "y2", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setY2(a.back().asInteger()); return S_OK; }},
        {8, "Offset", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.Offset()); return S_OK; }},
        {8, "Offset", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setOffset(a.back().asInteger()); return S_OK; }},
        {9, "ObjName", K::PropertyGet, T::String, {}, [](H& h, Args&, Variant& r) { r = Variant(h.ObjName()); return S_OK; }},
        {9, "ObjName", K::PropertyPut, T::String, {}, [](H& h, Args& a, Variant&) { h.setObjName(a.back().asString()); return S_OK; }},
        {10, "Visible", K::PropertyGet, T::Boolean, {}, [](H& h, Args&, Variant& r) { r = Variant(h.Visible()); return S_OK; }},
        {10, "Visible", K::PropertyPut, T::Boolean, {}, [](H& h, Args& a, Variant&) { h.setVisible(a.back().asBoolean()); return S_OK; }},
        {11, "LinkedToObject", K::PropertyGet, T::Boolean, {}, [](H& h, Args&, Variant& r) { r = Variant(h.LinkedToObject()); return S_OK; }},
        {11, "LinkedToObject", K::PropertyPut, T::Boolean, {}, [](H& h, Args& a, Variant&) { h.setLinkedToObject(a.back().asBoolean()); return S_OK; }},
        {12, "Tag", K::PropertyGet, T::String, {}, [](H& h, Args&, Variant& r) { r = Variant(h.Tag()); return S_OK; }},
        {12, "Tag", K::PropertyPut, T::String, {}, [](H& h, Args& a, Variant&) { h.setTag(a.back().asString()); return S_OK; }},
        {13, "PotentialObjName", K::PropertyGet, T::String, {}, [](H& h, Args&, Variant& r) { r = Variant(h.PotentialObjName()); return S_OK; }},
        {13, "PotentialObjName", K::PropertyPut, T::String, {}, [](H& h, Args& a, Variant&) { h.setPotentialObjName(a.back().asString()); return S_OK; }},
        {14, "Shape", K::PropertyGet, T::Integer, {}, [](H& h, Args&, Variant& r) { r = Variant(h.Shape()); return S_OK; }},
        {14, "Shape", K::PropertyPut, T::Integer, {}, [](H& h, Args& a, Variant&) { h.setShape(a.back().asInteger()); return S_OK; }},
        {15, "Params", K::PropertyGet, T::Object, {}, [](H& h, Args&, Variant& r) { r = Variant(h.Params()); return S_OK; }},
        {15, "Params", K::PropertyPutRef, T::Object, {},
         [](H& h, Args& a, Variant&) {
             // Params accepts a collection or Nothing. Nothing stores a null collection, which
             // takeKeyFrame later replaces; any other value is a type mismatch.
             const ComPtr<ICollection> c = a.back().asUnknown().query<ICollection>();
             if (!c && !a.back().isNothing()) return raise(VBE_TYPE_MISMATCH, typeName());
             h.setParams(c.get());
             return S_OK;
         }},
        {16, "OnHandle", K::Method, T::Integer, {longValue, longValue},
         [](H& h, Args& a, Variant& r) {
             std::int16_t found = 0;
             // found stays 0 when the search fails, so the script gets 0 along with the error.
             const HRESULT hr = h.OnHandle(a[0].asLong(), a[1].asLong(), &found);
             r = Variant(found);
             return hr;
         }},
        {17, "BeginMove", K::Method, T::Empty, {integer, integer},
         [](H& h, Args& a, Variant&) { return h.BeginMove(a[0].asInteger(), a[1].asInteger()); }},
        {18, "Moveto", K::Method, T::Empty, {integer, integer},
         [](H& h, Args& a, Variant&) { return h.Moveto(a[0].asInteger(), a[1].asInteger()); }},
        {19, "Resize", K::Method, T::Empty, {integer, integer, integer, integer},
         [](H& h, Args& a, Variant&) { return h.Resize(a[0].asInteger(), a[1].asInteger(), a[2].asInteger(), a[3].asInteger()); }},
        {20, "Selected", K::PropertyPut, T::Boolean, {}, [](H& h, Args& a, Variant&) { return h.Selected(a.back().asBoolean()); }},
        {21, "Clone", K::Method, T::Empty, {ParamSpec{T::Object, true, false, "another"}, ParamSpec{T::String, true, false, "Direction"}},
         [](H& h, Args& a, Variant&) {
             // Both checks run before Clone. Nothing as the other outline raises OBJECT_NOT_SET,
             // and an object that is not a hotspot raises a type mismatch.
             const ComPtr<I_cHotSpot> other = a[0].asUnknown().query<I_cHotSpot>();
             if (!other) return raise(a[0].isNothing() ? VBE_OBJECT_NOT_SET : VBE_TYPE_MISMATCH, typeName());
             return h.Clone(other.get(), a[1].asString());
         }},
        {22, "value", K::PropertyPutRef, T::Object, {}, [](H& h, Args& a, Variant&) { return h.setValue(a.back().asObject().get()); }},
        {23, "Hide", K::Method, T::Empty, {}, [](H& h, Args&, Variant&) { return h.Hide(); }},
        {24, "Show", K::Method, T::Empty, {}, [](H& h, Args&, Variant&) { return h.Show(); }},
        {25, "Mark", K::Method, T::Empty, {}, [](H& h, Args&, Variant&) { return h.Mark(); }},
        {26, "HitTest", K::Method, T::Boolean, {singleRef, singleRef},
         [](H& h, Args& a, Variant& r) { r = Variant(h.HitTest(a[0].asSingle(), a[1].asSingle())); return S_OK; }},
        {27, "ClassDebugID", K::PropertyGet, T::Variant, {}, [](H& h, Args&, Variant& r) { r = Variant(h.ClassDebugID()); return S_OK; }},
    };
    return table;
}

}  // namespace zm::zeledit
