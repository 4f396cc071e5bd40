#pragma once
// The viewing control Zelmarin (libZelmarin.so): an embeddable viewer around one playback
// manager, with its control panel, description box, navigation history and property pages.
// Create it by ProgID or class identifier through the class registry; the object also answers
// IControlWidget, IPersistPropertyBag (platform/ui) and ISiteObject (platform/ui/ContainerSite.h).
// Pages and the player bind its members by the dispatch identifiers below.

#include "platform/automation/Events.h"
#include "platform/automation/StdFont.h"

namespace zm {

namespace ZelmarinClsid {
constexpr Guid Zelmarin = Guid::parse("6A1F3C52-8D4E-4B07-9E2A-51C7D08B3F64");
constexpr Guid ZMGeneral = Guid::parse("6A1F3C54-8D4E-4B07-9E2A-51C7D08B3F64");
constexpr Guid ZMControls = Guid::parse("6A1F3C55-8D4E-4B07-9E2A-51C7D08B3F64");
constexpr Guid PropertyPicker = Guid::parse("6A1F3C56-8D4E-4B07-9E2A-51C7D08B3F64");
}  // namespace ZelmarinClsid

constexpr const char* kZelmarinProgId = "ZelmarinOCX.Zelmarin";
constexpr const char* kZMGeneralProgId = "ZelmarinOCX.ZMGeneral";
constexpr const char* kZMControlsProgId = "ZelmarinOCX.ZMControls";
constexpr const char* kPropertyPickerProgId = "ZelmarinOCX.PropertyPicker";

enum ZmOcxState : std::int32_t { zmocx_unready = 0, zmocx_running = 1, zmocx_paused = 2, zmocx_stopped = 3 };
enum ZmOcxWndMode : std::int32_t { OriginalSize = 0, CustomSize = 1, SpecialSize = 2 };
enum ZmOcxActionType : std::int32_t {
    actNoAction = 0,
    actLinkToHTML = 1,
    actLinkToZMF = 2,
    actLinkToVideo = 3,
    actLinkToAudio = 4,
    actLinkToImg = 5,
    actLinkToText = 6,
    actJump = 7,
    actExec = 8,
};

namespace ZelmarinDispId {
constexpr DispId Volume = 0x68030000;
constexpr DispId VideoWindowWidth = 0x68030001;
constexpr DispId VideoWindowHeight = 0x68030002;
constexpr DispId VideoWindowMode = 0x68030003;
constexpr DispId VideoOriginalWidth = 0x68030004;
constexpr DispId VideoOriginalHeight = 0x68030005;
constexpr DispId ShowTracker = 0x68030006;
constexpr DispId ShowPositionControls = 0x68030007;
constexpr DispId ShowIndicator = 0x68030008;
constexpr DispId ShowDescription = 0x68030009;
constexpr DispId ShowControls = 0x6803000a;
constexpr DispId SelectionStart = 0x6803000b;
constexpr DispId SelectionEnd = 0x6803000c;
constexpr DispId MovieDuration = 0x6803000d;
constexpr DispId MediaState = 0x6803000e;
constexpr DispId PauseOnClick = 0x6803000f;
constexpr DispId MediaPosition = 0x68030010;
constexpr DispId LoopPlay = 0x68030011;
constexpr DispId FrameRate = 0x68030012;
constexpr DispId FileName = 0x68030013;
constexpr DispId EnableHotSpotEffects = 0x68030014;
constexpr DispId EnableContextMenu = 0x68030015;
constexpr DispId DescriptionForeColor = 0x68030016;
constexpr DispId DescriptionFont = 0x68030017;
constexpr DispId DescriptionBackColor = 0x68030018;
constexpr DispId ControlPanelWidth = 0x68030019;
constexpr DispId CanForwardPlay = 0x6803001a;
constexpr DispId CanBackPlay = 0x6803001b;
constexpr DispId Balance = 0x6803001c;
constexpr DispId AutoStart = 0x6803001d;
constexpr DispId AutoRewind = 0x6803001e;
constexpr DispId AutoLoadHTML = 0x6803001f;
constexpr DispId AllowChangeEffect = 0x68030020;
constexpr DispId VideoSourceName = 0x68030028;
constexpr DispId ShowEffectBar = 0x68030029;
constexpr DispId hwnd = 0x6803002a;
constexpr DispId AboutBox = 0x60030021;
constexpr DispId BackPlay = 0x60030022;
constexpr DispId ForwardPlay = 0x60030023;
constexpr DispId MediaPause = 0x60030024;
constexpr DispId MediaRun = 0x60030025;
constexpr DispId MediaStop = 0x60030026;
constexpr DispId ShowPropPage = 0x60030027;
constexpr DispId MediaClear = 0x6003002b;
constexpr DispId Refresh = 0x6003002c;
constexpr DispId GotoRootZmf = 0x6003002d;
}  // namespace ZelmarinDispId

// Event interface __Zelmarin; every argument is passed by reference.
constexpr Guid kZelmarinEvents = Guid::parse("6A1F3C57-8D4E-4B07-9E2A-51C7D08B3F64");
namespace ZelmarinEvent {
constexpr DispId Click = 1;
constexpr DispId DblClick = 2;
constexpr DispId MouseDown = 3;          // Button Integer, Shift Integer, X Single, Y Single
constexpr DispId MouseUp = 4;            // Button, Shift, X, Y
constexpr DispId Error = 5;              // SCode Integer, Description String, Source String
constexpr DispId HotSpotClicked = 6;     // ObjName, ObjDescription, ActionType Integer, ActionLink
constexpr DispId LinkToHTML = 7;         // URLName, FrameName
constexpr DispId MouseOverHotSpot = 8;   // ObjName, ObjDescription, ActionType Integer, ActionLink
constexpr DispId MouseLeaveHotSpot = 9;
constexpr DispId OpenComplete = 10;
constexpr DispId StateChanged = 11;      // oldState Long, newState Long
constexpr DispId WndModeChanged = 12;
}  // namespace ZelmarinEvent

// The dual interface _Zelmarin. The control never fails a member to its caller: its checks
// report through a message box and the Error event (codes 2001 to 2007). Sizes are pixels,
// times milliseconds, audio hundredths of a decibel, colours 0x00BBGGRR or 0x80000000 plus a
// system colour index, the description font a standard font object (platform/automation/StdFont.h)
// that the description box follows.
struct _Zelmarin : IDispatch {
    static constexpr Guid iid = Guid::parse("6A1F3C58-8D4E-4B07-9E2A-51C7D08B3F64");
    using Base = IDispatch;
    virtual bool AllowChangeEffect() = 0;
    virtual void SetAllowChangeEffect(bool value) = 0;
    virtual bool AutoLoadHTML() = 0;
    virtual void SetAutoLoadHTML(bool value) = 0;
    virtual bool AutoRewind() = 0;
    virtual void SetAutoRewind(bool value) = 0;
    virtual bool AutoStart() = 0;
    virtual void SetAutoStart(bool value) = 0;
    virtual std::int16_t Balance() = 0;
    virtual void SetBalance(std::int16_t value) = 0;
    virtual bool CanBackPlay() = 0;
    virtual bool CanForwardPlay() = 0;
    virtual std::int32_t ControlPanelWidth() = 0;
    virtual void SetControlPanelWidth(std::int32_t value) = 0;
    virtual std::int32_t DescriptionBackColor() = 0;
    virtual void SetDescriptionBackColor(std::int32_t value) = 0;
    virtual ComPtr<IFontDisp> DescriptionFont() = 0;
    // Takes the font object itself (put by reference); anything else is a type mismatch.
    virtual HRESULT SetDescriptionFont(IUnknown* font) = 0;
    virtual std::int32_t DescriptionForeColor() = 0;
    virtual void SetDescriptionForeColor(std::int32_t value) = 0;
    virtual bool EnableContextMenu() = 0;
    virtual void SetEnableContextMenu(bool value) = 0;
    virtual bool EnableHotSpotEffects() = 0;
    virtual void SetEnableHotSpotEffects(bool value) = 0;
    virtual QString FileName() = 0;
    virtual void SetFileName(const QString& name) = 0;
    virtual std::int16_t FrameRate() = 0;
    virtual bool LoopPlay() = 0;
    virtual void SetLoopPlay(bool value) = 0;
    virtual std::int32_t MediaPosition() = 0;
    virtual bool PauseOnClick() = 0;
    virtual void SetPauseOnClick(bool value) = 0;
    virtual void SetMediaPosition(std::int32_t value) = 0;
    virtual ZmOcxState MediaState() = 0;
    virtual float MovieDuration() = 0;
    virtual std::int32_t SelectionEnd() = 0;
    virtual void SetSelectionEnd(std::int32_t value) = 0;
    virtual std::int32_t SelectionStart() = 0;
    virtual void SetSelectionStart(std::int32_t value) = 0;
    virtual bool ShowControls() = 0;
    virtual void SetShowControls(bool value) = 0;
    virtual bool ShowDescription() = 0;
    virtual void SetShowDescription(bool value) = 0;
    virtual bool ShowIndicator() = 0;
    virtual void SetShowIndicator(bool value) = 0;
    virtual bool ShowPositionControls() = 0;
    virtual void SetShowPositionControls(bool value) = 0;
    virtual bool ShowTracker() = 0;
    virtual void SetShowTracker(bool value) = 0;
    virtual std::int32_t VideoOriginalHeight() = 0;
    virtual std::int32_t VideoOriginalWidth() = 0;
    virtual ZmOcxWndMode VideoWindowMode() = 0;
    virtual void SetVideoWindowMode(ZmOcxWndMode mode) = 0;
    virtual std::int32_t VideoWindowHeight() = 0;
    virtual void SetVideoWindowHeight(std::int32_t value) = 0;
    virtual std::int32_t VideoWindowWidth() = 0;
    virtual void SetVideoWindowWidth(std::int32_t value) = 0;
    virtual std::int16_t Volume() = 0;
    virtual void SetVolume(std::int16_t value) = 0;
    virtual HRESULT AboutBox() = 0;
    virtual void BackPlay() = 0;
    virtual void ForwardPlay() = 0;
    // A failing tool-bar or manager call ends MediaRun and MediaPause and comes back here.
    virtual HRESULT MediaPause() = 0;
    virtual HRESULT MediaRun() = 0;
    virtual void MediaStop() = 0;
    virtual HRESULT ShowPropPage() = 0;
    virtual std::int32_t hwnd() = 0;
    virtual bool ShowEffectBar() = 0;
    virtual void SetShowEffectBar(bool value) = 0;
    virtual QString VideoSourceName() = 0;
    // Fails only when the hosting document cannot be read.
    virtual HRESULT SetVideoSourceName(const QString& name) = 0;
    virtual void MediaClear() = 0;
    virtual void Refresh() = 0;
    virtual bool GotoRootZmf() = 0;

protected:
    ~_Zelmarin() = default;
};

}  // namespace zm
