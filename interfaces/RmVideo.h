#pragma once
// The streaming-media video renderer (libRmVideo): a sink filter that encodes the frames it is
// given (VP8 in Matroska) into the file its settings name, and its private settings and position
// interface. The created object answers IBaseFilter and IElementFilter (platform/media), so a
// graph puts its GStreamer element beside the video window.

#include "platform/media/MediaInterfaces.h"

#include <cstdint>

namespace zm {

constexpr Guid CLSID_RmVideoRenderer = Guid::parse("{8F4D2C71-6B3E-4A95-8E1D-3C7A9F20B561}");
constexpr const char* ProgID_RmVideoRenderer = "Real Media Video Renderer";

// Sizes of the text settings with their terminator: title, author and copyright hold 127
// characters; the output file name has no limit of its own.
constexpr int kRmVideoTextBytes = 128;

// Members after IUnknown in this order: GetPosition, GetSettings, PutSettings.
struct IRmVideoSettings : IUnknown {
    static constexpr Guid iid = Guid::parse("{8F4D2C72-6B3E-4A95-8E1D-3C7A9F20B561}");
    using Base = IUnknown;
    // The running time encoded so far, in milliseconds (0 before the first frame).
    virtual HRESULT GetPosition(std::int32_t* position) = 0;
    // Copies the settings out: `file` takes at most fileBytes bytes with its terminator (E_FAIL,
    // with nothing written there, when the name does not fit); title, author and copyright take
    // kRmVideoTextBytes each. E_POINTER for a null pointer.
    virtual HRESULT GetSettings(char* file, std::int32_t fileBytes, char* title, char* author, char* copyright,
                                std::int32_t* perfectPlay, std::int32_t* recordable, float* frameRate,
                                std::int32_t* speedVsQuality) = 0;
    // Zero-terminated 8-bit texts: the output file name (the file system's encoding, whole),
    // title, author and copyright (the code page; longer ones are cut to 127). Speed versus
    // quality counts 1 (fastest) to 100 (best), values outside taken as the nearest end. Refused
    // with E_POINTER for a null pointer, E_INVALIDARG for an empty file name or a frame rate that
    // is not above 0, and VFW_E_WRONG_STATE while encoding.
    virtual HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright,
                                const std::int32_t* perfectPlay, const std::int32_t* recordable, const float* frameRate,
                                const std::int32_t* speedVsQuality) = 0;

protected:
    ~IRmVideoSettings() = default;
};

}  // namespace zm
