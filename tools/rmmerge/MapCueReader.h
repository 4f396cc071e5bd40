#pragma once
// Reads the image-map track of a merged Matroska file back: every block's time, duration and the
// packet it carries, and whether the track is a default one. The file is read as EBML directly,
// since players' demuxers drop the map's own track. Files merged before the map had a track of
// its own carry it as a UTF-8 subtitle track named "Image map", each packet in base64: those are
// read as well.

#include <cstdint>
#include <string>
#include <vector>

namespace zm::rmmerge {

struct MapCue {
    std::uint64_t timeMs = 0;
    std::uint64_t durationMs = 0;
    std::vector<std::uint8_t> bytes;  // the packet
};

struct MapCues {
    bool found = false;             // the file has an image-map track
    bool selectedByDefault = false;
    std::vector<MapCue> cues;
};

class MapCueReader {
public:
    // Reads `path` to its end; false with `error` set when it cannot be read.
    static bool read(const std::string& path, MapCues& out, std::string& error);

    // One line per cue, "TIME DURATION HEX" (milliseconds, packet bytes in hex), after a first
    // line "default 0" or "default 1".
    static std::string format(const MapCues& cues);
};

}  // namespace zm::rmmerge
