#pragma once
// The filter graph: one GStreamer pipeline behind the interfaces the system calls. RenderFile
// builds uridecodebin -> videoconvert -> BGR (24-bit) -> added transform filters -> videoconvert
// -> our video sink, and audio -> audioconvert -> volume/balance -> the added audio renderer or
// the chosen audio sink; it prerolls (bounded) before answering sizes, rate and duration.
// All members are called on the user-interface thread.

#include "platform/automation/OpenAhead.h"
#include "platform/media/MediaInterfaces.h"
#include "platform/system/RegularFile.h"

#include <QImage>
#include <memory>
#include <utility>
#include <vector>

class QWidget;

namespace zm {

class MediaPipeline;
class VideoWindow;

// Our own members of the graph, for the platform's callers and the tests.
struct IMediaGraph : IUnknown {
    static constexpr Guid iid = Guid::parse("6D1C8A52-3F0B-4E2A-9B61-5A7E0C3D2F11");
    using Base = IUnknown;
    // The audio sink used when no audio renderer was added: a factory name, "autoaudiosink" by
    // default (ZM_AUDIO_SINK overrides it for a process); "fakesink" is synchronised to the clock.
    // Takes effect at the next RenderFile.
    virtual void setAudioSink(const QString& factory) = 0;
    // The video window: the widget the frames are presented in; it emits framePresented(quint64
    // serial) for each and can be grabbed offscreen.
    virtual QWidget* videoWidget() = 0;
    // The last frame presented, as shown (RGB32), null before the first one.
    virtual QImage lastFrame() = 0;
    // Number of frames presented so far (the serial of the last one, once it has arrived);
    // frames a positioning drops on their way to the window no longer count.
    virtual std::uint64_t presentedFrames() = 0;
    // The pipeline (borrowed), null before RenderFile.
    virtual GstElement* pipeline() = 0;
    // Frame duration and count as found at RenderFile (0 when unknown / no video).
    virtual REFERENCE_TIME frameDuration() = 0;
    virtual std::int64_t frameCount() = 0;
};

class FilterGraph : public ComObject<IGraphBuilder, IMediaControl, IMediaEvent, IMediaPosition, IMediaSeeking,
                                     IBasicVideo, IBasicAudio, IVideoWindow, IMediaGraph, IOpenAhead> {
public:
    // A new, empty graph.
    static ComPtr<IGraphBuilder> create();
    ~FilterGraph() override;

    // IFilterGraph
    HRESULT AddFilter(IBaseFilter* filter, const QString& name) override;
    HRESULT RemoveFilter(IBaseFilter* filter) override;
    HRESULT EnumFilters(IEnumFilters** filters) override;
    HRESULT FindFilterByName(const QString& name, IBaseFilter** filter) override;
    HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) override;
    HRESULT Reconnect(IPin* pin) override;
    HRESULT Disconnect(IPin* pin) override;
    HRESULT SetDefaultSyncSource() override;
    // IGraphBuilder
    HRESULT Connect(IPin* out, IPin* in) override;
    HRESULT Render(IPin* out) override;
    HRESULT RenderFile(const QString& file, const QString& playList) override;
    HRESULT AddSourceFilter(const QString& file, const QString& filterName, IBaseFilter** filter) override;
    HRESULT SetLogFile(std::intptr_t file) override;
    HRESULT Abort() override;
    HRESULT ShouldOperationContinue() override;

    // IMediaControl
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) override;
    HRESULT RenderFile(const QString& file) override;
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

    // IMediaSeeking
    HRESULT GetCapabilities(std::uint32_t* capabilities) override;
    HRESULT CheckCapabilities(std::uint32_t* capabilities) override;
    HRESULT IsFormatSupported(const Guid* format) override;
    HRESULT QueryPreferredFormat(Guid* format) override;
    HRESULT GetTimeFormat(Guid* format) override;
    HRESULT IsUsingTimeFormat(const Guid* format) override;
    HRESULT SetTimeFormat(const Guid* format) override;
    HRESULT GetDuration(REFERENCE_TIME* duration) override;
    HRESULT GetStopPosition(REFERENCE_TIME* stop) override;
    HRESULT GetCurrentPosition(REFERENCE_TIME* current) override;
    HRESULT ConvertTimeFormat(REFERENCE_TIME* target, const Guid* targetFormat, REFERENCE_TIME source,
                              const Guid* sourceFormat) override;
    HRESULT SetPositions(REFERENCE_TIME* current, std::uint32_t currentFlags, REFERENCE_TIME* stop,
                         std::uint32_t stopFlags) override;
    HRESULT GetPositions(REFERENCE_TIME* current, REFERENCE_TIME* stop) override;
    HRESULT GetAvailable(REFERENCE_TIME* earliest, REFERENCE_TIME* latest) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(REFERENCE_TIME* preroll) override;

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

    // IBasicAudio
    HRESULT put_Volume(std::int32_t volume) override;
    HRESULT get_Volume(std::int32_t* volume) override;
    HRESULT put_Balance(std::int32_t balance) override;
    HRESULT get_Balance(std::int32_t* balance) override;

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

    // IMediaGraph
    void setAudioSink(const QString& factory) override;
    QWidget* videoWidget() override;
    QImage lastFrame() override;
    std::uint64_t presentedFrames() override;
    GstElement* pipeline() override;
    REFERENCE_TIME frameDuration() override;
    std::int64_t frameCount() override;

    // IOpenAhead: RenderFile in two stages.
    HRESULT StartOpen(const QString& file, std::function<void()> ready) override;
    HRESULT FinishOpen(std::int32_t* code) override;

private:
    FilterGraph();
    // The first stage of RenderFile: S_OK once the media prerolls, else its failure.
    HRESULT startRender(const QString& file, std::function<void()> ready);
    // A failure of the media engine, with its text as error info.
    HRESULT report(HRESULT result);

    RegularFile source_;  // the local file played, read by its descriptor; outlives the pipeline
    RegularFile opening_;  // the same for an open in two stages, until it is done
    HRESULT openResult_ = S_FALSE;  // a two-stage open that ended at its start
    std::unique_ptr<MediaPipeline> media_;
    std::unique_ptr<VideoWindow> window_;
    std::vector<std::pair<ComPtr<IBaseFilter>, QString>> filters_;
    QString audioSink_ = QStringLiteral("autoaudiosink");
    std::int32_t volume_ = 0;
    std::int32_t balance_ = 0;
};

}  // namespace zm
