/*
 * Declares the graph server. One DispatchObject gives it IZelFilGraph, the server's media-control
 * layout and the graph's media interfaces. It holds the six interfaces queried from its graph, the
 * effects filter, and the path or object that goes to that filter. It also contains the export
 * part that answers IAMtoRM. Content reaches the filter only when an open finishes, so a route
 * must be set before RenderFile or StartOpen, and every StartOpen needs a FinishOpen before its
 * result and error code are known.
 */
#pragma once
// ZelFilGraph: one filter graph of the media layer with the effects filter in it. Hands the
// hotspot content to the filter, renders the video, forwards the graph's media interfaces and
// passes effect changes, hit tests and frame copies to the filter.

#include "interfaces/ZelServer.h"
#include "pipeline/server/ExportGraph.h"
#include "platform/automation/FrameRedraw.h"
#include "platform/automation/OpenAhead.h"

namespace zm::pipeline {

// IAMtoRM is not in this interface list; queryExtra answers it with the export part.
class ZelFilGraph : public DispatchObject<ZelFilGraph, IZelFilGraph, IZelMediaControl, IMediaEvent, IMediaPosition, IBasicAudio,
                                          IBasicVideo, IVideoWindow, IOpenAhead, IFrameRedraw> {
public:
    // Over a new graph of the media layer.
    ZelFilGraph();
    // Over the given graph; null stands for a graph that could not be created.
    explicit ZelFilGraph(ComPtr<IGraphBuilder> graph);
    // Stops the graph when the constructor took one.
    ~ZelFilGraph() override;

    // True only when the constructor got all six media interfaces; without them the content routes
    // answer ZEL_E_NO_GRAPH.
    bool hasGraph() const { return bool(graph_); }

    // The same name ExportGraph reports, so both tables present one class.
    static QString typeName() { return QStringLiteral("ZelFilGraph"); }
    // Maps late-bound names to these members; the IAMtoRM identifiers overlap these and are
    // answered by the export part's own table.
    static const DispatchTable<ZelFilGraph>& dispatchTable();

    // IZelFilGraph
    HRESULT OnStartPage(IUnknown* page) override;
    // Releases the five scripting objects; OnStartPage also calls it to undo a partial start.
    HRESULT OnEndPage() override;
    // Passes the object index and effect type to the effects filter unchanged.
    HRESULT Set_ZmEffect(std::int32_t objIndex, std::int32_t effectType) override;
    HRESULT put_EnableAllEffects(std::uint8_t enable) override;
    // Records the path even without a graph, and adds the filter only if no data object came
    // first.
    HRESULT put_ZelmarinFilename(const QString& path) override;
    HRESULT get_ZelmarinFilename(QString* path) override;
    HRESULT RestoreDefaultEffectType(std::int32_t effectIndex) override;
    // Gives the byte count that the late-bound copy_FrameBuffer allocates before copying.
    HRESULT get_BufferSize(std::int32_t* size) override;
    HRESULT copy_FrameBuffer(std::uint8_t* buffer) override;
    // Gives -1 with S_OK when there is no effects filter; a null objIndex gets E_POINTER.
    HRESULT HitTest(std::int32_t x, std::int32_t y, std::int32_t* objIndex) override;
    // Takes the object route; after a path it keeps the filter already added and returns
    // S_NO_EFFECTS_FILTER.
    HRESULT Set_ZmDataDispatch(IDispatch* content) override;

    // IMediaControl, the server's layout
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override;
    // Behaves as StartOpen without a callback, followed at once by FinishOpen.
    HRESULT RenderFile(const QString& file, std::int32_t* errorCode) override;
    // Renders through the export part, which is also handed the content hand-over for the filter.
    HRESULT MakerRenderFile(const QString& file, std::int32_t* errorCode) override;

    // IOpenAhead: RenderFile in two stages; FinishOpen gives RenderFile's result and ErrorCode.
    HRESULT StartOpen(const QString& file, std::function<void()> ready) override;
    // Only the first call after a StartOpen does the work; a failed render returns S_OK with
    // Init_ErrorMediaFile as the error code.
    HRESULT FinishOpen(std::int32_t* errorCode) override;
    // IFrameRedraw: the effects filter's answer; without the filter nothing is ever painted.
    HRESULT get_FrameCurrent(bool* current) override;
    // This and the next three forward to the graph's control interface, or answer ZEL_E_NO_GRAPH.
    HRESULT AddSourceFilter(const QString& file, IDispatch** filter) override;
    HRESULT get_FilterCollection(IDispatch** filters) override;
    HRESULT get_RegFilterCollection(IDispatch** filters) override;
    HRESULT StopWhenReady() override;

    // IMediaEvent
    HRESULT GetEventHandle(OAEVENT* handle) override;
    HRESULT GetEvent(std::int32_t* code, LONG_PTR* param1, LONG_PTR* param2, std::int32_t msTimeout) override;
    HRESULT WaitForCompletion(std::int32_t msTimeout, std::int32_t* evCode) override;
    HRESULT CancelDefaultHandling(std::int32_t code) override;
    HRESULT RestoreDefaultHandling(std::int32_t code) override;
    HRESULT FreeEventParams(std::int32_t code, LONG_PTR param1, LONG_PTR param2) override;
    // IMediaPosition
    HRESULT get_Duration(REFTIME* length) override;
    HRESULT put_CurrentPosition(REFTIME time) override;
    HRESULT get_CurrentPosition(REFTIME* time) override;
    HRESULT get_StopTime(REFTIME* time) override;
    HRESULT put_StopTime(REFTIME time) override;
    HRESULT get_PrerollTime(REFTIME* time) override;
    HRESULT put_PrerollTime(REFTIME time) override;
    HRESULT put_Rate(double rate) override;
    HRESULT get_Rate(double* rate) override;
    HRESULT CanSeekForward(std::int32_t* canSeek) override;
    HRESULT CanSeekBackward(std::int32_t* canSeek) override;
    // IBasicAudio
    HRESULT put_Volume(std::int32_t volume) override;
    HRESULT get_Volume(std::int32_t* volume) override;
    HRESULT put_Balance(std::int32_t balance) override;
    HRESULT get_Balance(std::int32_t* balance) override;
    // IBasicVideo
    HRESULT get_AvgTimePerFrame(REFTIME* time) override;
    HRESULT get_BitRate(std::int32_t* rate) override;
    HRESULT get_BitErrorRate(std::int32_t* rate) override;
    HRESULT get_VideoWidth(std::int32_t* width) override;
    HRESULT get_VideoHeight(std::int32_t* height) override;
    HRESULT put_SourceLeft(std::int32_t v) override;
    HRESULT get_SourceLeft(std::int32_t* v) override;
    HRESULT put_SourceWidth(std::int32_t v) override;
    HRESULT get_SourceWidth(std::int32_t* v) override;
    HRESULT put_SourceTop(std::int32_t v) override;
    HRESULT get_SourceTop(std::int32_t* v) override;
    HRESULT put_SourceHeight(std::int32_t v) override;
    HRESULT get_SourceHeight(std::int32_t* v) override;
    HRESULT put_DestinationLeft(std::int32_t v) override;
    HRESULT get_DestinationLeft(std::int32_t* v) override;
    HRESULT put_DestinationWidth(std::int32_t v) override;
    HRESULT get_DestinationWidth(std::int32_t* v) override;
    HRESULT put_DestinationTop(std::int32_t v) override;
    HRESULT get_DestinationTop(std::int32_t* v) override;
    HRESULT put_DestinationHeight(std::int32_t v) override;
    HRESULT get_DestinationHeight(std::int32_t* v) override;
    HRESULT SetSourcePosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    HRESULT GetSourcePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
    HRESULT SetDefaultSourcePosition() override;
    HRESULT SetDestinationPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    HRESULT GetDestinationPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
    HRESULT SetDefaultDestinationPosition() override;
    HRESULT GetVideoSize(std::int32_t* width, std::int32_t* height) override;
    HRESULT GetVideoPaletteEntries(std::int32_t start, std::int32_t count, std::int32_t* retrieved, std::int32_t* palette) override;
    HRESULT GetCurrentImage(std::int32_t* bufferSize, std::int32_t* image) override;
    HRESULT IsUsingDefaultSource() override;
    HRESULT IsUsingDefaultDestination() override;
    // IVideoWindow
    HRESULT put_Caption(const QString& caption) override;
    HRESULT get_Caption(QString* caption) override;
    HRESULT put_WindowStyle(std::int32_t style) override;
    HRESULT get_WindowStyle(std::int32_t* style) override;
    HRESULT put_WindowStyleEx(std::int32_t style) override;
    HRESULT get_WindowStyleEx(std::int32_t* style) override;
    HRESULT put_AutoShow(std::int32_t autoShow) override;
    HRESULT get_AutoShow(std::int32_t* autoShow) override;
    HRESULT put_WindowState(std::int32_t state) override;
    HRESULT get_WindowState(std::int32_t* state) override;
    HRESULT put_BackgroundPalette(std::int32_t v) override;
    HRESULT get_BackgroundPalette(std::int32_t* v) override;
    HRESULT put_Visible(std::int32_t visible) override;
    HRESULT get_Visible(std::int32_t* visible) override;
    HRESULT put_Left(std::int32_t v) override;
    HRESULT get_Left(std::int32_t* v) override;
    HRESULT put_Width(std::int32_t v) override;
    HRESULT get_Width(std::int32_t* v) override;
    HRESULT put_Top(std::int32_t v) override;
    HRESULT get_Top(std::int32_t* v) override;
    HRESULT put_Height(std::int32_t v) override;
    HRESULT get_Height(std::int32_t* v) override;
    HRESULT put_Owner(OAHWND owner) override;
    HRESULT get_Owner(OAHWND* owner) override;
    HRESULT put_MessageDrain(OAHWND drain) override;
    HRESULT get_MessageDrain(OAHWND* drain) override;
    HRESULT get_BorderColor(std::int32_t* colour) override;
    HRESULT put_BorderColor(std::int32_t colour) override;
    HRESULT get_FullScreenMode(std::int32_t* mode) override;
    HRESULT put_FullScreenMode(std::int32_t mode) override;
    HRESULT SetWindowForeground(std::int32_t focus) override;
    HRESULT NotifyOwnerMessage(OAHWND window, std::int32_t message, LONG_PTR wParam, LONG_PTR lParam) override;
    HRESULT SetWindowPosition(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
    HRESULT GetWindowPosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
    HRESULT GetMinIdealImageSize(std::int32_t* width, std::int32_t* height) override;
    HRESULT GetMaxIdealImageSize(std::int32_t* width, std::int32_t* height) override;
    HRESULT GetRestorePosition(std::int32_t* left, std::int32_t* top, std::int32_t* width, std::int32_t* height) override;
    HRESULT HideCursor(std::int32_t hide) override;
    HRESULT IsCursorHidden(std::int32_t* hidden) override;

    // The name the effects filter is added to the graph under.
    static constexpr const char* kFilterName = "Zelmarin Effect Filter";

protected:
    // IAMtoRM is the export part, with its own dispatch table.
    bool queryExtra(const Guid& iid, void** out) override;

private:
    // Adds the effects filter at most once; it uses graph_ unchecked, so callers test graph_
    // first.
    HRESULT addEffectsFilter();
    // The content to the effects filter after rendering; the filter's ErrorReturnType, or 0.
    std::int32_t handContentToFilter();

    // Empty when the graph was null or lacked any of the six interfaces; control_ through window_
    // are then empty too.
    ComPtr<IGraphBuilder> graph_;
    // Set together with graph_, so its null check stands for having a graph.
    ComPtr<IMediaControl> control_;
    ComPtr<IMediaEvent> event_;
    ComPtr<IMediaPosition> position_;
    ComPtr<IBasicAudio> audio_;
    ComPtr<IBasicVideo> video_;
    ComPtr<IVideoWindow> window_;

    // Set together with zmFilter_, and only after AddFilter succeeded; this is the pointer
    // MakerRenderFile passes to the export part.
    ComPtr<IBaseFilter> effectsFilter_;
    ComPtr<IZmFilter> zmFilter_;
    // Returned by get_ZelmarinFilename and handed whole to the filter on the file route.
    QString contentPath_;
    // The data object for the object route; kept even if the filter could not be added.
    ComPtr<IDispatch> content_;
    // The setters never leave both route flags true, and nothing clears objectRoute_ once it is
    // set.
    bool fileRoute_ = false;
    bool objectRoute_ = false;
    ComPtr<IUnknown> scripting_[5];  // Request, Response, Server, Session, Application
    bool opening_ = false;         // a RenderFile in two stages is under way
    HRESULT rendered_ = S_OK;      // its graph's result, for a graph that renders in one stage
    // Given this server as its outer object, so its references and queries land here; being
    // declared last, it is destroyed before the server's graph pointers.
    ExportGraph export_{static_cast<IZelFilGraph*>(this)};
};

}  // namespace zm::pipeline
