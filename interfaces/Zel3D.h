#pragma once
// The control library Zel3D: ZelPanel, a plain panel with a one-pixel outer bevel and an
// optional inner bevel. Create it by ProgID through the class registry; the object also answers
// IControlWidget (its widget) and IPersistPropertyBag (platform/ui).

#include "platform/automation/Events.h"

namespace zm {

namespace Zel3DClsid {
constexpr Guid ZelPanel = Guid::parse("A5262F26-A592-4D79-BFF5-330B0AC1E2E9");
}

constexpr const char* kZelPanelProgId = "Zel3D.ZelPanel";

enum class BevelType : std::int32_t { None = 0, Insert = 1, Raised = 2 };

namespace ZelPanelDispId {
constexpr DispId BorderStyle = 0x68030007;
constexpr DispId BevelInner = 0x68030006;
constexpr DispId BevelWidth = 0x68030005;
constexpr DispId BackColor = 0x68030004;
constexpr DispId ForeColor = 0x68030003;
constexpr DispId Enabled = 0x68030002;
constexpr DispId Font = -512;
constexpr DispId BackStyle = 0x68030001;
constexpr DispId Refresh = 0x6003000d;
constexpr DispId BevelOuter = 0x68030000;
}  // namespace ZelPanelDispId

// Event interface __ZelPanel. KeyCode, Shift, KeyAscii and Button are Integer, X and Y Single
// (twips), all by reference.
constexpr Guid kZelPanelEvents = Guid::parse("2FCD71F7-90B5-41F9-9CF1-44CC39DA6D1D");
namespace ZelPanelEvent {
constexpr DispId Click = 1;
constexpr DispId DblClick = 2;
constexpr DispId KeyDown = 3;
constexpr DispId KeyPress = 4;
constexpr DispId KeyUp = 5;
constexpr DispId MouseDown = 6;
constexpr DispId MouseMove = 7;
constexpr DispId MouseUp = 8;
}  // namespace ZelPanelEvent

struct _ZelPanel : IDispatch {
    static constexpr Guid iid = Guid::parse("CE3C7975-F1E7-482A-B058-D794128AF210");
    using Base = IDispatch;
    // Stored and persisted; it changes nothing on the screen.
    virtual std::int16_t BorderStyle() = 0;
    virtual void SetBorderStyle(std::int16_t style) = 0;
    virtual BevelType BevelInner() = 0;
    virtual void SetBevelInner(BevelType bevel) = 0;
    // The inner bevel's inset.
    virtual std::int16_t BevelWidth() = 0;
    virtual void SetBevelWidth(std::int16_t width) = 0;
    // Colours: 0x00BBGGRR, or 0x80000000 plus a system colour index.
    virtual std::int32_t BackColor() = 0;
    virtual void SetBackColor(std::int32_t color) = 0;
    virtual std::int32_t ForeColor() = 0;
    virtual void SetForeColor(std::int32_t color) = 0;
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The font as QFont::toString text.
    virtual QString Font() = 0;
    virtual void SetFont(const QString& font) = 0;
    // 0 transparent, 1 opaque; other values fail with vbError(380).
    virtual std::int16_t BackStyle() = 0;
    virtual HRESULT SetBackStyle(std::int16_t style) = 0;
    virtual void Refresh() = 0;
    virtual BevelType BevelOuter() = 0;
    virtual void SetBevelOuter(BevelType bevel) = 0;

protected:
    ~_ZelPanel() = default;
};

}  // namespace zm
