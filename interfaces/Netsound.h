#pragma once
// The audio encoding renderer (libNetsound): its class identifiers, its private settings
// interface and the audio codec choices the export shares. The created renderer object answers
// IBaseFilter and IElementFilter (platform/media): its GStreamer element is an audio sink, which
// a graph takes as its audio renderer. While the graph plays it encodes the sound into the
// output file of the process-wide settings (Ogg Opus); the file is finished at the end of the
// stream, or when the element is taken out of a playing or paused pipeline.

#include "platform/automation/Unknown.h"

#include <array>
#include <cstdint>

namespace zm {

constexpr Guid CLSID_NetsoundRenderer = Guid::parse("{8C41E0A1-57D2-4B9E-A3F6-1D2E7C9B5A01}");
constexpr Guid CLSID_NetsoundPropertyPage = Guid::parse("{8C41E0A2-57D2-4B9E-A3F6-1D2E7C9B5A01}");
// The names the classes are registered under (the registry's name column).
constexpr const char* ProgID_NetsoundRenderer = "Real Media Audio Renderer";
constexpr const char* ProgID_NetsoundPropertyPage = "Quality Property Page";
// The name a graph adds the renderer under, the filter's own name and its one input pin.
constexpr const char* kNetsoundGraphName = "Real Media Audio Renderer";
constexpr const char* kNetsoundFilterName = "Real Media Audio Render";
constexpr const char* kNetsoundPinName = "Audio";

// Buffer sizes of GetSettings, terminator included.
constexpr int kNetsoundFileSize = 264;
constexpr int kNetsoundTextSize = 128;

// The audio codec choices, in index order: the audio codec index of the settings (and of the
// export's AudioCodec) is an index into this list.
constexpr std::array<const char*, 13> AudioCodecNames = {
    "6.5 Kbps voice",
    "8.5 Kbps voice",
    "16 Kbps music Low response",
    "16 Kbps music Med response",
    "16 Kbps music High response",
    "20 Kbps music stereo",
    "40 Kbps music mono",
    "40 Kbps music stereo",
    "80 Kbps music mono",
    "80 Kbps music stereo",
    "8 Kbps music",
    "12 Kbps music",
    "15.2 Kbps voice",
};

// The encoder settings, one set per process shared by every renderer. Texts are zero-terminated
// UTF-8 (the file name as QFile::encodeName gives it); stored cut to 263 bytes (file) and 127
// bytes (title, author, copyright), never inside a character. Before any PutSettings: file " "
// (one blank: nothing is encoded), "Title", "Author", "Copyright", perfect play 1, selective
// record 0, codec 0.
struct INetsoundSettings : IUnknown {
    static constexpr Guid iid = Guid::parse("{8C41E0A3-57D2-4B9E-A3F6-1D2E7C9B5A01}");
    using Base = IUnknown;
    // file: kNetsoundFileSize bytes; title, author, copyright: kNetsoundTextSize bytes each.
    // E_POINTER when any pointer is null.
    virtual HRESULT GetSettings(char* file, char* title, char* author, char* copyright, std::int32_t* perfectPlay,
                                std::int32_t* selectiveRecord, std::int32_t* audioCodec) = 0;
    // Stores all seven; S_OK (E_POINTER, storing nothing, when a pointer is null). A codec index
    // outside AudioCodecNames is stored, and refused when the graph runs.
    virtual HRESULT PutSettings(const char* file, const char* title, const char* author, const char* copyright,
                                const std::int32_t* perfectPlay, const std::int32_t* selectiveRecord,
                                const std::int32_t* audioCodec) = 0;

protected:
    ~INetsoundSettings() = default;
};

}  // namespace zm
