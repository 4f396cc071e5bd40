#pragma once
// The playback manager library ZelmarinMan: one ZelmarinMan plays one item at a time (a content
// file with its video, or a plain video), follows the mouse over hotspots, carries out their
// actions and shows linked media in a sub-window. Create it through the registry by ProgID or
// class identifier and call it early-bound through _ZelmarinMan, or late-bound by the dispatch
// identifiers below; the identifiers and the member order are fixed.
//
// The manager reports its own failures only through its Error event (codes 1001 to 1016) and the
// member then returns S_OK; a failing call into the graph or a failing number conversion is the
// member's failure (HRESULT with the thread's error info). Events are raised synchronously on the
// thread that created the manager; handlers may call back into it.

#include "interfaces/ZelServer.h"
#include "interfaces/zmData.h"
#include "platform/automation/Events.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zm::manager {

constexpr Guid CLSID_ZelmarinMan = Guid::parse("{6E2D4A10-3B7C-4F51-9A86-C0D1E2F3A401}");
constexpr const char* ProgID_ZelmarinMan = "ZelmarinOLE.ZelmarinMan";

// The event interface __ZelmarinMan.
constexpr Guid DIID___ZelmarinMan = Guid::parse("{6E2D4A11-3B7C-4F51-9A86-C0D1E2F3A401}");

// The status of the manager's item (a 32-bit enumeration).
enum ZmStatus : std::int32_t {
    zmNotReady = 0,  // no item
    zmPlaying = 1,
    zmPaused = 2,
    zmStopped = 3,  // MediaStop ran last, or an open has just succeeded
};
constexpr Guid kZmStatusId = Guid::parse("{6E2D4A12-3B7C-4F51-9A86-C0D1E2F3A401}");

// Codes of the Error event; the source of every one is kErrorSource.
namespace ManError {
constexpr std::int16_t NotReady = 1001;
constexpr std::int16_t InvalidValue = 1002;
constexpr std::int16_t ContentRead = 1003;
constexpr std::int16_t GraphCreate = 1004;
constexpr std::int16_t VideoMismatch = 1005;
constexpr std::int16_t NoOwner = 1006;
constexpr std::int16_t LinkedVideo = 1007;
constexpr std::int16_t LinkedAudio = 1008;
constexpr std::int16_t LinkedPicture = 1009;
constexpr std::int16_t Jump = 1010;
constexpr std::int16_t Exec = 1011;
constexpr std::int16_t VideoSelection = 1012;
constexpr std::int16_t AudioSelection = 1013;
constexpr std::int16_t Download = 1014;
constexpr std::int16_t ContentHandle = 1015;
constexpr std::int16_t NoVideoSource = 1016;
}  // namespace ManError
constexpr const char* kErrorSource = "Zelmarin ActiveX Server";

// The message of a manager error code; empty outside 1001 to 1016.
inline QString managerErrorMessage(std::int32_t code)
{
    static const char* const kMessages[] = {
        "Zelmarin manager is not ready",
        "Invalid property value",
        "Couldn't read the Zelmarin file or the format is not supported",
        "Couldn't create the Active Movie filter graph manager",
        "The currently opened video is not identical with the original one",
        "The video window owner is not set",
        "Couldn't load the linked video file",
        "Couldn't load the linked audio file",
        "Couldn't load the linked picture file",
        "Couldn't jump to this position",
        "Couldn't start the linked executable program",
        "Start or end position is incorrect while linking to video",
        "Start or end position is incorrect while linking to audio",
        "Download a file from web server failed",
        "Couldn't handle the Zelmarin file",
        "The video source specified in Zelmarin file does not exist",
    };
    if (code < 1001 || code > 1016) return {};
    return QString::fromLatin1(kMessages[code - 1001]);
}

// Dispatch identifiers of _ZelmarinMan (a get shares its put's identifier).
namespace ManDispId {
constexpr DispId mZmFilGraph = 0x40030013;
constexpr DispId zmContent = 0x4003001b;
constexpr DispId AllowChangeEffect = 0x68030012;
constexpr DispId AllowNavigation = 0x68030011;
constexpr DispId AutoLoadHTML = 0x68030010;
constexpr DispId Balance = 0x6803000f;
constexpr DispId CanBackPlay = 0x6803000e;
constexpr DispId CanForwardPlay = 0x6803000d;
constexpr DispId Duration = 0x6803000c;
constexpr DispId EnableAction = 0x6803000b;
constexpr DispId EnableEffects = 0x6803000a;
constexpr DispId EnableMenu = 0x68030009;
constexpr DispId ZMFileName = 0x68030008;
constexpr DispId FrameRate = 0x68030007;
constexpr DispId OriginalVideoWidth = 0x68030006;
constexpr DispId OriginalVideoHeight = 0x68030005;
constexpr DispId Position = 0x68030004;
constexpr DispId Status = 0x68030003;
constexpr DispId VideoFileName = 0x68030002;
constexpr DispId VideoSourceName = 0x6803001e;
constexpr DispId VideoWndOwner = 0x68030001;
constexpr DispId Volume = 0x68030000;
constexpr DispId AdjustGraphSize = 0x60030013;
constexpr DispId BackPlay = 0x60030014;
constexpr DispId ClearZmAction = 0x60030015;
constexpr DispId ForwardPlay = 0x60030016;
constexpr DispId HasHotSpot = 0x60030017;
constexpr DispId MediaPlay = 0x60030018;
constexpr DispId MediaPause = 0x60030019;
constexpr DispId MediaStop = 0x6003001a;
constexpr DispId MediaClear = 0x6003001b;
constexpr DispId MediaStep = 0x6003001c;
constexpr DispId OpenURL = 0x6003001d;
}  // namespace ManDispId

// Dispatch identifiers of __ZelmarinMan. Every argument is passed by reference except those of
// StateChanged.
namespace ManEventId {
constexpr DispId Click = 1;
constexpr DispId DblClick = 2;             // never raised
constexpr DispId Error = 3;                // (SCode 16-bit, Description, Source)
constexpr DispId JumpToPosition = 4;       // (Position 32-bit ms)
constexpr DispId HotSpotClicked = 5;       // (ObjName, ObjDescription, ActionType 16-bit, ActionLink, PauseVideo Boolean)
constexpr DispId LinkToHTML = 6;           // (URLName, FrameName)
constexpr DispId LinkToZMF = 7;            // (ZmfName, SelStart 32-bit ms, SelEnd 32-bit ms)
constexpr DispId MouseDown = 8;            // (Button 16-bit, Shift 16-bit, x single, y single, OnHotSpot Boolean)
constexpr DispId MouseUp = 9;              // (Button 16-bit, Shift 16-bit, x single, y single)
constexpr DispId MouseOverHotSpot = 10;    // (ObjName, ObjDescription, ActionType 16-bit, ObjLink)
constexpr DispId MouseLeaveHotSpot = 11;   // ()
constexpr DispId StateChanged = 12;        // (oldState 16-bit, newState 16-bit), by value
}  // namespace ManEventId

// Dispatch identifiers of the manager's two data classes (they never leave the library).
namespace ObjectDispId {
constexpr DispId Name = 0x40030000;
constexpr DispId Description = 0x40030001;
constexpr DispId ZmAction = 0x40030002;
constexpr DispId EffectType = 0x40030003;
}  // namespace ObjectDispId
namespace NodeDispId {
constexpr DispId FileName = 0x40030000;
constexpr DispId Status = 0x40030001;
constexpr DispId Position = 0x40030002;
constexpr DispId EnableEffects = 0x40030003;
}  // namespace NodeDispId

// The manager's default dual interface, in its order (the VideoSourceName accessors last).
// Puts "by reference" take a pointer; the value may be read back from it afterwards.
struct _ZelmarinMan : IDispatch {
    static constexpr Guid iid = Guid::parse("{6E2D4A13-3B7C-4F51-9A86-C0D1E2F3A401}");
    using Base = IDispatch;

    virtual HRESULT get_mZmFilGraph(ComPtr<IZelFilGraph>* graph) = 0;
    virtual HRESULT putref_mZmFilGraph(IZelFilGraph* graph) = 0;
    virtual HRESULT get_zmContent(ComPtr<zmdata::_cZmFile>* content) = 0;
    virtual HRESULT putref_zmContent(zmdata::_cZmFile* content) = 0;
    virtual HRESULT put_AllowChangeEffect(bool v) = 0;
    virtual HRESULT get_AllowChangeEffect(bool* v) = 0;
    virtual HRESULT put_AllowNavigation(bool v) = 0;
    virtual HRESULT get_AllowNavigation(bool* v) = 0;
    virtual HRESULT put_AutoLoadHTML(bool v) = 0;
    virtual HRESULT get_AutoLoadHTML(bool* v) = 0;
    virtual HRESULT put_Balance(std::int16_t v) = 0;
    virtual HRESULT get_Balance(std::int16_t* v) = 0;
    virtual HRESULT get_CanBackPlay(bool* v) = 0;
    virtual HRESULT get_CanForwardPlay(bool* v) = 0;
    virtual HRESULT get_Duration(std::int32_t* ms) = 0;
    virtual HRESULT put_EnableAction(bool v) = 0;
    virtual HRESULT get_EnableAction(bool* v) = 0;
    virtual HRESULT get_EnableEffects(bool* v) = 0;
    virtual HRESULT put_EnableEffects(bool* v) = 0;
    virtual HRESULT put_EnableMenu(bool v) = 0;
    virtual HRESULT get_EnableMenu(bool* v) = 0;
    virtual HRESULT get_ZMFileName(QString* name) = 0;
    // Opens a content file: when it returns the item is ready (Status zmStopped) or an Error
    // event has been raised.
    virtual HRESULT put_ZMFileName(QString* name) = 0;
    virtual HRESULT get_FrameRate(std::int16_t* fps) = 0;
    virtual HRESULT get_OriginalVideoWidth(std::int32_t* pixels) = 0;
    virtual HRESULT get_OriginalVideoHeight(std::int32_t* pixels) = 0;
    virtual HRESULT get_Position(std::int32_t* ms) = 0;
    virtual HRESULT put_Position(std::int32_t* ms) = 0;
    virtual HRESULT get_Status(ZmStatus* status) = 0;
    virtual HRESULT get_VideoFileName(QString* name) = 0;
    // Opens a plain video, synchronously like put_ZMFileName.
    virtual HRESULT put_VideoFileName(QString* name) = 0;
    virtual HRESULT get_VideoWndOwner(std::int32_t* hwnd) = 0;
    // A window handle of the platform's handle registry (platform/ui/WindowHandles).
    virtual HRESULT put_VideoWndOwner(std::int32_t* hwnd) = 0;
    virtual HRESULT put_Volume(std::int16_t v) = 0;
    virtual HRESULT get_Volume(std::int16_t* v) = 0;
    virtual HRESULT AdjustGraphSize(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT BackPlay() = 0;
    virtual HRESULT ClearZmAction() = 0;
    virtual HRESULT ForwardPlay() = 0;
    virtual HRESULT HasHotSpot(bool* result) = 0;
    virtual HRESULT MediaPlay() = 0;
    virtual HRESULT MediaPause() = 0;
    virtual HRESULT MediaStop() = 0;
    virtual HRESULT MediaClear() = 0;
    virtual HRESULT MediaStep(std::int16_t* stepType) = 0;
    virtual HRESULT OpenURL(QString* url) = 0;
    virtual HRESULT put_VideoSourceName(const QString& name) = 0;
    virtual HRESULT get_VideoSourceName(QString* name) = 0;

protected:
    ~_ZelmarinMan() = default;
};

// Typed adapter for C++ hosts: a sink for __ZelmarinMan that calls the handlers given (any may
// be left empty). By-reference arguments changed by a handler go back to the manager. Advise it
// with EventConnection(manager, DIID___ZelmarinMan, sink).
struct ZelmarinManEventHandlers {
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void(std::int16_t& code, QString& description, QString& source)> error;
    std::function<void(std::int32_t& position)> jumpToPosition;
    std::function<void(QString& objName, QString& objDescription, std::int16_t& actionType, QString& actionLink, bool& pauseVideo)>
        hotSpotClicked;
    std::function<void(QString& url, QString& frameName)> linkToHTML;
    std::function<void(QString& zmfName, std::int32_t& selStart, std::int32_t& selEnd)> linkToZMF;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y, bool& onHotSpot)> mouseDown;
    std::function<void(std::int16_t& button, std::int16_t& shift, float& x, float& y)> mouseUp;
    std::function<void(QString& objName, QString& objDescription, std::int16_t& actionType, QString& objLink)> mouseOverHotSpot;
    std::function<void()> mouseLeaveHotSpot;
    std::function<void(std::int16_t oldState, std::int16_t newState)> stateChanged;
};

namespace detail {
template <class T>
T variantAs(const Variant& v)
{
    if constexpr (std::is_same_v<T, QString>) return v.asString();
    else if constexpr (std::is_same_v<T, bool>) return v.asBoolean();
    else if constexpr (std::is_same_v<T, float>) return v.asSingle();
    else if constexpr (std::is_same_v<T, std::int16_t>) return v.asInteger();
    else return v.asLong();
}

// Runs `f` on typed copies of args[0..N) and writes them back, so by-reference changes reach
// the raiser. Too few arguments: the handler is not called.
template <class... T, class F>
void callWithRefs(Args& args, F&& f)
{
    if (args.size() < sizeof...(T)) return;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        std::tuple<T...> values{variantAs<T>(args[I])...};
        f(std::get<I>(values)...);
        ((args[I] = Variant(std::get<I>(values))), ...);
    }(std::index_sequence_for<T...>{});
}
}  // namespace detail

inline ComPtr<EventSink> makeEventSink(ZelmarinManEventHandlers handlers)
{
    return EventSink::create([h = std::move(handlers)](DispId id, Args& args) {
        using detail::callWithRefs;
        switch (id) {
        case ManEventId::Click:
            if (h.click) h.click();
            break;
        case ManEventId::DblClick:
            if (h.dblClick) h.dblClick();
            break;
        case ManEventId::Error:
            if (h.error) callWithRefs<std::int16_t, QString, QString>(args, h.error);
            break;
        case ManEventId::JumpToPosition:
            if (h.jumpToPosition) callWithRefs<std::int32_t>(args, h.jumpToPosition);
            break;
        case ManEventId::HotSpotClicked:
            if (h.hotSpotClicked) callWithRefs<QString, QString, std::int16_t, QString, bool>(args, h.hotSpotClicked);
            break;
        case ManEventId::LinkToHTML:
            if (h.linkToHTML) callWithRefs<QString, QString>(args, h.linkToHTML);
            break;
        case ManEventId::LinkToZMF:
            if (h.linkToZMF) callWithRefs<QString, std::int32_t, std::int32_t>(args, h.linkToZMF);
            break;
        case ManEventId::MouseDown:
            if (h.mouseDown) callWithRefs<std::int16_t, std::int16_t, float, float, bool>(args, h.mouseDown);
            break;
        case ManEventId::MouseUp:
            if (h.mouseUp) callWithRefs<std::int16_t, std::int16_t, float, float>(args, h.mouseUp);
            break;
        case ManEventId::MouseOverHotSpot:
            if (h.mouseOverHotSpot) callWithRefs<QString, QString, std::int16_t, QString>(args, h.mouseOverHotSpot);
            break;
        case ManEventId::MouseLeaveHotSpot:
            if (h.mouseLeaveHotSpot) h.mouseLeaveHotSpot();
            break;
        case ManEventId::StateChanged:
            if (h.stateChanged && args.size() >= 2) h.stateChanged(args[0].asInteger(), args[1].asInteger());
            break;
        default: break;
        }
    });
}

}  // namespace zm::manager
