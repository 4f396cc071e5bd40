/*
 * Declares the abstract interfaces the media layer implements, each a struct of pure virtual
 * methods deriving from IUnknown or from another interface here. Each carries its identifier as a
 * compile-time Guid and names its parent type in Base. Every method returns an HRESULT and hands
 * values back through out-pointers the caller supplies; FilterInfo and PinInfo carry the results
 * of the two query calls. IElementFilter links a filter object to the GStreamer element behind it.
 * Each virtual method takes the next slot of its interface, so the members must keep their order
 * here.
 */
#pragma once
// The media interfaces the system calls, under their DirectShow identifiers and in DirectShow's
// member order, over the GStreamer graph of this layer. Members without a meaning here return
// E_NOTIMPL. Strings are QString; "long" values are 32-bit.

#include "platform/automation/Dispatch.h"
#include "platform/automation/Unknown.h"
#include "platform/media/MediaTypes.h"

#include <QString>

// Only pointers to GstElement appear, so the opaque struct declaration is enough and no GStreamer
// header is pulled in.
typedef struct _GstElement GstElement;

namespace zm {

struct AM_MEDIA_TYPE;  // never looked into: the members that take one answer E_NOTIMPL
// These forward declarations let FilterInfo, PinInfo and the filter and pin interfaces name one
// another before each is defined.
struct IFilterGraph;
struct IPin;
struct IEnumPins;

struct IPersist : IUnknown {
    // Every interface repeats this pair: iid is parsed from its text at compile time, and Base
    // names the interface it extends.
    static constexpr Guid iid = Guid::parse("0000010C-0000-0000-C000-000000000046");
    using Base = IUnknown;
    // Writes the filter's class identifier into classId.
    virtual HRESULT GetClassID(Guid* classId) = 0;
};

struct IMediaFilter : IPersist {
    static constexpr Guid iid = Guid::parse("56A86899-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IPersist;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Pause() = 0;
    // Run takes a REFERENCE_TIME start, unlike IMediaControl::Run, which takes none.
    virtual HRESULT Run(REFERENCE_TIME start) = 0;
    // Waits at most msTimeout for a state change under way before writing the state.
    virtual HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) = 0;
    // The clock travels as a plain IUnknown in both directions.
    virtual HRESULT SetSyncSource(IUnknown* clock) = 0;
    virtual HRESULT GetSyncSource(IUnknown** clock) = 0;
};

struct FilterInfo {
    // The filter's name in its graph, as given when it joined.
    QString name;
    IFilterGraph* graph = nullptr;  // with a reference when set, as DirectShow hands it out
};

struct IBaseFilter : IMediaFilter {
    static constexpr Guid iid = Guid::parse("56A86895-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IMediaFilter;
    // A filter's pins are reached by enumeration or by a pin's id string.
    virtual HRESULT EnumPins(IEnumPins** pins) = 0;
    virtual HRESULT FindPin(const QString& id, IPin** pin) = 0;
    virtual HRESULT QueryFilterInfo(FilterInfo* info) = 0;
    // The filter is told the graph it joins and its name there.
    virtual HRESULT JoinFilterGraph(IFilterGraph* graph, const QString& name) = 0;
    virtual HRESULT QueryVendorInfo(QString* info) = 0;
};

struct PinInfo {
    IBaseFilter* filter = nullptr;  // with a reference
    // An input pin until a query fills it.
    PIN_DIRECTION direction = PINDIR_INPUT;
    QString name;
};

struct IPin : IUnknown {
    static constexpr Guid iid = Guid::parse("56A86891-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // Connect is asked of one pin with the pin it should reach; ReceiveConnection is the receiving
    // pin's half, given the connecting pin.
    virtual HRESULT Connect(IPin* receive, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Disconnect() = 0;
    virtual HRESULT ConnectedTo(IPin** pin) = 0;
    virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT QueryPinInfo(PinInfo* info) = 0;
    virtual HRESULT QueryDirection(PIN_DIRECTION* direction) = 0;
    virtual HRESULT QueryId(QString* id) = 0;
    virtual HRESULT QueryAccept(const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT EnumMediaTypes(IUnknown** types) = 0;
    // Takes an array of pins and its length through count.
    virtual HRESULT QueryInternalConnections(IPin** pins, std::uint32_t* count) = 0;
    // EndOfStream, BeginFlush, EndFlush and NewSegment carry stream events along a connection;
    // NewSegment gives start, stop and rate.
    virtual HRESULT EndOfStream() = 0;
    virtual HRESULT BeginFlush() = 0;
    virtual HRESULT EndFlush() = 0;
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;
};

struct IEnumPins : IUnknown {
    static constexpr Guid iid = Guid::parse("56A86892-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // S_FALSE when fewer than `count` pins were left.
    virtual HRESULT Next(std::uint32_t count, IPin** pins, std::uint32_t* fetched) = 0;
    // Skip passes over count pins, Reset goes back to the first, and Clone makes a second
    // enumerator.
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumPins** copy) = 0;
};

struct IEnumFilters : IUnknown {
    static constexpr Guid iid = Guid::parse("56A86893-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // S_FALSE when fewer than `count` filters were left.
    virtual HRESULT Next(std::uint32_t count, IBaseFilter** filters, std::uint32_t* fetched) = 0;
    // The same shape as IEnumPins, over filters.
    virtual HRESULT Skip(std::uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFilters** copy) = 0;
};

struct IFilterGraph : IUnknown {
    static constexpr Guid iid = Guid::parse("56A8689F-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // AddFilter gives the filter its graph name, which FindFilterByName looks up.
    virtual HRESULT AddFilter(IBaseFilter* filter, const QString& name) = 0;
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    // The filters in the order they were added, as a snapshot.
    virtual HRESULT EnumFilters(IEnumFilters** filters) = 0;
    virtual HRESULT FindFilterByName(const QString& name, IBaseFilter** filter) = 0;
    // Joins two pins with the media type given, with no filter put between them.
    virtual HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Reconnect(IPin* pin) = 0;
    // Takes the pin to disconnect, unlike IPin::Disconnect, which is asked of the pin itself.
    virtual HRESULT Disconnect(IPin* pin) = 0;
    virtual HRESULT SetDefaultSyncSource() = 0;
};

struct IGraphBuilder : IFilterGraph {
    static constexpr Guid iid = Guid::parse("56A868A9-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IFilterGraph;
    // IGraphBuilder adds building by pin and by file to IFilterGraph; its RenderFile also takes a
    // playlist string.
    virtual HRESULT Connect(IPin* out, IPin* in) = 0;
    virtual HRESULT Render(IPin* out) = 0;
    virtual HRESULT RenderFile(const QString& file, const QString& playList) = 0;
    virtual HRESULT AddSourceFilter(const QString& file, const QString& filterName, IBaseFilter** filter) = 0;
    // The log file is passed as an integer as wide as a pointer.
    virtual HRESULT SetLogFile(std::intptr_t file) = 0;
    virtual HRESULT Abort() = 0;
    virtual HRESULT ShouldOperationContinue() = 0;
};

struct IMediaControl : IUnknown {
    static constexpr Guid iid = Guid::parse("56A868B1-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // These control calls take no start time, unlike IMediaFilter's Run.
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    // S_OK when the state is settled, VFW_S_STATE_INTERMEDIATE while a change is still under way.
    virtual HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) = 0;
    virtual HRESULT RenderFile(const QString& file) = 0;
    // Filter results come back as IDispatch pointers, for automation callers.
    virtual HRESULT AddSourceFilter(const QString& file, IDispatch** filter) = 0;
    virtual HRESULT get_FilterCollection(IDispatch** filters) = 0;
    virtual HRESULT get_RegFilterCollection(IDispatch** filters) = 0;
    // Ends this interface's slots after get_RegFilterCollection.
    virtual HRESULT StopWhenReady() = 0;
};

struct IMediaEvent : IUnknown {
    static constexpr Guid iid = Guid::parse("56A868B6-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // Writes the event handle as an OAEVENT.
    virtual HRESULT GetEventHandle(OAEVENT* handle) = 0;
    // Takes the next event from the queue; E_ABORT when none came within the time-out.
    virtual HRESULT GetEvent(std::int32_t* code, LONG_PTR* param1, LONG_PTR* param2, std::int32_t msTimeout) = 0;
    // Waits (bounded; a negative time-out counts as 10 s) for completion: EC_COMPLETE,
    // EC_ERRORABORT or EC_USERABORT in evCode; E_ABORT on time-out; VFW_E_WRONG_STATE when stopped.
    virtual HRESULT WaitForCompletion(std::int32_t msTimeout, std::int32_t* evCode) = 0;
    // Default handling is switched on and off per event code.
    virtual HRESULT CancelDefaultHandling(std::int32_t code) = 0;
    virtual HRESULT RestoreDefaultHandling(std::int32_t code) = 0;
    // Takes back the parameters of an event GetEvent handed out, keyed by its code.
    virtual HRESULT FreeEventParams(std::int32_t code, LONG_PTR param1, LONG_PTR param2) = 0;
};

struct IMediaPosition : IUnknown {
    static constexpr Guid iid = Guid::parse("56A868B2-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // Positions here are REFTIME values and flags are 32-bit integers, unlike IMediaSeeking's
    // REFERENCE_TIME.
    virtual HRESULT get_Duration(REFTIME* length) = 0;
    virtual HRESULT put_CurrentPosition(REFTIME time) = 0;
    virtual HRESULT get_CurrentPosition(REFTIME* time) = 0;
    virtual HRESULT get_StopTime(REFTIME* time) = 0;
    virtual HRESULT put_StopTime(REFTIME time) = 0;
    virtual HRESULT get_PrerollTime(REFTIME* time) = 0;
    virtual HRESULT put_PrerollTime(REFTIME time) = 0;
    virtual HRESULT put_Rate(double rate) = 0;
    virtual HRESULT get_Rate(double* rate) = 0;
    // The answer comes as a 32-bit integer flag, not a bool.
    virtual HRESULT CanSeekForward(std::int32_t* canSeek) = 0;
    virtual HRESULT CanSeekBackward(std::int32_t* canSeek) = 0;
};

struct IMediaSeeking : IUnknown {
    static constexpr Guid iid = Guid::parse("36B73880-C2C8-11CF-8B46-00805F6CEF60");
    using Base = IUnknown;
    virtual HRESULT GetCapabilities(std::uint32_t* capabilities) = 0;
    // Takes the capability mask through a pointer, so it can be read and written back.
    virtual HRESULT CheckCapabilities(std::uint32_t* capabilities) = 0;
    // Time formats are named by Guid throughout this interface.
    virtual HRESULT IsFormatSupported(const Guid* format) = 0;
    virtual HRESULT QueryPreferredFormat(Guid* format) = 0;
    virtual HRESULT GetTimeFormat(Guid* format) = 0;
    virtual HRESULT IsUsingTimeFormat(const Guid* format) = 0;
    virtual HRESULT SetTimeFormat(const Guid* format) = 0;
    virtual HRESULT GetDuration(REFERENCE_TIME* duration) = 0;
    virtual HRESULT GetStopPosition(REFERENCE_TIME* stop) = 0;
    virtual HRESULT GetCurrentPosition(REFERENCE_TIME* current) = 0;
    // Names the target first: its value and format, then the source's value and format.
    virtual HRESULT ConvertTimeFormat(REFERENCE_TIME* target, const Guid* targetFormat, REFERENCE_TIME source,
                                      const Guid* sourceFormat) = 0;
    // Current and stop each come by pointer with their own flags word.
    virtual HRESULT SetPositions(REFERENCE_TIME* current, std::uint32_t currentFlags, REFERENCE_TIME* stop,
                                 std::uint32_t stopFlags) = 0;
    virtual HRESULT GetPositions(REFERENCE_TIME* current, REFERENCE_TIME* stop) = 0;
    // Writes the earliest and the latest position in one call.
    virtual HRESULT GetAvailable(REFERENCE_TIME* earliest, REFERENCE_TIME* latest) = 0;
    virtual HRESULT SetRate(double rate) = 0;
    virtual HRESULT GetRate(double* rate) = 0;
    virtual HRESULT GetPreroll(REFERENCE_TIME* preroll) = 0;
};

// Volume in hundredths of a decibel (-10000 silent to 0 full); balance -10000 (left) to 10000.
struct IBasicAudio : IUnknown {
    static constexpr Guid iid = Guid::parse("56A868B3-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // Volume and balance each come as a put/get pair of 32-bit values.
    virtual HRESULT put_Volume(std::int32_t volume) = 0;
    virtual HRESULT get_Volume(std::int32_t* volume) = 0;
    virtual HRESULT put_Balance(std::int32_t balance) = 0;
    virtual HRESULT get_Balance(std::int32_t* balance) = 0;
};

struct IBasicVideo : IUnknown {
    static constexpr Guid iid = Guid::parse("56A868B5-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // The geometry is two rectangles, source and destination, each set by edge or size, or whole
    // with Set...Position; SetDefault... restores them.
    virtual HRESULT get_AvgTimePerFrame(REFTIME* time) = 0;
    virtual HRESULT get_BitRate(std::int32_t* rate) = 0;
    virtual HRESULT get_BitErrorRate(std::int32_t* rate) = 0;
    virtual HRESULT get_VideoWidth(std::int32_t* width) = 0;
    virtual HRESULT get_VideoHeight(std::int32_t* height) = 0;
    virtual HRESULT put_SourceLeft(std::int32_t v) = 0;
    virtual HRESULT get_SourceLeft(std::int32_t* v) = 0;
    virtual HRESULT put_SourceWidth(std::int32_t v) = 0;
    virtual HRESULT get_SourceWidth(std::int32_t* v) = 0;
    virtual HRESULT put_SourceTop(std::int32_t v) = 0;
    virtual HRESULT get_SourceTop(std::int32_t* v) = 0;
    virtual HRESULT put_SourceHeight(std::int32_t v) = 0;
    virtual HRESULT get_SourceHeight(std::int32_t* v) = 0;
    virtual HRESULT put_DestinationLeft(std::int32_t v) = 0;
    virtual HRESULT get_DestinationLeft(std::int32_t* v) = 0;
    virtual HRESULT put_DestinationWidth(std::int32_t v) = 0;
    virtual HRESULT get_DestinationWidth(std::int32_t* v) = 0;
    virtual HRESULT put_DestinationTop(std::int32_t v) = 0;
    virtual HRESULT get_DestinationTop(std::int32_t* v) = 0;
    virtual HRESULT put_DestinationHeight(std::int32_t v) = 0;
    virtual HRESULT get_DestinationHeight(std::int32_t* v) = 0;
    virtual HRESULT SetSourcePosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
    virtual HRESULT GetSourcePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT SetDefaultSourcePosition() = 0;
    virtual HRESULT SetDestinationPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
    virtual HRESULT GetDestinationPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT SetDefaultDestinationPosition() = 0;
    virtual HRESULT GetVideoSize(std::int32_t* width, std::int32_t* height) = 0;
    // Palette entries and the current image come back in 32-bit integer arrays whose size the
    // caller gives.
    virtual HRESULT GetVideoPaletteEntries(std::int32_t start, std::int32_t count, std::int32_t* retrieved, std::int32_t* palette) = 0;
    virtual HRESULT GetCurrentImage(std::int32_t* bufferSize, std::int32_t* image) = 0;
    // These two answer in the HRESULT itself, with no out-pointer.
    virtual HRESULT IsUsingDefaultSource() = 0;
    virtual HRESULT IsUsingDefaultDestination() = 0;
};

struct IVideoWindow : IUnknown {
    static constexpr Guid iid = Guid::parse("56A868B4-0AD4-11CE-B03A-0020AF0BA770");
    using Base = IUnknown;
    // Properties come in put/get pairs, with the put first.
    virtual HRESULT put_Caption(const QString& caption) = 0;
    virtual HRESULT get_Caption(QString* caption) = 0;
    virtual HRESULT put_WindowStyle(std::int32_t style) = 0;
    virtual HRESULT get_WindowStyle(std::int32_t* style) = 0;
    virtual HRESULT put_WindowStyleEx(std::int32_t style) = 0;
    virtual HRESULT get_WindowStyleEx(std::int32_t* style) = 0;
    virtual HRESULT put_AutoShow(std::int32_t autoShow) = 0;
    virtual HRESULT get_AutoShow(std::int32_t* autoShow) = 0;
    virtual HRESULT put_WindowState(std::int32_t state) = 0;
    virtual HRESULT get_WindowState(std::int32_t* state) = 0;
    virtual HRESULT put_BackgroundPalette(std::int32_t v) = 0;
    virtual HRESULT get_BackgroundPalette(std::int32_t* v) = 0;
    virtual HRESULT put_Visible(std::int32_t visible) = 0;
    virtual HRESULT get_Visible(std::int32_t* visible) = 0;
    virtual HRESULT put_Left(std::int32_t v) = 0;
    virtual HRESULT get_Left(std::int32_t* v) = 0;
    virtual HRESULT put_Width(std::int32_t v) = 0;
    virtual HRESULT get_Width(std::int32_t* v) = 0;
    virtual HRESULT put_Top(std::int32_t v) = 0;
    virtual HRESULT get_Top(std::int32_t* v) = 0;
    virtual HRESULT put_Height(std::int32_t v) = 0;
    virtual HRESULT get_Height(std::int32_t* v) = 0;
    // Owner and message drain are window handles passed as OAHWND.
    virtual HRESULT put_Owner(OAHWND owner) = 0;
    virtual HRESULT get_Owner(OAHWND* owner) = 0;
    virtual HRESULT put_MessageDrain(OAHWND drain) = 0;
    virtual HRESULT get_MessageDrain(OAHWND* drain) = 0;
    // From here the order turns to get before put, which keeps each later slot where DirectShow
    // has it.
    virtual HRESULT get_BorderColor(std::int32_t* colour) = 0;
    virtual HRESULT put_BorderColor(std::int32_t colour) = 0;
    virtual HRESULT get_FullScreenMode(std::int32_t* mode) = 0;
    virtual HRESULT put_FullScreenMode(std::int32_t mode) = 0;
    virtual HRESULT SetWindowForeground(std::int32_t focus) = 0;
    // Forwards a window message whose parameters are LONG_PTR values.
    virtual HRESULT NotifyOwnerMessage(OAHWND window, std::int32_t message, LONG_PTR wParam, LONG_PTR lParam) = 0;
    virtual HRESULT SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) = 0;
    virtual HRESULT GetWindowPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT GetMinIdealImageSize(std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT GetMaxIdealImageSize(std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT GetRestorePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) = 0;
    virtual HRESULT HideCursor(std::int32_t hide) = 0;
    virtual HRESULT IsCursorHidden(std::int32_t* hidden) = 0;
};

// Our own: the GStreamer element behind a filter, so the graph can put it into its pipeline.
struct IElementFilter : IUnknown {
    // An identifier of this layer's own, outside DirectShow's set.
    static constexpr Guid iid = Guid::parse("6D1C8A52-3F0B-4E2A-9B61-5A7E0C3D2F10");
    using Base = IUnknown;
    // Borrowed; the filter keeps its own reference for its whole life.
    virtual GstElement* element() = 0;
};

}  // namespace zm
