#pragma once
// Reads the image-map track of a merged Matroska file back: every cue's time, duration and the
// packet bytes its base64 text carries, and whether the demuxer selects the track by default.

#include <cstdint>
#include <string>
#include <vector>

namespace zm::rmmerge {

struct MapCue {
    std::uint64_t timeMs = 0;
    std::uint64_t durationMs = 0;
    std::vector<std::uint8_t> bytes;  // the decoded packet
};

struct MapCues {
    bool found = false;             // the file has a UTF-8 text track
    bool selectedByDefault = false;
    std::vector<MapCue> cues;
};

class MapCueReader {
public:
    // Reads `path` to its end; false with `error` set when it cannot be played through.
    static bool read(const std::string& path, MapCues& out, std::string& error);

    // One line per cue, "TIME DURATION HEX" (milliseconds, packet bytes in hex), after a first
    // line "default 0" or "default 1".
    static std::string format(const MapCues& cues);
};

}  // namespace zm::rmmerge
