#pragma once
// The converter library ZmNetsPI (libZmNetsPI.so): ZmTrojan hosts one viewing control on a hidden
// form for the browser plug-in, forwards the plug-in's puts to it, moves its window into the
// plug-in window and relays its events there as PluginNotification window messages
// (platform/ui/WindowMessages: kWmUser, wParam the code, lParam a zero-terminated 8-bit text).
// The plug-in creates it by ProgID and reaches it only through IDispatch by the identifiers below.

#include "platform/automation/Events.h"

namespace zm {

namespace ZmNetsPIClsid {
constexpr Guid ZmTrojan = Guid::parse("E022AF51-CF6E-4F5C-A02C-3E7010C38885");
}

constexpr const char* kZmTrojanProgId = "ZmNetsPI.ZmTrojan";

namespace ZmTrojanDispId {
constexpr DispId WndOwner = 0x68030000;
constexpr DispId FileName = 0x68030001;
constexpr DispId WindowMode = 0x68030002;
constexpr DispId VideoSource = 0x68030003;
constexpr DispId ShowTracker = 0x68030004;
constexpr DispId ShowPosBar = 0x68030005;
constexpr DispId ShowIndicator = 0x68030006;
constexpr DispId ShowEffectBar = 0x68030007;
constexpr DispId ShowDescription = 0x68030008;
constexpr DispId ShowControls = 0x68030009;
constexpr DispId PauseOnClick = 0x6803000a;
constexpr DispId LoopPlay = 0x6803000b;
constexpr DispId EnableEffects = 0x6803000c;
constexpr DispId ControlWidth = 0x6803000d;
constexpr DispId ControlHeight = 0x6803000e;
constexpr DispId AutoStart = 0x6803000f;
constexpr DispId AutoRewind = 0x68030010;
constexpr DispId AllowChangeEffect = 0x68030011;
constexpr DispId MediaClear = 0x60030012;
constexpr DispId Refresh = 0x60030013;
}  // namespace ZmTrojanDispId

// PluginNotification codes (wParam, sign-extended); 0 to 8 is a hotspot's action type on entry.
namespace PluginNotify {
constexpr std::int16_t LeaveHotSpot = -1;  // text "0"
constexpr std::int16_t OpenLink = -2;      // text "url;frame"
constexpr std::int16_t OpenComplete = -3;  // text "0"
}  // namespace PluginNotify

// The dual interface _ZmTrojan, in slot order. Sizes are pixels; WndOwner is a window handle of
// platform/ui WindowHandles.
struct _ZmTrojan : IDispatch {
    static constexpr Guid iid = Guid::parse("53EE9642-826C-4C3F-BAF9-72AD663BB28F");
    using Base = IDispatch;
    // 0, 1 or 2; other values are ignored.
    virtual void SetWindowMode(std::int16_t mode) = 0;
    virtual std::int16_t WindowMode() = 0;
    // Empty names are ignored; file URLs become paths.
    virtual void SetFileName(const QString& name) = 0;
    virtual QString FileName() = 0;
    virtual void SetWndOwner(std::int32_t window) = 0;
    virtual std::int32_t WndOwner() = 0;
    virtual void SetAllowChangeEffect(bool value) = 0;
    virtual bool AllowChangeEffect() = 0;
    virtual void SetAutoRewind(bool value) = 0;
    virtual bool AutoRewind() = 0;
    virtual void SetAutoStart(bool value) = 0;
    virtual bool AutoStart() = 0;
    virtual void SetControlHeight(std::int32_t pixels) = 0;
    virtual std::int32_t ControlHeight() = 0;
    virtual void SetControlWidth(std::int32_t pixels) = 0;
    virtual std::int32_t ControlWidth() = 0;
    virtual void SetEnableEffects(bool value) = 0;
    virtual bool EnableEffects() = 0;
    virtual void SetLoopPlay(bool value) = 0;
    virtual bool LoopPlay() = 0;
    virtual void SetPauseOnClick(bool value) = 0;
    virtual bool PauseOnClick() = 0;
    virtual void SetShowControls(bool value) = 0;
    virtual bool ShowControls() = 0;
    virtual void SetShowDescription(bool value) = 0;
    virtual bool ShowDescription() = 0;
    virtual void SetShowEffectBar(bool value) = 0;
    virtual bool ShowEffectBar() = 0;
    virtual void SetShowIndicator(bool value) = 0;
    virtual bool ShowIndicator() = 0;
    virtual void SetShowPosBar(bool value) = 0;
    virtual bool ShowPosBar() = 0;
    virtual void SetShowTracker(bool value) = 0;
    virtual bool ShowTracker() = 0;
    virtual void SetVideoSource(const QString& name) = 0;
    virtual QString VideoSource() = 0;
    virtual void MediaClear() = 0;
    virtual void Refresh() = 0;

protected:
    ~_ZmTrojan() = default;
};

}  // namespace zm
