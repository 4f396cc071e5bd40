/*
 * Edits the hotspot outlines on one picture. The outlines live in a 1-based collection, and the
 * editor tracks the selected index and whether that outline's handle marks are on screen. The
 * picture is drawn with an inverting pen, so drawing anything twice erases it. The mouse hooks
 * drive a small state machine: a press starts a drawing, a resize or a move by setting mode_,
 * moves drag or grow the outline, and the release normalises it and returns to Idle. Reset
 * rebuilds the outlines for one frame from an object list with key frames, and events tell advised
 * sinks about selections, moves and new drawings.
 */
#include "edit/cZelEdit.h"

#include "edit/ClassDebugId.h"
#include "edit/FrameOutlines.h"
#include "edit/PictureRef.h"
#include "platform/ui/Canvas.h"

#include <QLocale>
#include <QTime>

#include <cstdlib>

namespace zm::zeledit {

namespace {

// Smallest side of a drawing that is kept, exclusive.
constexpr int MinDrawnSide = 10;

// A pointer coordinate as a whole number, rounded half to even.
HRESULT whole(float v, std::int16_t& out) { return Variant(v).toInteger(out); }

// Opposite corner handles share a diagonal pointer: 1 and 4 share one, 2 and 3 the other; 5 and 7
// get a vertical pointer and 6 and 8 a horizontal one. Handle 0 (none), or any other number, gets
// the default pointer, which MouseDownHook then reads as no handle under the press.
int pointerOfHandle(int handle)
{
    switch (handle) {
    case 1: case 4: return Canvas::PointerSizeNWSE;
    case 2: case 3: return Canvas::PointerSizeNESW;
    case 5: case 7: return Canvas::PointerSizeNS;
    case 6: case 8: return Canvas::PointerSizeWE;
    default: return Canvas::PointerDefault;
    }
}

// Exact, case-sensitive name matches for the searches by name.
std::function<bool(I_cHotSpot&)> withName(const QString& name)
{
    return [name](I_cHotSpot& s) { return s.ObjName() == name; };
}

std::function<bool(I_cHotSpot&)> withPotentialName(const QString& name)
{
    return [name](I_cHotSpot& s) { return s.PotentialObjName() == name; };
}

// Reads through the public interface, so this works for any I_cHotSpot, not only a cHotSpot.
Outline outlineOf(I_cHotSpot* s)
{
    return Outline{s->x1(), s->y1(), s->x2(), s->y2(), s->Offset(), s->Shape()};
}

// Writes the corners and offset but not the shape, and does not redraw.
void storeOutline(I_cHotSpot* s, const Outline& o)
{
    s->setX1(o.x1);
    s->setY1(o.y1);
    s->setX2(o.x2);
    s->setY2(o.y2);
    s->setOffset(o.offset);
}

// The time of day in the system's format, with seconds: the temporary name of a new drawing.
QString timeOfDay()
{
    // The long system format is used so that seconds are included.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // Every 't' in the pattern is dropped, and the pattern is then trimmed so that a space left
    // before the zone does not remain.
    format.remove(QLatin1Char('t'));  // no time zone
    return QTime::currentTime().toString(format.trimmed());
}

// The frame window's tool-bar shape buttons 3, 4 and 5 are unchecked by name:
// frame.sbtnToolBar(i).Checked = False.
HRESULT clearShapeButtons(IDispatch* frame)
{
    // A null frame is raised as OBJECT_NOT_SET. The loop stops at the first failing button, and
    // buttons already handled stay unchecked.
    if (!frame) return raise(VBE_OBJECT_NOT_SET, QStringLiteral("ZelEdit"));
    for (short i : {short(3), short(4), short(5)}) {
        Args args{Variant(i)};
        Variant button;
        HRESULT r = invokeByName(frame, QStringLiteral("sbtnToolBar"), InvokeKind::PropertyGet, args, &button);
        if (failed(r)) return r;
        const ComPtr<IDispatch> b = button.asObject();
        if (!b) return raise(VBE_OBJECT_NOT_SET, QStringLiteral("ZelEdit"));
        r = putProperty(b.get(), QStringLiteral("Checked"), Variant(false));
        if (failed(r)) return r;
    }
    return S_OK;
}

HRESULT readProperty(IDispatch* obj, const char* name, Variant& out)
{
    // A null object is raised here as OBJECT_NOT_SET, so a missing KeyFrames object or a null item
    // fails at this point with a clear error.
    if (!obj) return raise(VBE_OBJECT_NOT_SET, QStringLiteral("ZelEdit"));
    return getProperty(obj, QString::fromLatin1(name), out);
}

HRESULT itemOf(IDispatch* collection, std::int32_t index, ComPtr<IDispatch>& out)
{
    Args args{Variant(index)};
    Variant item;
    // Calls the collection's Item method by name; a result that is not an object is raised as
    // OBJECT_NOT_SET.
    const HRESULT r = invokeByName(collection, QStringLiteral("Item"), InvokeKind::Method, args, &item);
    if (failed(r)) return r;
    out = item.asObject();
    return out ? S_OK : raise(VBE_OBJECT_NOT_SET, QStringLiteral("ZelEdit"));
}

HRESULT countOf(IDispatch* collection, std::int32_t& out)
{
    Variant v;
    const HRESULT r = readProperty(collection, "Count", v);
    // Count must convert to a Long, otherwise the conversion error is returned.
    return failed(r) ? r : v.toLong(out);
}

HRESULT readKeyFrame(IDispatch* keyFrame, KeyFrameBox& out)
{
    Variant v;
    // Reads Frame, X1, Y1, X2, Y2, Offset and IsEndFrame in that order. The first failure skips
    // all later reads, so out may be partly filled when an error returns.
    HRESULT r = readProperty(keyFrame, "Frame", v);
    if (succeeded(r)) r = v.toLong(out.frame);
    // Each property name is paired with the KeyFrameBox member it fills, so the loop below reads
    // all five Integers in the same way.
    const std::pair<const char*, std::int16_t KeyFrameBox::*> fields[] = {
        {"X1", &KeyFrameBox::x1}, {"Y1", &KeyFrameBox::y1}, {"X2", &KeyFrameBox::x2},
        {"Y2", &KeyFrameBox::y2}, {"Offset", &KeyFrameBox::offset}};
    for (const auto& [name, field] : fields) {
        if (succeeded(r)) r = readProperty(keyFrame, name, v);
        if (succeeded(r)) r = v.toInteger(out.*field);
    }
    if (succeeded(r)) r = readProperty(keyFrame, "IsEndFrame", v);
    if (succeeded(r)) r = v.toBoolean(out.isEndFrame);
    return r;
}

}  // namespace

// One report is made per editor and handed by makeSpot to every outline it creates.
cZelEdit::cZelEdit() : debugId_(ClassDebugId::next()), shapeReport_(std::make_shared<UnknownShapeReport>()) {}

// --- Collection and picture -----------------------------------------------------------------------

ComPtr<ICollection> cZelEdit::HotSpots()
{
    // The collection is created on first use, and again whenever the stored pointer is null.
    if (!hotSpots_) hotSpots_ = Collection::create();
    return hotSpots_;
}

std::int32_t cZelEdit::count() { return HotSpots()->Count(); }

// index is 1-based, as the collection's Item is. A failing Item, or an item that is not a hotspot,
// gives null, and callers treat that as no outline.
ComPtr<I_cHotSpot> cZelEdit::spotAt(int index)
{
    Variant item;
    if (failed(HotSpots()->Item(Variant(index), &item))) return {};
    return item.asUnknown().query<I_cHotSpot>();
}

// The new outline gets the editor's current picture value and shared report. It is not added to
// the collection.
ComPtr<cHotSpot> cZelEdit::makeSpot()
{
    ComPtr<cHotSpot> spot = make<cHotSpot>();
    spot->setPic(pic_);
    spot->shareShapeReport(shapeReport_);
    return spot;
}

HRESULT cZelEdit::canvas(Canvas*& out) const { return PictureRef::resolve(pic_, out); }

HRESULT cZelEdit::SetWindow(const Variant& picture)
{
    Canvas* c = nullptr;
    // The picture is checked before it is stored, so a value that names no canvas keeps the old
    // picture.
    const HRESULT r = PictureRef::resolve(picture, c);
    if (failed(r)) return r;
    pic_ = picture;
    // Sets the inverting pen that all show, hide and mark toggling relies on, with a dotted line
    // and pixel units. The saved copy is reset to black at the canvas size until SavePicture runs.
    c->setDrawMode(Canvas::DrawNotMergePen);
    c->setDrawStyle(Canvas::StyleDot);
    c->setScaleMode(Canvas::ScalePixels);
    memPicture_ = QImage(c->image().size(), QImage::Format_RGB32);
    memPicture_.fill(Qt::black);
    return S_OK;
}

HRESULT cZelEdit::SavePicture()
{
    Canvas* c = nullptr;
    const HRESULT r = canvas(c);
    if (failed(r)) return r;
    // The copy takes the surface's present size, so a resized picture is copied whole.
    memPicture_ = c->copyPixels(QRect(QPoint(0, 0), c->image().size()));
    return S_OK;
}

HRESULT cZelEdit::RestorePicture()
{
    Canvas* c = nullptr;
    const HRESULT r = canvas(c);
    if (failed(r)) return r;
    // Puts the last saved copy back at the origin. Before any SavePicture, this is the black image
    // made by SetWindow.
    c->putPixels(memPicture_, QPoint(0, 0));
    return S_OK;
}

HRESULT cZelEdit::Cls()
{
    Canvas* c = nullptr;
    const HRESULT r = canvas(c);
    if (failed(r)) return r;
    c->cls();
    return S_OK;
}

// --- Selection ------------------------------------------------------------------------------------

HRESULT cZelEdit::setSelectedItem(std::int16_t index)
{
    // Checked before anything changes: an index past the outlines would leave a selection
    // that names nothing.
    if (index < 0 || index > count()) return raise(VBE_SUBSCRIPT, typeName(), QStringLiteral("Subscript out of range"));
    // Index 0 clears the selection, and valid values run from 0 to count. The old outline is
    // unmarked before selected_ changes, because MarkSelectedItem acts on selected_. For example,
    // with 2 selected and marked, setting 3 erases 2's marks, stores 3 and marks 3.
    HRESULT r = S_OK;
    if (selected_ > 0) r = MarkSelectedItem(false);
    if (failed(r)) return r;
    selected_ = index;
    if (index > 0) r = MarkSelectedItem(true);
    return r;
}

HRESULT cZelEdit::MarkSelectedItem(bool markFlag)
{
    // With nothing selected, nothing is drawn and marked_ keeps its value.
    if (selected_ == 0) return S_OK;
    // marked_ records whether the marks are on screen. Since Mark toggles them, it is called only
    // when the wanted state differs; asking for the current state draws nothing.
    if (markFlag != marked_) {
        const ComPtr<I_cHotSpot> spot = spotAt(selected_);
        // A selected index with no outline behind it is raised here.
        if (!spot) return raise(VBE_SUBSCRIPT, typeName(), QStringLiteral("Subscript out of range"));
        const HRESULT r = spot->Mark();
        if (failed(r)) return r;
    }
    marked_ = markFlag;
    return S_OK;
}

ComPtr<I_cHotSpot> cZelEdit::SelectedHotspot() { return selected_ > 0 ? spotAt(selected_) : ComPtr<I_cHotSpot>(); }

// The shape is stored before the canvas is resolved, so it is kept even when the pointer cannot be
// changed.
HRESULT cZelEdit::setCurShape(std::int16_t shape)
{
    curShape_ = shape;
    Canvas* c = nullptr;
    const HRESULT r = canvas(c);
    if (failed(r)) return r;
    // A non-zero shape shows the cross pointer, which MouseDownHook reads as the start of a new
    // drawing.
    c->setMousePointer(shape != 0 ? Canvas::PointerCross : Canvas::PointerDefault);
    return S_OK;
}

// A name that is not found gives index 0, which clears the selection. An empty name searches for
// an empty PotentialObjName instead.
HRESULT cZelEdit::SelectObjectByName(const QString& objName) { return setSelectedItem(GetHotspotIndex(objName, {})); }

// --- Outlines -------------------------------------------------------------------------------------

HRESULT cZelEdit::NewHotSpot(ComPtr<I_cHotSpot>& out)
{
    // The outline is appended at the end, not drawn and not selected. Out is left unset when Add
    // fails.
    const ComPtr<cHotSpot> spot = makeSpot();
    const HRESULT r = HotSpots()->Add(Variant(ComPtr<I_cHotSpot>(spot)));
    if (failed(r)) return r;
    out = spot;
    return S_OK;
}

HRESULT cZelEdit::Clear()
{
    // Empties the collection from index 1 and resets the selection and the mark flag without
    // drawing, so outlines and marks already on screen stay on it.
    selected_ = 0;
    const ComPtr<ICollection> spots = HotSpots();
    while (spots->Count() > 0) spots->Remove(Variant(1));
    marked_ = false;
    return S_OK;
}

// Scans from 1 to the count in order and returns the first matching 1-based index, or 0 when none
// matches. Null items are skipped.
std::int16_t cZelEdit::firstIndexWhere(const std::function<bool(I_cHotSpot&)>& matches)
{
    const std::int32_t n = count();
    for (std::int32_t i = 1; i <= n; ++i) {
        const ComPtr<I_cHotSpot> s = spotAt(i);
        if (s && matches(*s)) return static_cast<std::int16_t>(i);
    }
    return 0;
}

std::int16_t cZelEdit::GetHotspotIndex(const QString& objName, const QString& potentialObjName)
{
    // Searches ObjName when one is given and PotentialObjName otherwise. When both are empty, the
    // result is the first outline with an empty PotentialObjName.
    return firstIndexWhere(objName.isEmpty() ? withPotentialName(potentialObjName) : withName(objName));
}

ComPtr<I_cHotSpot> cZelEdit::GetHotspot(const QString& objName, const QString& potentialObjName)
{
    const std::int16_t i = GetHotspotIndex(objName, potentialObjName);
    return i > 0 ? spotAt(i) : ComPtr<I_cHotSpot>();
}

HRESULT cZelEdit::DeleteItemByIndex(std::int16_t index)
{
    // An index outside 1 to count is ignored and returns success.
    if (index < 1 || index > count()) return S_OK;
    if (index == selected_) {
        // The marks are erased while the outline still exists, and the selection is then cleared.
        // The outline's own drawing is not erased here.
        const HRESULT r = MarkSelectedItem(false);
        if (failed(r)) return r;
        HotSpots()->Remove(Variant(std::int32_t(index)));
        selected_ = 0;
    } else {
        HotSpots()->Remove(Variant(std::int32_t(index)));
        if (index < selected_) --selected_;  // the same outline stays selected, marks and all
    }
    Refresh();
    return S_OK;
}

// An empty name is a name like any other here: it finds the first outline not linked by name.
HRESULT cZelEdit::DeleteItemByName(const QString& objName)
{
    return DeleteItemByIndex(firstIndexWhere(withName(objName)));
}

HRESULT cZelEdit::DeleteItemByPotentialObjName(const QString& potentialObjName)
{
    return DeleteItemByIndex(firstIndexWhere(withPotentialName(potentialObjName)));
}

// With nothing selected there is nothing to delete.
HRESULT cZelEdit::DeleteSelectedHotspot()
{
    if (selected_ <= 0) return S_OK;
    const ComPtr<I_cHotSpot> spot = SelectedHotspot();
    // Hide erases the outline before removal, and a Hide failure stops the deletion.
    // DeleteItemByIndex then unmarks it and clears the selection, so the final setSelectedItem(0)
    // finds nothing to unmark.
    HRESULT r = spot ? spot->Hide() : S_OK;
    if (succeeded(r)) r = DeleteItemByIndex(selected_);
    if (succeeded(r)) r = setSelectedItem(0);
    return r;
}

HRESULT cZelEdit::RemoveUnlinkedHotspots()
{
    // Runs from the last index down, so each removal shifts only indices already visited. For
    // example, with three outlines where 1 and 3 are unlinked, 3 is removed, 2 is kept, then 1 is
    // removed.
    for (std::int32_t i = count(); i >= 1; --i) {
        const ComPtr<I_cHotSpot> s = spotAt(i);
        if (s && !s->LinkedToObject()) {
            const HRESULT r = DeleteItemByIndex(static_cast<std::int16_t>(i));
            if (failed(r)) return r;
        }
    }
    return S_OK;
}

HRESULT cZelEdit::Draw()
{
    const std::int32_t n = count();
    // Shows every outline in collection order and stops at the first failure.
    for (std::int32_t i = 1; i <= n; ++i) {
        const ComPtr<I_cHotSpot> s = spotAt(i);
        const HRESULT r = s ? s->Show() : S_OK;
        if (failed(r)) return r;
    }
    // The marks are drawn only if marked_ is false, since MarkSelectedItem draws only on a change
    // of state.
    return selected_ > 0 ? MarkSelectedItem(true) : S_OK;
}

std::int16_t cZelEdit::HitTest(float x, float y)
{
    // Among the outlines containing the point, the innermost wins. A later hit replaces the
    // candidate when it lies strictly inside the candidate, or when it is the selected outline and
    // the candidate is not strictly inside it. For example, with 1 = (0,0)-(100,100) and 2 =
    // (10,10)-(50,50), point (20,20) gives 2.
    std::int16_t candidate = 0;
    Outline c;
    const std::int32_t n = count();
    for (std::int32_t i = 1; i <= n; ++i) {
        const ComPtr<I_cHotSpot> s = spotAt(i);
        if (!s || !s->HitTest(x, y)) continue;
        const Outline h = outlineOf(s.get());
        const bool take = candidate == 0 || geometry::strictlyInside(h, c)
                          || (i == selected_ && !geometry::strictlyInside(c, h));
        if (take) {
            candidate = static_cast<std::int16_t>(i);
            c = h;
        }
    }
    return candidate;
}

// --- Mouse machine --------------------------------------------------------------------------------

void cZelEdit::raiseSelected(std::int16_t button, std::int16_t shift, const ComPtr<I_cHotSpot>& spot)
{
    // Sinks receive Nothing as the outline when nothing was hit or editing is off.
    events_.raise(static_cast<I_cZelEdit*>(this), EventId::HotSpotSelected,
                  Args{Variant(button), Variant(shift), spot ? Variant(spot) : Variant::nothing()});
}

HRESULT cZelEdit::MouseDownHook(std::int16_t button, std::int16_t shift, float x, float y)
{
    // With editing off, a press only raises the selection event; nothing is selected or drawn.
    if (!editEnabled_) {
        raiseSelected(button, shift, {});
        return S_OK;
    }
    Canvas* c = nullptr;
    HRESULT r = canvas(c);
    if (failed(r)) return r;
    std::int16_t px = 0, py = 0;
    // Coordinates are rounded half to even, so 10.5 becomes 10 and 11.5 becomes 12. A coordinate
    // outside the 16-bit range is raised.
    r = whole(x, px);
    if (succeeded(r)) r = whole(y, py);
    if (failed(r)) return raise(r, typeName());
    // The pointer set by the last MouseMoveHook picks the action: the cross starts a drawing, a
    // handle pointer starts a resize, and the default pointer hit-tests the body.
    const int pointer = c->mousePointer();

    if (pointer == Canvas::PointerCross) {  // a shape tool is chosen: start a drawing
        mode_ = BeginDraw;
        c->setDrawStyle(Canvas::StyleDot);
        // The drawing starts as a zero-size outline at the press point. It is kept outside the
        // collection until mouseUpAfterDrawing.
        drawingSpot_ = makeSpot();
        drawingSpot_->setShape(curShape_);
        drawingSpot_->setX1(px);
        drawingSpot_->setX2(px);
        drawingSpot_->setY1(py);
        drawingSpot_->setY2(py);
        return drawingSpot_->Show();
    }
    if (pointer != Canvas::PointerDefault) {  // the pointer shows a handle: start a resize
        // The marks are erased before the resize, because the handles move with the outline. The
        // active handle stays the one OnHandle found on the last hover.
        r = MarkSelectedItem(false);
        if (failed(r)) return r;
        if (const ComPtr<I_cHotSpot> spot = SelectedHotspot()) spot->BeginMove(px, py);
        mode_ = BeginResize;
        return S_OK;
    }
    const std::int16_t h = HitTest(x, y);
    // Pressing on empty picture clears the selection and still raises the event.
    if (h == 0) {
        r = setSelectedItem(0);
        raiseSelected(button, shift, {});
        return r;
    }
    r = setSelectedItem(h);
    if (failed(r)) return r;
    raiseSelected(button, shift, spotAt(h));
    // Only the left button starts a move; other buttons just select the outline.
    if (button != Canvas::ButtonLeft) return S_OK;
    const ComPtr<I_cHotSpot> spot = SelectedHotspot();  // a handler may have changed the selection
    if (!spot) return S_OK;
    spot->BeginMove(px, py);
    // A drag on the body moves the whole outline, whatever handle was found last.
    if (const ComPtr<IHotSpotInternal> inner = spot.query<IHotSpotInternal>()) inner->setActiveHandle(0);
    // The marks are erased for the move, and mouseUpAfterDrag draws them again.
    r = MarkSelectedItem(false);
    mode_ = BeginMove;
    return r;
}

HRESULT cZelEdit::MouseMoveHook(std::int16_t button, std::int16_t, float x, float y)
{
    Canvas* c = nullptr;
    HRESULT r = canvas(c);
    if (failed(r)) return r;
    // The canvas is resolved even with editing off, and the pointer is set again at the end in
    // every case.
    int pointer = c->mousePointer();
    if (editEnabled_) {
        std::int16_t px = 0, py = 0;
        r = whole(x, px);
        if (succeeded(r)) r = whole(y, py);
        if (failed(r)) return raise(r, typeName());
        // With no button down, the pointer follows the handle under it, but only while the
        // selected outline's marks are shown. Otherwise the pointer returns to default unless a
        // shape tool's cross is up.
        if (button == 0) {
            const ComPtr<I_cHotSpot> spot = marked_ ? SelectedHotspot() : ComPtr<I_cHotSpot>();
            if (spot) {
                std::int16_t handle = 0;
                r = spot->OnHandle(px, py, &handle);
                if (failed(r)) return r;
                pointer = pointerOfHandle(handle);
            } else if (pointer != Canvas::PointerCross) {
                pointer = Canvas::PointerDefault;
            }
        } else if (button == Canvas::ButtonLeft) {
            // A selected outline takes the drag, using the active handle chosen on the press. A
            // drawing in progress grows only when nothing is selected.
            if (const ComPtr<I_cHotSpot> spot = SelectedHotspot()) {
                r = spot->Moveto(px, py);
                if (failed(r)) return r;
                events_.raise(static_cast<I_cZelEdit*>(this), EventId::HotSpotMoved, Args{Variant(spot)});
            } else if (mode_ == BeginDraw && drawingSpot_) {
                // The first corner stays at the press point, and the second corner follows the
                // pointer.
                r = drawingSpot_->Resize(drawingSpot_->x1(), drawingSpot_->y1(), px, py);
                if (failed(r)) return r;
            }
        }
    }
    c->setMousePointer(pointer);
    return S_OK;
}

HRESULT cZelEdit::MouseUpHook(std::int16_t, std::int16_t, float x, float y, IDispatch* mdimain)
{
    // mode_ is set only by MouseDownHook and reset to Idle on every path here that completes.
    switch (mode_) {
    case BeginMove:
    case BeginResize: return mouseUpAfterDrag();
    case BeginDraw: return mouseUpAfterDrawing(mdimain);
    default: {
        // In Idle, the release selects whatever outline is under the point, or clears the
        // selection when none is.
        HRESULT r = setSelectedItem(HitTest(x, y));
        if (succeeded(r) && selected_ > 0) r = MarkSelectedItem(true);
        mode_ = Idle;
        return r;
    }
    }
}

HRESULT cZelEdit::mouseUpAfterDrag()
{
    const ComPtr<I_cHotSpot> spot = SelectedHotspot();
    if (!spot) {
        mode_ = Idle;  // the outline went away during the drag
        return S_OK;
    }
    // The marks go back on before the outline is changed. The next Show erases the dragged outline
    // at its present corners, which must happen before the normalised corners are stored.
    HRESULT r = MarkSelectedItem(true);
    if (succeeded(r)) r = spot->Show();
    Outline normal;
    if (succeeded(r)) r = geometry::normalisedAfterDrag(outlineOf(spot.get()), normal);
    if (succeeded(r)) storeOutline(spot.get(), normal);
    const HRESULT shown = spot->Show();  // drawn again, normalised or not
    mode_ = Idle;
    // A geometry error is raised in preference to a draw error.
    return failed(r) ? raise(r, typeName()) : shown;
}

HRESULT cZelEdit::mouseUpAfterDrawing(IDispatch* mdimain)
{
    // Moving the drawing out clears drawingSpot_ for the next press, even when this call fails.
    const ComPtr<cHotSpot> spot = std::move(drawingSpot_);
    HRESULT r = S_OK;
    if (spot) {
        spot->setVisible(true);
        const Outline o = spot->outline();
        // A drawing is kept only if both sides exceed MinDrawnSide. A drag from (5,5) to (15,40)
        // has a width of 10 and is dropped; a drag to (16,40) is kept.
        const bool tooSmall = std::abs(o.x2 - o.x1) <= MinDrawnSide || std::abs(o.y2 - o.y1) <= MinDrawnSide;
        if (tooSmall) {
            r = spot->Show();  // erased and dropped
        } else {
            // A kept drawing is normalised, unlinked, given the time of day as its name and no
            // potential name, appended, and selected as the last index.
            const Outline n = geometry::normalisedDrawing(o);
            storeOutline(spot.get(), n);
            spot->setLinkedToObject(false);
            spot->setObjName(timeOfDay());
            spot->setPotentialObjName({});
            r = HotSpots()->Add(Variant(ComPtr<I_cHotSpot>(spot)));
            if (succeeded(r)) r = setSelectedItem(static_cast<std::int16_t>(count()));
            if (succeeded(r))
                events_.raise(static_cast<I_cZelEdit*>(this), EventId::HotSpotCreated, Args{Variant(ComPtr<I_cHotSpot>(spot))});
        }
    }
    // The shape buttons are cleared even when the drawing was dropped or failed; the drawing's own
    // error is reported first.
    const HRESULT cleared = clearShapeButtons(mdimain);
    mode_ = Idle;
    return failed(r) ? r : cleared;
}

// --- Frame outlines -------------------------------------------------------------------------------

HRESULT cZelEdit::Reset(IDispatch* objects, std::int32_t curFrameNum)
{
    // Clear already sets the selection to 0, so setSelectedItem(0) unmarks nothing.
    Clear();
    HRESULT r = setSelectedItem(0);
    std::int32_t n = 0;
    if (succeeded(r)) r = countOf(objects, n);
    // Objects are read from 1 to Count. The first failure stops the loop, and the outlines already
    // appended stay in the collection.
    for (std::int32_t i = 1; succeeded(r) && i <= n; ++i) {
        ComPtr<IDispatch> object;
        r = itemOf(objects, i, object);
        if (succeeded(r)) r = appendOutlineOf(object.get(), curFrameNum);
    }
    return failed(r) ? raise(r, typeName()) : S_OK;
}

HRESULT cZelEdit::appendOutlineOf(IDispatch* object, std::int32_t curFrameNum)
{
    Variant name, shape, keyFramesValue;
    // KeyFrames, Name and Shape are read from every object, even one that has no outline at this
    // frame.
    HRESULT r = readProperty(object, "KeyFrames", keyFramesValue);
    if (succeeded(r)) r = readProperty(object, "Name", name);
    if (succeeded(r)) r = readProperty(object, "Shape", shape);
    if (failed(r)) return r;
    const ComPtr<IDispatch> keyFrames = keyFramesValue.asObject();
    std::int32_t keyCount = 0;
    r = countOf(keyFrames.get(), keyCount);
    if (failed(r)) return r;

    // Reads key frame k through the collection's Item; the reference to keyFrames is used only
    // during outlineAt below.
    const auto keyFrameAt = [&keyFrames](int k, KeyFrameBox& out) {
        ComPtr<IDispatch> keyFrame;
        const HRESULT hr = itemOf(keyFrames.get(), k, keyFrame);
        return failed(hr) ? hr : readKeyFrame(keyFrame.get(), out);
    };
    FrameOutline outline;
    r = FrameOutlines::outlineAt(keyCount, keyFrameAt, curFrameNum, outline);
    // An object with no outline at this frame is skipped without error.
    if (failed(r) || outline.kind == OutlineKind::None) return r;

    std::int16_t shapeValue = 0;
    // Shape is converted only once an outline exists, so objects without one never need a
    // convertible Shape.
    r = shape.toInteger(shapeValue);
    if (failed(r)) return r;
    const ComPtr<cHotSpot> spot = makeSpot();
    spot->setShape(shapeValue);
    const KeyFrameBox& b = outline.box;
    // An interpolated outline takes only corners and offset. Its name becomes the potential name,
    // it stays unlinked, and Params stays empty.
    if (outline.kind == OutlineKind::Interpolated) {
        storeOutline(spot.get(), Outline{b.x1, b.y1, b.x2, b.y2, b.offset, shapeValue});
        spot->setPotentialObjName(name.asString());
    } else {
        // Any other outline takes the key frame's corners, offset and Params. Its name goes to
        // ObjName when linked and to PotentialObjName otherwise.
        spot->takeKeyFrame(b.frame, b.x1, b.y1, b.x2, b.y2);
        spot->setOffset(b.offset);
        const bool linked = outline.kind == OutlineKind::Linked;
        spot->setLinkedToObject(linked);
        if (linked)
            spot->setObjName(name.asString());
        else
            spot->setPotentialObjName(name.asString());
    }
    // The frame becomes the current frame number, replacing the key frame's own frame set by
    // takeKeyFrame.
    spot->setFrame(curFrameNum);
    return HotSpots()->Add(Variant(ComPtr<I_cHotSpot>(spot)));
}

// --- Events ---------------------------------------------------------------------------------------

HRESULT cZelEdit::Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie)
{
    // Only the editor's own event interface can be advised; any other id gets E_NOINTERFACE.
    return eventIid == events_.eventIid() ? events_.advise(sink, cookie) : E_NOINTERFACE;
}

HRESULT cZelEdit::Unadvise(const Guid& eventIid, std::uint32_t cookie)
{
    return eventIid == events_.eventIid() ? events_.unadvise(cookie) : E_NOINTERFACE;
}

const DispatchTable<cZelEdit>& cZelEdit::dispatchTable()
{
    using K = InvokeKind;
    using T = VarType;
    using E = cZelEdit;
    const ParamSpec integerRef{T::Integer, true, false, ""};
    const ParamSpec singleRef{T::Single, true, false, ""};
    const ParamSpec stringRef{T::String, true, false, ""};
    const ParamSpec optionalStringRef{T::String, true, true, ""};
    // The mouse-move and mouse-down hooks share one list of four parameters.
    const std::vector<ParamSpec> mouse{integerRef, integerRef, singleRef, singleRef};
    static const DispatchTable<E> table{
        {1, "HFDOT", K::PropertyGet, T::Single, {}, [](E& e, Args&, Variant& r) { r = Variant(e.HFDOT()); return S_OK; }},
        {1, "HFDOT", K::PropertyPut, T::Single, {}, [](E& e, Args& a, Variant&) { e.setHFDOT(a.back().asSingle()); return S_OK; }},
        {2, "HotSpots", K::PropertyGet, T::Object, {}, [](E& e, Args&, Variant& r) { r = Variant(e.HotSpots()); return S_OK; }},
        {2, "HotSpots", K::PropertyPutRef, T::Object, {},
         [](E& e, Args& a, Variant&) {
             // The HotSpots property accepts a collection or Nothing; any other value is a type
             // mismatch.
             const ComPtr<ICollection> c = a.back().asUnknown().query<ICollection>();
             if (!c && !a.back().isNothing()) return raise(VBE_TYPE_MISMATCH, typeName());
             e.setHotSpots(c.get());
             return S_OK;
         }},
        {3, "SelectedItemMarked", K::PropertyGet, T::Boolean, {}, [](E& e, Args&, Variant& r) { r = Variant(e.SelectedItemMarked()); return S_OK; }},
        {3, "SelectedItemMarked", K::PropertyPut, T::Boolean, {}, [](E& e, Args& a, Variant&) { e.setSelectedItemMarked(a.back().asBoolean()); return S_OK; }},
        {4, "Pic", K::PropertyGet, T::Variant, {}, [](E& e, Args&, Variant& r) { r = e.Pic(); return S_OK; }},
        {4, "Pic", K::PropertyPutRef, T::Variant, {}, [](E& e, Args& a, Variant&) { e.setPic(a.back()); return S_OK; }},
        {5, "hWndMovie", K::PropertyGet, T::Long, {}, [](E& e, Args&, Variant& r) { r = Variant(e.hWndMovie()); return S_OK; }},
        {5, "hWndMovie", K::PropertyPut, T::Long, {}, [](E& e, Args& a, Variant&) { e.setHWndMovie(a.back().asLong()); return S_OK; }},
        {6, "EditEnabled", K::PropertyGet, T::Boolean, {}, [](E& e, Args&, Variant& r) { r = Variant(e.EditEnabled()); return S_OK; }},
        {6, "EditEnabled", K::PropertyPut, T::Boolean, {}, [](E& e, Args& a, Variant&) { e.setEditEnabled(a.back().asBoolean()); return S_OK; }},
        {7, "RestorePicture", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.RestorePicture(); }},
        {8, "SavePicture", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.SavePicture(); }},
        {9, "SelectedItem", K::PropertyPut, T::Integer, {}, [](E& e, Args& a, Variant&) { return e.setSelectedItem(a.back().asInteger()); }},
        {9, "SelectedItem", K::PropertyGet, T::Integer, {}, [](E& e, Args&, Variant& r) { r = Variant(e.SelectedItem()); return S_OK; }},
        {10, "CurShape", K::PropertyPut, T::Integer, {}, [](E& e, Args& a, Variant&) { return e.setCurShape(a.back().asInteger()); }},
        {10, "CurShape", K::PropertyGet, T::Integer, {}, [](E& e, Args&, Variant& r) { r = Variant(e.CurShape()); return S_OK; }},
        {11, "NewHotSpot", K::Method, T::Object, {},
         [](E& e, Args&, Variant& r) {
             ComPtr<I_cHotSpot> spot;
             const HRESULT hr = e.NewHotSpot(spot);
             r = Variant(spot);
             return hr;
         }},
        {12, "Cls", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.Cls(); }},
        {13, "Clear", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.Clear(); }},
        {14, "DeleteItemByName", K::Method, T::Empty, {stringRef}, [](E& e, Args& a, Variant&) { return e.DeleteItemByName(a[0].asString()); }},
        {15, "DeleteItemByPotentialObjName", K::Method, T::Empty, {stringRef},
         [](E& e, Args& a, Variant&) { return e.DeleteItemByPotentialObjName(a[0].asString()); }},
        {16, "DeleteSelectedHotspot", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.DeleteSelectedHotspot(); }},
        {17, "GetHotspot", K::Method, T::Object, {stringRef, optionalStringRef},
         [](E& e, Args& a, Variant& r) {
             // A missing second argument is passed as an empty string, so the search uses ObjName
             // unless the first argument is empty.
             const ComPtr<I_cHotSpot> s = e.GetHotspot(a[0].asString(), a.size() > 1 ? a[1].asString() : QString());
             r = s ? Variant(s) : Variant::nothing();
             return S_OK;
         }},
        {18, "GetHotspotIndex", K::Method, T::Integer, {stringRef, optionalStringRef},
         [](E& e, Args& a, Variant& r) {
             r = Variant(e.GetHotspotIndex(a[0].asString(), a.size() > 1 ? a[1].asString() : QString()));
             return S_OK;
         }},
        {19, "HitTest_Running", K::Method, T::Integer, {singleRef, singleRef},
         [](E& e, Args& a, Variant& r) { r = Variant(e.HitTest_Running(a[0].asSingle(), a[1].asSingle())); return S_OK; }},
        {20, "DeleteItemByIndex", K::Method, T::Empty, {integerRef}, [](E& e, Args& a, Variant&) { return e.DeleteItemByIndex(a[0].asInteger()); }},
        {21, "Draw", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.Draw(); }},
        {22, "HitTest", K::Method, T::Integer, {singleRef, singleRef},
         [](E& e, Args& a, Variant& r) { r = Variant(e.HitTest(a[0].asSingle(), a[1].asSingle())); return S_OK; }},
        {23, "MouseMoveHook", K::Method, T::Empty, mouse,
         [](E& e, Args& a, Variant&) { return e.MouseMoveHook(a[0].asInteger(), a[1].asInteger(), a[2].asSingle(), a[3].asSingle()); }},
        {24, "MarkSelectedItem", K::Method, T::Empty, {ParamSpec{T::Boolean, true, false, "MarkFlag"}},
         [](E& e, Args& a, Variant&) { return e.MarkSelectedItem(a[0].asBoolean()); }},
        {25, "MouseDownHook", K::Method, T::Empty, mouse,
         [](E& e, Args& a, Variant&) { return e.MouseDownHook(a[0].asInteger(), a[1].asInteger(), a[2].asSingle(), a[3].asSingle()); }},
        {26, "MouseUpHook", K::Method, T::Empty, {integerRef, integerRef, singleRef, singleRef, ParamSpec{T::Object, true, false, "mdimain"}},
         [](E& e, Args& a, Variant&) {
             // A null mdimain reaches clearShapeButtons only after a drawing and is raised there
             // as OBJECT_NOT_SET.
             return e.MouseUpHook(a[0].asInteger(), a[1].asInteger(), a[2].asSingle(), a[3].asSingle(), a[4].asObject().get());
         }},
        {27, "Refresh", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { e.Refresh(); return S_OK; }},
        {28, "RemoveUnlinkedHotspots", K::Method, T::Empty, {}, [](E& e, Args&, Variant&) { return e.RemoveUnlinkedHotspots(); }},
        {29, "SelectedHotspot", K::Method, T::Object, {},
         [](E& e, Args&, Variant& r) {
             const ComPtr<I_cHotSpot> s = e.SelectedHotspot();
             // With no selection, scripts receive Nothing rather than an empty value.
             r = s ? Variant(s) : Variant::nothing();
             return S_OK;
         }},
        {30, "SelectObjectByName", K::Method, T::Empty, {stringRef}, [](E& e, Args& a, Variant&) { return e.SelectObjectByName(a[0].asString()); }},
        {31, "SetWindow", K::Method, T::Empty, {ParamSpec{T::Variant, true, false, "Obj"}}, [](E& e, Args& a, Variant&) { return e.SetWindow(a[0]); }},
        {32, "Reset", K::Method, T::Empty, {ParamSpec{T::Object, true, false, "Objects"}, ParamSpec{T::Long, false, false, "CurFrameNum"}},
         [](E& e, Args& a, Variant&) { return e.Reset(a[0].asObject().get(), a[1].asLong()); }},
        {33, "ClassDebugID", K::PropertyGet, T::Variant, {}, [](E& e, Args&, Variant& r) { r = Variant(e.ClassDebugID()); return S_OK; }},
    };
    return table;
}

}  // namespace zm::zeledit
