#pragma once
// The graph server (libZelServer): ZelFilGraph owns one filter graph with the effects filter in
// it. Its own interfaces, its layout of IMediaControl, and the streaming-export interface.

#include "interfaces/ZmFilter.h"
#include "platform/media/MediaInterfaces.h"

namespace zm {

constexpr Guid CLSID_ZelFilGraph = Guid::parse("{3C8E2B61-7A4F-4D0E-B5C2-91E6F0A3D7B1}");
constexpr const char* ProgID_ZelFilGraph = "ZelFilGraph.FilGraph.1";
constexpr const char* ProgID_ZelFilGraphAny = "ZelFilGraph.FilGraph";

// Success code of effect members without an effects filter, and of a content route that lost to
// the other route.
constexpr HRESULT S_NO_EFFECTS_FILTER = 0x7FFF0001;
// What members that need a graph return without one.
constexpr HRESULT ZEL_E_NO_GRAPH = hr(0xFFFFFFFF);

// Active Server Pages' scripting context, as OnStartPage takes it.
struct IScriptingContext : IUnknown {
    static constexpr Guid iid = Guid::parse("{D97A6DA0-A864-11CF-83BE-00A0C90C2BD8}");
    using Base = IUnknown;
    virtual HRESULT get_Request(IUnknown** request) = 0;
    virtual HRESULT get_Response(IUnknown** response) = 0;
    virtual HRESULT get_Server(IUnknown** server) = 0;
    virtual HRESULT get_Session(IUnknown** session) = 0;
    virtual HRESULT get_Application(IUnknown** application) = 0;

protected:
    ~IScriptingContext() = default;
};

// The default dual interface. Dispatch identifiers 0x60020000 + slot (the get of
// ZelmarinFilename shares its put's 0x60020004).
struct IZelFilGraph : IDispatch {
    static constexpr Guid iid = Guid::parse("{3C8E2B62-7A4F-4D0E-B5C2-91E6F0A3D7B1}");
    using Base = IDispatch;
    virtual HRESULT OnStartPage(IUnknown* page) = 0;
    virtual HRESULT OnEndPage() = 0;
    virtual HRESULT Set_ZmEffect(std::int32_t objIndex, std::int32_t effectType) = 0;
    virtual HRESULT put_EnableAllEffects(std::uint8_t enable) = 0;
    virtual HRESULT put_ZelmarinFilename(const QString& path) = 0;
    virtual HRESULT get_ZelmarinFilename(QString* path) = 0;
    virtual HRESULT RestoreDefaultEffectType(std::int32_t effectIndex) = 0;
    virtual HRESULT get_BufferSize(std::int32_t* size) = 0;
    // `buffer` holds get_BufferSize bytes.
    virtual HRESULT copy_FrameBuffer(std::uint8_t* buffer) = 0;
    virtual HRESULT HitTest(std::int32_t x, std::int32_t y, std::int32_t* objIndex) = 0;
    virtual HRESULT Set_ZmDataDispatch(IDispatch* content) = 0;

protected:
    ~IZelFilGraph() = default;
};

namespace zelfilgraph_dispid {
constexpr DispId OnStartPage = 0x60020000;
constexpr DispId OnEndPage = 0x60020001;
constexpr DispId Set_ZmEffect = 0x60020002;
constexpr DispId EnableAllEffects = 0x60020003;
constexpr DispId ZelmarinFilename = 0x60020004;
constexpr DispId RestoreDefaultEffectType = 0x60020006;
constexpr DispId BufferSize = 0x60020007;
constexpr DispId copy_FrameBuffer = 0x60020008;
constexpr DispId HitTest = 0x60020009;
constexpr DispId Set_ZmDataDispatch = 0x6002000A;
}  // namespace zelfilgraph_dispid

// The server's IMediaControl (DirectShow's identifier, its own layout): RenderFile reports the
// content's ErrorReturnType, and MakerRenderFile follows it.
struct IZelMediaControl : IUnknown {
    static constexpr Guid iid = IMediaControl::iid;
    using Base = IUnknown;
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetState(std::int32_t msTimeout, OAFilterState* state) = 0;
    virtual HRESULT RenderFile(const QString& file, std::int32_t* errorCode) = 0;
    virtual HRESULT MakerRenderFile(const QString& file, std::int32_t* errorCode) = 0;
    virtual HRESULT AddSourceFilter(const QString& file, IDispatch** filter) = 0;
    virtual HRESULT get_FilterCollection(IDispatch** filters) = 0;
    virtual HRESULT get_RegFilterCollection(IDispatch** filters) = 0;
    virtual HRESULT StopWhenReady() = 0;

protected:
    ~IZelMediaControl() = default;
};

// The streaming-export settings, a dual interface of its own: its dispatch identifiers
// (0x60020000 + slot, a get sharing its put's) overlap IZelFilGraph's, so late-bound callers
// invoke them on the IAMtoRM pointer, never on the object's default IDispatch. Texts reach the
// renderers when an output file name is put: put the other settings first.
struct IAMtoRM : IDispatch {
    static constexpr Guid iid = Guid::parse("{3C8E2B63-7A4F-4D0E-B5C2-91E6F0A3D7B1}");
    using Base = IDispatch;
    virtual HRESULT put_RMAFilename(const QString& name) = 0;
    virtual HRESULT get_RMAFilename(QString* name) = 0;
    virtual HRESULT put_RMVFilename(const QString& name) = 0;
    virtual HRESULT get_RMVFilename(QString* name) = 0;
    virtual HRESULT put_Title(const QString& text) = 0;
    virtual HRESULT get_Title(QString* text) = 0;
    virtual HRESULT put_Author(const QString& text) = 0;
    virtual HRESULT get_Author(QString* text) = 0;
    virtual HRESULT put_Copyright(const QString& text) = 0;
    virtual HRESULT get_Copyright(QString* text) = 0;
    virtual HRESULT put_PerfectPlay(std::int32_t v) = 0;
    virtual HRESULT get_PerfectPlay(std::int32_t* v) = 0;
    virtual HRESULT put_Recordable(std::int32_t v) = 0;
    virtual HRESULT get_Recordable(std::int32_t* v) = 0;
    virtual HRESULT put_FrameRate(float v) = 0;
    virtual HRESULT get_FrameRate(float* v) = 0;
    virtual HRESULT put_SpeedVsQuality(std::int32_t v) = 0;
    virtual HRESULT get_SpeedVsQuality(std::int32_t* v) = 0;
    virtual HRESULT put_AudioCodec(std::int32_t v) = 0;
    virtual HRESULT get_AudioCodec(std::int32_t* v) = 0;
    // The video renderer's position in milliseconds; S_NO_EFFECTS_FILTER without video renderer.
    virtual HRESULT get_Positon(std::int32_t* position) = 0;

protected:
    ~IAMtoRM() = default;
};

namespace amtorm_dispid {
constexpr DispId RMAFilename = 0x60020000;
constexpr DispId RMVFilename = 0x60020002;
constexpr DispId Title = 0x60020004;
constexpr DispId Author = 0x60020006;
constexpr DispId Copyright = 0x60020008;
constexpr DispId PerfectPlay = 0x6002000A;
constexpr DispId Recordable = 0x6002000C;
constexpr DispId FrameRate = 0x6002000E;
constexpr DispId SpeedVsQuality = 0x60020010;
constexpr DispId AudioCodec = 0x60020012;
constexpr DispId Positon = 0x60020014;
}  // namespace amtorm_dispid

}  // namespace zm
