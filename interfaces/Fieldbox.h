#pragma once
// The control library Fieldbox (type library "ComboTextBind", "Combo and Text combination"):
// ComboText, a caption over a drop-down list, and MultiPanels, a captioned frame that slides
// from one panel to another. Create them by ProgID through the class registry; the objects also
// answer IControlWidget (their widget) and IPersistPropertyBag (platform/ui).
//
// The dispatch identifiers are fixed: the player calls ComboText through them.

#include "platform/automation/Events.h"

namespace zm {

namespace FieldboxClsid {
constexpr Guid ComboText = Guid::parse("55E540EA-CB48-4190-987E-E6BE2C8B33D1");
constexpr Guid MultiPanels = Guid::parse("71259B0A-FF0B-4451-8655-FA0365552D51");
}  // namespace FieldboxClsid

constexpr const char* kComboTextProgId = "ComboTextBind.ComboText";
constexpr const char* kMultiPanelsProgId = "ComboTextBind.MultiPanels";

// ---------------------------------------------------------------------------------------------
// ComboText

namespace ComboTextDispId {
constexpr DispId ListIndex = 0x68030006;
constexpr DispId List = 0x68030005;
constexpr DispId ListCount = 0x68030004;
constexpr DispId ForeColor = 0x68030003;
constexpr DispId Refresh = 0x60030008;
constexpr DispId AddItem = 0x6003000e;
constexpr DispId RemoveItem = 0x6003000f;
constexpr DispId Caption = 0x68030002;
constexpr DispId Enabled = 0x68030001;
constexpr DispId hWnd = 0x68030000;
constexpr DispId Clear = 0x6003001a;
}  // namespace ComboTextDispId

// Event interface __ComboText. KeyCode, Shift, KeyAscii and Button are Integer, X and Y Single
// (twips of the caption), all by reference. KeyDown, KeyPress and KeyUp are never raised.
constexpr Guid kComboTextEvents = Guid::parse("84ADBCED-173F-4F85-8D5B-87C7183B60B5");
namespace ComboTextEvent {
constexpr DispId Click = 1;
constexpr DispId KeyDown = 2;
constexpr DispId KeyPress = 3;
constexpr DispId KeyUp = 4;
constexpr DispId MouseDown = 5;
constexpr DispId MouseMove = 6;
constexpr DispId MouseUp = 7;
constexpr DispId Changed = 8;
}  // namespace ComboTextEvent

// List errors: an index outside the list.
constexpr HRESULT kInvalidPropertyValue = vbError(380);
constexpr HRESULT kInvalidPropertyArrayIndex = vbError(381);

struct _ComboText : IDispatch {
    static constexpr Guid iid = Guid::parse("5E4E5DE6-A590-439F-92DE-608E3C494376");
    using Base = IDispatch;
    // -1 for no selection. A put selects the entry and raises Changed before it returns; an index
    // outside -1 to ListCount - 1 fails with kInvalidPropertyValue and raises nothing.
    virtual std::int16_t ListIndex() = 0;
    virtual HRESULT SetListIndex(std::int16_t index) = 0;
    // Entry texts, counted from 0; an index outside the list fails with kInvalidPropertyArrayIndex.
    virtual HRESULT List(std::int16_t index, QString& out) = 0;
    virtual HRESULT SetList(std::int16_t index, const QString& text) = 0;
    virtual std::int16_t ListCount() = 0;
    virtual std::int32_t ForeColor() = 0;
    virtual void SetForeColor(std::int32_t color) = 0;
    virtual void Refresh() = 0;
    // At the end, or before entry `index` (0 to ListCount; else VBE_INVALID_CALL); raises nothing.
    virtual HRESULT AddItem(const QString& item, const Variant& index) = 0;
    virtual HRESULT RemoveItem(std::int16_t index) = 0;
    virtual QString Caption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The control's window as a handle of the process's window-handle registry.
    virtual std::int32_t hWnd() = 0;
    virtual void Clear() = 0;

protected:
    ~_ComboText() = default;
};

// ---------------------------------------------------------------------------------------------
// MultiPanels

namespace MultiPanelsDispId {
constexpr DispId Enabled = 0x68030007;
constexpr DispId Refresh = 0x60030008;
constexpr DispId AddItem = 0x60030009;
constexpr DispId SelectedPanel = 0x68030006;
constexpr DispId OuterTimerTick = 0x6003000a;
constexpr DispId WidthUniform = 0x68030005;
constexpr DispId HeightUniform = 0x68030004;
constexpr DispId ShiftingStep = 0x68030003;
constexpr DispId Interval = 0x68030002;
constexpr DispId ShowPanel = 0x6003000b;
constexpr DispId Direction = 0x68030001;
constexpr DispId TimerEnabled = 0x68030000;
}  // namespace MultiPanelsDispId

// Event interface __MultiPanels: DblClick() = 1, never raised.
constexpr Guid kMultiPanelsEvents = Guid::parse("69E89720-5DEB-47A4-A4A8-4B943783DC37");
namespace MultiPanelsEvent {
constexpr DispId DblClick = 1;
}

// Puts refused at the wrong time: a design-time property put while the host runs, and a
// run-time property put in a designer.
constexpr HRESULT kPutAtRunTime = vbError(393);
constexpr HRESULT kPutAtDesignTime = vbError(382);

// Direction of a slide: where the new panel comes from.
enum class SlideDirection : std::int16_t { Down = 0, Up = 1, Right = 2, Left = 3 };

struct _MultiPanels : IDispatch {
    static constexpr Guid iid = Guid::parse("D3C758DD-887F-4D29-8928-164CAA30CBF1");
    using Base = IDispatch;
    virtual bool Enabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Refresh() = 0;
    // `newItem` holds an object answering IControlWidget (see WidgetReference); its widget becomes
    // a panel of the control. Anything else fails with VBE_TYPE_MISMATCH.
    virtual HRESULT AddItem(const Variant& newItem, const QString& panelCaption) = 0;
    virtual std::int16_t SelectedPanel() = 0;
    // Starts a slide to that panel (0: none); an index outside 0 to the panel count is ignored.
    virtual HRESULT SetSelectedPanel(std::int16_t index) = 0;
    // One slide step, only while the control's own timer is disabled.
    virtual void OuterTimerTick() = 0;
    virtual bool WidthUniform() = 0;
    virtual HRESULT SetWidthUniform(bool value) = 0;
    virtual bool HeightUniform() = 0;
    virtual HRESULT SetHeightUniform(bool value) = 0;
    // A whole number of steps, 1 to 32767; a fraction is rounded, anything below 1 fails with
    // kInvalidPropertyValue.
    virtual Variant ShiftingStep() = 0;
    virtual HRESULT SetShiftingStep(const Variant& steps) = 0;
    // Milliseconds between the timer's steps, 0 to 65535; 0 stops the timer.
    virtual std::int32_t Interval() = 0;
    virtual HRESULT SetInterval(std::int32_t ms) = 0;
    // Shows a panel at once (0: none); an index outside 0 to the panel count is ignored.
    virtual void ShowPanel(std::int16_t index) = 0;
    virtual std::int16_t Direction() = 0;
    // Values outside 0 to 3 are ignored.
    virtual void SetDirection(std::int16_t direction) = 0;
    virtual bool TimerEnabled() = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;

protected:
    ~_MultiPanels() = default;
};

}  // namespace zm
