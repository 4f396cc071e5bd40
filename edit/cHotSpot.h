/*
 * cHotSpot keeps its corners, offset and shape in one Outline that the geometry functions read;
 * its other properties are plain values that the setters change without redrawing. OnHandle or
 * setActiveHandle picks the dragged handle and BeginMove sets the anchor, and Moveto uses both, so
 * they must come first. IHotSpotInternal is how the editor resets the active handle and shares one
 * unknown-shape report across its outlines.
 */
#pragma once
// One editable hotspot outline on a picture: draws itself and its eight handle marks in the
// picture's inverting draw mode, finds the handle under the pointer, moves or resizes by it,
// hit-tests its box and copies its fields.

#include "edit/HotSpotGeometry.h"
#include "edit/UnknownShapeReport.h"
#include "interfaces/ZelEdit.h"

#include <memory>

namespace zm::zeledit {

// What the editor of this library needs of its outlines beyond the public interface.
struct IHotSpotInternal : IUnknown {
    // The editor queries for this interface id to reach the members below.
    static constexpr Guid iid = Guid::parse("c3ce5948-f638-4495-accc-d0242e4927ff");
    using Base = IUnknown;
    // Setting 0 makes the next Moveto move the whole outline instead of one handle.
    virtual void setActiveHandle(std::int16_t handle) = 0;
    // Replaces the outline's own report. All outlines sharing one report show the unknown-shape
    // box once per value between them.
    virtual void shareShapeReport(std::shared_ptr<UnknownShapeReport> report) = 0;

protected:
    // The destructor is protected and non-virtual, so objects are not deleted through this
    // interface.
    ~IHotSpotInternal() = default;
};

class cHotSpot : public DispatchObject<cHotSpot, I_cHotSpot, IHotSpotInternal> {
public:
    // Tolerance of the handle search and half-size of a handle mark.
    static constexpr std::int16_t HandleSize = 2;

    cHotSpot();

    Variant Pic() override { return pic_; }
    void setPic(const Variant& picture) override { pic_ = picture; }
    std::int32_t frame() override { return frame_; }
    void setFrame(std::int32_t v) override { frame_ = v; }
    std::int16_t Attr() override { return attr_; }
    void setAttr(std::int16_t v) override { attr_ = v; }
    // The corner setters write the outline directly, with no normalising and no redraw; redrawing
    // is left to Show.
    std::int16_t x1() override { return box_.x1; }
    void setX1(std::int16_t v) override { box_.x1 = v; }
    std::int16_t y1() override { return box_.y1; }
    void setY1(std::int16_t v) override { box_.y1 = v; }
    std::int16_t x2() override { return box_.x2; }
    void setX2(std::int16_t v) override { box_.x2 = v; }
    std::int16_t y2() override { return box_.y2; }
    void setY2(std::int16_t v) override { box_.y2 = v; }
    std::int16_t Offset() override { return box_.offset; }
    void setOffset(std::int16_t v) override { box_.offset = v; }
    QString ObjName() override { return objName_; }
    void setObjName(const QString& v) override { objName_ = v; }
    bool Visible() override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    bool LinkedToObject() override { return linked_; }
    void setLinkedToObject(bool v) override { linked_ = v; }
    QString Tag() override { return tag_; }
    void setTag(const QString& v) override { tag_ = v; }
    QString PotentialObjName() override { return potentialObjName_; }
    void setPotentialObjName(const QString& v) override { potentialObjName_ = v; }
    std::int16_t Shape() override { return box_.shape; }
    // Any value is stored. For a value outside 1 to 3, Show draws nothing and reports it, Mark
    // draws no marks, and HitTest never hits.
    void setShape(std::int16_t v) override { box_.shape = v; }
    ComPtr<ICollection> Params() override { return params_; }
    // A null collection is allowed; takeKeyFrame creates a new one when it needs it.
    void setParams(ICollection* v) override { params_ = ComPtr<ICollection>(v); }

    HRESULT OnHandle(std::int32_t mx, std::int32_t my, std::int16_t* handle) override;
    HRESULT BeginMove(std::int16_t x, std::int16_t y) override;
    HRESULT Moveto(std::int16_t x, std::int16_t y) override;
    HRESULT Resize(std::int16_t nx1, std::int16_t ny1, std::int16_t nx2, std::int16_t ny2) override;
    // Accepted and ignored; the marks are drawn by Mark.
    HRESULT Selected(bool) override { return S_OK; }
    HRESULT Clone(I_cHotSpot* other, const QString& direction) override;
    HRESULT setValue(IDispatch* keyFrame) override;
    // Drawing again with the inverting pen erases, so hiding is the same call as showing. Calling
    // it on a hidden outline draws the outline.
    HRESULT Hide() override { return Show(); }
    HRESULT Show() override;
    HRESULT Mark() override;
    bool HitTest(float x, float y) override { return geometry::hit(box_, x, y); }
    std::int32_t ClassDebugID() override { return debugId_; }

    void setActiveHandle(std::int16_t handle) override { activeHandle_ = handle; }
    void shareShapeReport(std::shared_ptr<UnknownShapeReport> report) override { shapeReport_ = std::move(report); }

    // The reference points to the live outline and changes along with it.
    const Outline& outline() const { return box_; }
    // The key-frame copy once the key frame is read: frame and box, Params refilled.
    void takeKeyFrame(std::int32_t frame, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

    static const DispatchTable<cHotSpot>& dispatchTable();
    static QString typeName() { return QStringLiteral("cHotSpot"); }

private:
    // Starts as Nothing. Show and Mark resolve it to a canvas on each call.
    Variant pic_ = Variant::nothing();
    std::int32_t frame_ = 0;
    std::int16_t attr_ = 0;
    Outline box_;
    QString objName_;
    bool visible_ = false;
    bool linked_ = false;
    QString tag_;
    QString potentialObjName_;
    ComPtr<ICollection> params_;

    // The handle Moveto drags: 1 to 8, or 0 for the whole outline.
    std::int16_t activeHandle_ = 0;
    // The drag anchor: the last point passed to BeginMove or Moveto.
    std::int16_t dragX_ = 0;
    std::int16_t dragY_ = 0;
    // Taken once from ClassDebugId::next during construction.
    std::int32_t debugId_;
    // Private until the editor shares its own report through shareShapeReport.
    std::shared_ptr<UnknownShapeReport> shapeReport_;
};

}  // namespace zm::zeledit
