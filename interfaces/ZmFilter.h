#pragma once
// The effects filter (libZmFilter): its private control interface, the render result codes the
// graph server passes on, and the property interfaces of its page. The created filter object also
// answers IElementFilter (platform/media), which gives its GStreamer element to a graph.

#include "platform/automation/Dispatch.h"
#include "platform/ui/PropertyPage.h"

#include <cstddef>
#include <cstdint>

class QWidget;

namespace zm {

// "Zelmarin RenderFile ErrorCode"
enum ErrorReturnType : std::int32_t {
    Init_Succeeded = 0,
    Init_TimeFormatError = 1,
    Init_OldZmfFileVersion = 2,
    Init_ErrorFrameRate = 3,
    Init_ErrorGetSourceSize = 4,
    Init_ErrorSourceSize = 5,
    Init_ErrorSourceDuration = 6,
    Init_CantCreateInterface = 7,
    Init_CantRead = 8,
    Init_SetDataError = 9,
    Init_NoGraphBuilder = 10,
    Init_ErrorGetBasicVideo = 11,
    Init_ErrorGetMediaPosition = 12,
    Init_ErrorMediaFile = 13,
};

constexpr Guid CLSID_ZmEffectsFilter = Guid::parse("{5B0E7A31-2C4D-4E8F-9A61-7D3C2B1E0F41}");
constexpr Guid CLSID_ZmEffectsPropertyPage = Guid::parse("{5B0E7A32-2C4D-4E8F-9A61-7D3C2B1E0F41}");
constexpr const char* ProgID_ZmEffectsFilter = "ZmFilter.ImageEffects";
constexpr const char* ProgID_ZmEffectsPropertyPage = "ZmFilter.ImageEffectsPage";

// Called for every frame that has a time index, instead of painting it. `data` is the frame as
// 24-bit BGR rows top-down, `stride` bytes apart; it may be changed in place.
using ZmFrameCallback = void (*)(void* context, std::uint8_t* data, std::int32_t stride, std::int32_t width, std::int32_t height,
                                 std::int32_t timeIndex);

// Every member returns a 32-bit result: the ErrorReturnType of a content route, else 0.
struct IZmFilter : IUnknown {
    static constexpr Guid iid = Guid::parse("{5B0E7A33-2C4D-4E8F-9A61-7D3C2B1E0F41}");
    using Base = IUnknown;
    // A packed content block of `size` bytes.
    virtual std::int32_t SetData(const std::uint8_t* block, std::size_t size) = 0;
    // The path of a content file (no length limit).
    virtual std::int32_t SetDataFile(const QString& path) = 0;
    // The IDispatch of a cZmFile.
    virtual std::int32_t SetDataDispatch(IDispatch* content) = 0;
    virtual std::int32_t SetEffect(std::int32_t object, std::int32_t effect) = 0;
    virtual std::int32_t EnableAllEffects(std::int32_t enable) = 0;
    virtual std::int32_t RestoreDefaultEffectType(std::int32_t object) = 0;
    virtual std::int32_t GetBufferSize(std::int32_t* size) = 0;
    // Copies the last frame as it came in (24-bit BGR, rows top-down) into a buffer of GetBufferSize bytes.
    virtual std::int32_t CopyFrameBuffer(std::uint8_t* buffer) = 0;
    virtual std::int32_t SetFrameCallback(ZmFrameCallback callback, void* context) = 0;
    virtual std::int32_t HitTest(std::int32_t x, std::int32_t y, std::int32_t* object) = 0;

protected:
    ~IZmFilter() = default;
};

// The property interface of the effects filter, used by its property page.
struct IIPEffect : IUnknown {
    static constexpr Guid iid = Guid::parse("{FD5010A3-8EBE-11CE-8183-00AA00577DA1}");
    using Base = IUnknown;
    // Effect identifier 1002 to 1011, start and length in seconds, the content name.
    virtual HRESULT get_IPEffect(std::int32_t* effectId, double* start, double* length, QString* contentName) = 0;
    virtual HRESULT put_IPEffect(std::int32_t effectId, double start, double length, const QString& contentName) = 0;

protected:
    ~IIPEffect() = default;
};

}  // namespace zm
