#pragma once
// Reads an Ogg Opus file back for tests: decodes it whole (oggdemux, opusdec) and tells what
// the container held, how much sound it decodes to and its tags.

#include <cstdint>
#include <string>

namespace zmtest {

struct OggOpusFacts {
    bool decoded = false;      // the file decoded to its end without an error
    std::string streamCaps;    // the demuxed stream's media type
    int channels = 0;
    int rate = 0;
    std::uint64_t samples = 0;  // per channel
    std::string title;
    std::string artist;
    std::string copyright;

    double seconds() const { return rate ? double(samples) / rate : 0.0; }
};

OggOpusFacts probeOggOpus(const std::string& path);

}  // namespace zmtest
