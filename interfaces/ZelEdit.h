#pragma once
// The hotspot editing library ZelEdit ("Zelmarin Edit Module"): the editable outline cHotSpot
// and the editor cZelEdit bound to one picture. Create them by ProgID ("ZelEdit.cHotSpot",
// "ZelEdit.cZelEdit"); call them early-bound through these interfaces or late-bound by name.
//
// The picture is a canvas (platform/ui/Canvas) named by its window handle (a Long from
// Canvas::handle()), or any object whose hWnd property gives that handle.
// The authoring frame handed to MouseUpHook is reached by name: sbtnToolBar(i) (property get
// or method with the 16-bit button index) must give an object with a Boolean Checked property.

#include "platform/automation/Collection.h"
#include "platform/automation/Events.h"

#include <functional>

namespace zm::zeledit {

constexpr Guid CLSID_cHotSpot = Guid::parse("9f81267d-2106-45f6-803a-160a89033490");
constexpr Guid CLSID_cZelEdit = Guid::parse("5a1feb8f-857d-4af7-8dd0-8de1c0835a53");
constexpr const char* ProgId_cHotSpot = "ZelEdit.cHotSpot";
constexpr const char* ProgId_cZelEdit = "ZelEdit.cZelEdit";

// Work modes of the editor's mouse machine.
enum WorkModeType : std::int16_t { Idle = 0, BeginMove = 1, BeginResize = 2, BeginDraw = 3 };

// Events of the editor (event interface __cZelEdit); every argument by reference.
constexpr Guid DIID___cZelEdit = Guid::parse("a8783a72-c23b-4f74-b08f-9d1518e4ca2a");
namespace EventId {
constexpr DispId HotSpotMoved = 1;     // (HotSpotX)
constexpr DispId HotSpotSelected = 2;  // (Button, Shift, HotSpotX or Nothing)
constexpr DispId HotSpotCreated = 3;   // (HotSpotX)
}  // namespace EventId

// One editable outline: a rectangle (1), ellipse (2) or parallelogram (3) in the picture's scale.
struct I_cHotSpot : IDispatch {
    static constexpr Guid iid = Guid::parse("a0bb07f0-2073-4320-8400-8d56bdbf61e3");
    using Base = IDispatch;

    virtual Variant Pic() = 0;
    virtual void setPic(const Variant& picture) = 0;
    virtual std::int32_t frame() = 0;
    virtual void setFrame(std::int32_t v) = 0;
    virtual std::int16_t Attr() = 0;
    virtual void setAttr(std::int16_t v) = 0;
    virtual std::int16_t x1() = 0;
    virtual void setX1(std::int16_t v) = 0;
    virtual std::int16_t y1() = 0;
    virtual void setY1(std::int16_t v) = 0;
    virtual std::int16_t x2() = 0;
    virtual void setX2(std::int16_t v) = 0;
    virtual std::int16_t y2() = 0;
    virtual void setY2(std::int16_t v) = 0;
    virtual std::int16_t Offset() = 0;
    virtual void setOffset(std::int16_t v) = 0;
    virtual QString ObjName() = 0;
    virtual void setObjName(const QString& v) = 0;
    virtual bool Visible() = 0;
    virtual void setVisible(bool v) = 0;
    virtual bool LinkedToObject() = 0;
    virtual void setLinkedToObject(bool v) = 0;
    virtual QString Tag() = 0;
    virtual void setTag(const QString& v) = 0;
    virtual QString PotentialObjName() = 0;
    virtual void setPotentialObjName(const QString& v) = 0;
    virtual std::int16_t Shape() = 0;
    virtual void setShape(std::int16_t v) = 0;
    virtual ComPtr<ICollection> Params() = 0;
    virtual void setParams(ICollection* v) = 0;

    // The handle (1 to 8, 0 for none) under the point; it becomes the active handle.
    virtual HRESULT OnHandle(std::int32_t mx, std::int32_t my, std::int16_t* handle) = 0;
    virtual HRESULT BeginMove(std::int16_t x, std::int16_t y) = 0;
    // Moves or resizes by the active handle and the distance from the drag point (redrawn).
    virtual HRESULT Moveto(std::int16_t x, std::int16_t y) = 0;
    virtual HRESULT Resize(std::int16_t nx1, std::int16_t ny1, std::int16_t nx2, std::int16_t ny2) = 0;
    virtual HRESULT Selected(bool v) = 0;
    // Direction "FROM" or "TO" (any case): copies the plain fields from or to the other outline.
    virtual HRESULT Clone(I_cHotSpot* other, const QString& direction) = 0;
    // Takes frame and box from a key frame (read by name: Frame, X1, Y1, X2, Y2).
    virtual HRESULT setValue(IDispatch* keyFrame) = 0;
    virtual HRESULT Hide() = 0;
    virtual HRESULT Show() = 0;
    virtual HRESULT Mark() = 0;
    virtual bool HitTest(float x, float y) = 0;
    virtual std::int32_t ClassDebugID() = 0;

protected:
    ~I_cHotSpot() = default;
};

// The hotspot editor of one picture.
struct I_cZelEdit : IDispatch {
    static constexpr Guid iid = Guid::parse("1efe1483-c553-4e11-86cb-85c78f9c024e");
    using Base = IDispatch;

    virtual float HFDOT() = 0;
    virtual void setHFDOT(float v) = 0;
    virtual ComPtr<ICollection> HotSpots() = 0;
    virtual void setHotSpots(ICollection* v) = 0;
    virtual bool SelectedItemMarked() = 0;
    virtual void setSelectedItemMarked(bool v) = 0;
    virtual Variant Pic() = 0;
    virtual void setPic(const Variant& v) = 0;
    virtual std::int32_t hWndMovie() = 0;
    virtual void setHWndMovie(std::int32_t v) = 0;
    virtual bool EditEnabled() = 0;
    virtual void setEditEnabled(bool v) = 0;

    virtual HRESULT RestorePicture() = 0;
    virtual HRESULT SavePicture() = 0;
    // Refused with VBE_SUBSCRIPT, nothing changed, when the index is outside 0..HotSpots.Count.
    virtual HRESULT setSelectedItem(std::int16_t index) = 0;
    virtual std::int16_t SelectedItem() = 0;
    virtual HRESULT setCurShape(std::int16_t shape) = 0;
    virtual std::int16_t CurShape() = 0;
    virtual HRESULT NewHotSpot(ComPtr<I_cHotSpot>& out) = 0;
    virtual HRESULT Cls() = 0;
    virtual HRESULT Clear() = 0;
    virtual HRESULT DeleteItemByName(const QString& objName) = 0;
    virtual HRESULT DeleteItemByPotentialObjName(const QString& potentialObjName) = 0;
    virtual HRESULT DeleteSelectedHotspot() = 0;
    virtual ComPtr<I_cHotSpot> GetHotspot(const QString& objName, const QString& potentialObjName = {}) = 0;
    virtual std::int16_t GetHotspotIndex(const QString& objName, const QString& potentialObjName = {}) = 0;
    virtual std::int16_t HitTest_Running(float x, float y) = 0;
    virtual HRESULT DeleteItemByIndex(std::int16_t index) = 0;
    virtual HRESULT Draw() = 0;
    virtual std::int16_t HitTest(float x, float y) = 0;
    virtual HRESULT MouseMoveHook(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual HRESULT MarkSelectedItem(bool markFlag) = 0;
    virtual HRESULT MouseDownHook(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual HRESULT MouseUpHook(std::int16_t button, std::int16_t shift, float x, float y, IDispatch* mdimain) = 0;
    virtual void Refresh() = 0;
    virtual HRESULT RemoveUnlinkedHotspots() = 0;
    virtual ComPtr<I_cHotSpot> SelectedHotspot() = 0;
    virtual HRESULT SelectObjectByName(const QString& objName) = 0;
    virtual HRESULT SetWindow(const Variant& picture) = 0;
    // Rebuilds HotSpots for one frame from a collection of content objects (read by name).
    virtual HRESULT Reset(IDispatch* objects, std::int32_t curFrameNum) = 0;
    virtual std::int32_t ClassDebugID() = 0;

protected:
    ~I_cZelEdit() = default;
};

// Typed adapter for C++ hosts: a sink for __cZelEdit that calls the handlers given (any may
// be left empty). Advise it with EventConnection(editor, DIID___cZelEdit, sink).
struct ZelEditEventHandlers {
    std::function<void(I_cHotSpot* hotSpot)> hotSpotMoved;
    std::function<void(std::int16_t button, std::int16_t shift, I_cHotSpot* hotSpotOrNull)> hotSpotSelected;
    std::function<void(I_cHotSpot* hotSpot)> hotSpotCreated;
};

inline ComPtr<EventSink> makeEventSink(ZelEditEventHandlers handlers)
{
    return EventSink::create([h = std::move(handlers)](DispId id, Args& args) {
        const auto spotOf = [&args](std::size_t i) {
            return i < args.size() ? args[i].asUnknown().query<I_cHotSpot>() : ComPtr<I_cHotSpot>();
        };
        switch (id) {
        case EventId::HotSpotMoved:
            if (h.hotSpotMoved) h.hotSpotMoved(spotOf(0).get());
            break;
        case EventId::HotSpotSelected:
            if (h.hotSpotSelected && args.size() >= 2)
                h.hotSpotSelected(args[0].asInteger(), args[1].asInteger(), spotOf(2).get());
            break;
        case EventId::HotSpotCreated:
            if (h.hotSpotCreated) h.hotSpotCreated(spotOf(0).get());
            break;
        default: break;
        }
    });
}

}  // namespace zm::zeledit
