#pragma once
// The streaming-export part of a ZelFilGraph: IAMtoRM with its settings, the audio renderer
// (Netsound) and the video renderer it creates by class identifier when an output file is put,
// and the steps of MakerRenderFile that put the tee after the effects filter. It is a part of its
// graph server object: references and queries go to the server, and its own dispatch table
// answers late-bound calls on the IAMtoRM pointer (its identifiers overlap the server's).

#include "interfaces/Netsound.h"
#include "interfaces/RmVideo.h"
#include "interfaces/ZelServer.h"

#include <functional>

namespace zm::pipeline {

class ExportGraph final : public IAMtoRM {
public:
    // `outer` is the server object that contains this part (not held).
    explicit ExportGraph(IUnknown* outer) : outer_(outer) {}
    ~ExportGraph();
    ExportGraph(const ExportGraph&) = delete;
    ExportGraph& operator=(const ExportGraph&) = delete;

    // The graph the renderers join; none leaves every member that needs one failing.
    void attach(ComPtr<IGraphBuilder> graph) { graph_ = std::move(graph); }

    // The class late-bound callers see, as on the server's default interface.
    static QString typeName() { return QStringLiteral("ZelFilGraph"); }
    static const DispatchTable<ExportGraph>& dispatchTable();

    // IUnknown, the server's
    HRESULT QueryInterface(const Guid& iid, void** out) override;
    std::uint32_t AddRef() override { return outer_->AddRef(); }
    std::uint32_t Release() override { return outer_->Release(); }
    // IDispatch, IAMtoRM's own identifiers
    HRESULT GetIDsOfNames(const QString& name, DispId* id) override { return dispatchTable().idOfName(name, id); }
    HRESULT Invoke(DispId id, InvokeKind kind, Args& args, Variant* result) override;
    QString GetTypeName() override { return typeName(); }

    // IAMtoRM
    HRESULT put_RMAFilename(const QString& name) override;
    HRESULT get_RMAFilename(QString* name) override { return copyOut(audioFile_, name); }
    HRESULT put_RMVFilename(const QString& name) override;
    HRESULT get_RMVFilename(QString* name) override { return copyOut(videoFile_, name); }
    HRESULT put_Title(const QString& text) override { return store(title_, text); }
    HRESULT get_Title(QString* text) override { return copyOut(title_, text); }
    HRESULT put_Author(const QString& text) override { return store(author_, text); }
    HRESULT get_Author(QString* text) override { return copyOut(author_, text); }
    HRESULT put_Copyright(const QString& text) override { return store(copyright_, text); }
    HRESULT get_Copyright(QString* text) override { return copyOut(copyright_, text); }
    HRESULT put_PerfectPlay(std::int32_t v) override { return store(perfectPlay_, v); }
    HRESULT get_PerfectPlay(std::int32_t* v) override { return copyOut(perfectPlay_, v); }
    HRESULT put_Recordable(std::int32_t v) override { return store(recordable_, v); }
    HRESULT get_Recordable(std::int32_t* v) override { return copyOut(recordable_, v); }
    HRESULT put_FrameRate(float v) override { return store(frameRate_, v); }
    HRESULT get_FrameRate(float* v) override { return copyOut(frameRate_, v); }
    HRESULT put_SpeedVsQuality(std::int32_t v) override { return store(speedVsQuality_, v); }
    HRESULT get_SpeedVsQuality(std::int32_t* v) override { return copyOut(speedVsQuality_, v); }
    HRESULT put_AudioCodec(std::int32_t v) override { return store(audioCodec_, v); }
    HRESULT get_AudioCodec(std::int32_t* v) override { return copyOut(audioCodec_, v); }
    HRESULT get_Positon(std::int32_t* position) override;

    // MakerRenderFile of the server's IMediaControl. `handContent` gives the content to the
    // effects filter after rendering and answers its ErrorReturnType (0 when none went).
    HRESULT makerRenderFile(const QString& file, std::int32_t* errorCode, IBaseFilter* effectsFilter,
                            const std::function<std::int32_t()>& handContent);

    static constexpr const char* kTeeName = "Infinite Pin Tee Filter";
    static constexpr const char* kVideoRendererName = "Real Media Video Renderer";

private:
    template <class T>
    static HRESULT store(T& field, const T& value)
    {
        field = value;
        return S_OK;
    }
    template <class T>
    static HRESULT copyOut(const T& field, T* out)
    {
        if (!out) return E_POINTER;
        *out = field;
        return S_OK;
    }
    // Creates the renderer once (a class that cannot be created leaves it missing, with
    // success), hands it the settings through `put` and adds it to the graph when they took.
    template <class Settings>
    HRESULT putRenderer(const Guid& clsid, const char* graphName, ComPtr<IBaseFilter>& filter, ComPtr<Settings>& settings,
                        bool& added, const std::function<HRESULT(Settings*)>& put);
    HRESULT insertTee(IBaseFilter* effectsFilter);

    IUnknown* outer_;
    ComPtr<IGraphBuilder> graph_;
    QString audioFile_, videoFile_, title_, author_, copyright_;
    std::int32_t perfectPlay_ = 1;
    std::int32_t recordable_ = 0;
    float frameRate_ = 7.5f;
    std::int32_t speedVsQuality_ = 100;
    std::int32_t audioCodec_ = 0;
    ComPtr<IBaseFilter> audioRenderer_;
    ComPtr<INetsoundSettings> audioSettings_;
    bool audioAdded_ = false;
    ComPtr<IBaseFilter> videoRenderer_;
    ComPtr<IRmVideoSettings> videoSettings_;
    bool videoAdded_ = false;
    ComPtr<IBaseFilter> tee_;
};

}  // namespace zm::pipeline
