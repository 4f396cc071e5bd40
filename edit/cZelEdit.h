/*
 * Declares the hotspot editor as a scriptable dispatch object that also raises events to sinks
 * registered through Advise and Unadvise. The outlines live in the hotSpots_ collection and are
 * reached by index through spotAt and count. The mouse hooks move the editor between work modes
 * held in mode_, and mouse-up is split into an after-drag path and an after-drawing path. New
 * outlines come from makeSpot as the concrete cHotSpot type, which lets the editor reach members
 * beyond the I_cHotSpot interface.
 */
#pragma once
// The hotspot editor of one picture: holds the outlines shown for the current frame, turns the
// picture's mouse events (forwarded to its hooks) into drawing, selecting, moving and resizing
// outlines, keeps one outline selected with its handle marks drawn, deletes outlines, keeps a
// copy of the picture, and rebuilds the outlines of a frame from the objects' key frames.

#include "edit/UnknownShapeReport.h"
#include "edit/cHotSpot.h"
#include "interfaces/ZelEdit.h"

#include <QImage>

#include <functional>
#include <memory>

namespace zm {
class Canvas;
}

namespace zm::zeledit {

// Built on DispatchObject with itself as the first argument, so script calls reach it through the
// static dispatchTable and typeName, while IConnectionPoints is served by Advise and Unadvise over
// events_.
class cZelEdit : public DispatchObject<cZelEdit, I_cZelEdit, IConnectionPoints> {
public:
    cZelEdit();

    float HFDOT() override { return hfdot_; }
    void setHFDOT(float v) override { hfdot_ = v; }
    ComPtr<ICollection> HotSpots() override;
    void setHotSpots(ICollection* v) override { hotSpots_ = ComPtr<ICollection>(v); }
    bool SelectedItemMarked() override { return marked_; }
    void setSelectedItemMarked(bool v) override { marked_ = v; }
    Variant Pic() override { return pic_; }
    void setPic(const Variant& v) override { pic_ = v; }
    std::int32_t hWndMovie() override { return hWndMovie_; }
    void setHWndMovie(std::int32_t v) override { hWndMovie_ = v; }
    bool EditEnabled() override { return editEnabled_; }
    void setEditEnabled(bool v) override { editEnabled_ = v; }

    HRESULT RestorePicture() override;
    HRESULT SavePicture() override;
    HRESULT setSelectedItem(std::int16_t index) override;
    std::int16_t SelectedItem() override { return selected_; }
    HRESULT setCurShape(std::int16_t shape) override;
    std::int16_t CurShape() override { return curShape_; }
    HRESULT NewHotSpot(ComPtr<I_cHotSpot>& out) override;
    HRESULT Cls() override;
    HRESULT Clear() override;
    HRESULT DeleteItemByName(const QString& objName) override;
    HRESULT DeleteItemByPotentialObjName(const QString& potentialObjName) override;
    HRESULT DeleteSelectedHotspot() override;
    ComPtr<I_cHotSpot> GetHotspot(const QString& objName, const QString& potentialObjName = {}) override;
    std::int16_t GetHotspotIndex(const QString& objName, const QString& potentialObjName = {}) override;
    // Reports 0 for every point, whatever the outlines hold.
    std::int16_t HitTest_Running(float, float) override { return 0; }
    HRESULT DeleteItemByIndex(std::int16_t index) override;
    HRESULT Draw() override;
    std::int16_t HitTest(float x, float y) override;
    HRESULT MouseMoveHook(std::int16_t button, std::int16_t shift, float x, float y) override;
    HRESULT MarkSelectedItem(bool markFlag) override;
    HRESULT MouseDownHook(std::int16_t button, std::int16_t shift, float x, float y) override;
    HRESULT MouseUpHook(std::int16_t button, std::int16_t shift, float x, float y, IDispatch* mdimain) override;
    // Does nothing here; drawing goes through Draw.
    void Refresh() override {}
    HRESULT RemoveUnlinkedHotspots() override;
    ComPtr<I_cHotSpot> SelectedHotspot() override;
    HRESULT SelectObjectByName(const QString& objName) override;
    HRESULT SetWindow(const Variant& picture) override;
    HRESULT Reset(IDispatch* objects, std::int32_t curFrameNum) override;
    std::int32_t ClassDebugID() override { return debugId_; }

    HRESULT Advise(const Guid& eventIid, IDispatch* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(const Guid& eventIid, std::uint32_t cookie) override;

    // Read-only view of the current work mode, which starts as Idle.
    WorkModeType workMode() const { return mode_; }

    static const DispatchTable<cZelEdit>& dispatchTable();
    static QString typeName() { return QStringLiteral("cZelEdit"); }

private:
    // Hands the canvas back through the out reference and reports success or failure as an
    // HRESULT.
    HRESULT canvas(Canvas*& out) const;
    ComPtr<I_cHotSpot> spotAt(int index);
    std::int32_t count();
    // 1-based index of the first outline that matches, 0 when none.
    std::int16_t firstIndexWhere(const std::function<bool(I_cHotSpot&)>& matches);
    ComPtr<cHotSpot> makeSpot();
    HRESULT mouseUpAfterDrag();
    HRESULT mouseUpAfterDrawing(IDispatch* mdimain);
    HRESULT appendOutlineOf(IDispatch* object, std::int32_t curFrameNum);
    void raiseSelected(std::int16_t button, std::int16_t shift, const ComPtr<I_cHotSpot>& spot);

    // Default value of the HFDOT property, readable and writable through HFDOT and setHFDOT.
    float hfdot_ = 2.0f;
    ComPtr<ICollection> hotSpots_;
    bool marked_ = false;
    Variant pic_ = Variant::nothing();
    std::int32_t hWndMovie_ = 0;
    bool editEnabled_ = true;
    // Starts at 0, the value firstIndexWhere returns when no outline matches.
    std::int16_t selected_ = 0;
    std::int16_t curShape_ = 0;
    WorkModeType mode_ = Idle;
    ComPtr<cHotSpot> drawingSpot_;
    // The picture kept by SavePicture, for RestorePicture to use.
    QImage memPicture_;
    // Event source for the DIID___cZelEdit event interface, which Advise and Unadvise connect
    // sinks to.
    EventSource events_{DIID___cZelEdit};
    // Has no default initialiser, so its value comes only from the constructor.
    std::int32_t debugId_;
    std::shared_ptr<UnknownShapeReport> shapeReport_;
};

}  // namespace zm::zeledit
