#pragma once
// The Opus settings behind our engine's flavours, in the order of the audio codec choices:
// bit rate, voice or music, channels and, for the three 16 Kbps choices, the frequency response
// as the audio band width.

#include <cstdint>

namespace zm::encoder {

struct OpusFlavour {
    std::int32_t bitrate;   // bits per second
    bool voice;             // voice, else music
    std::int32_t channels;  // of the encoded stream
    const char* bandwidth;  // opusenc's band width nick; null for its default
};

class OpusFlavours {
public:
    static std::uint32_t count();
    // Null outside the table.
    static const OpusFlavour* at(std::uint32_t flavour);
};

}  // namespace zm::encoder
