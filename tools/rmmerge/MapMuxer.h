#pragma once
// Joins the encoded sound (Ogg Opus), the encoded picture (Matroska, VP8) and the image map into
// one Matroska file without re-encoding. The image map is a track of its own (MapTrackEntry: no
// player shows it) with one block per packet: the packet's bytes, at the packet's time and for
// its block's duration. A missing or empty sound file stands for a clip without sound: the
// output then holds the picture and the map only. The output appears whole or not at all: it is
// written under a temporary name in the output's folder, mended (MatroskaFinish) and renamed into
// place after the end of the stream.

#include "tools/rmmerge/MapPlugin.h"

#include <atomic>
#include <string>
#include <vector>

namespace zm::rmmerge {

inline constexpr char kMapTrackName[] = "Image map";

struct MuxJob {
    std::string audio;   // Ogg Opus; missing or empty: no sound
    std::string video;   // Matroska with VP8
    std::string output;  // Matroska
    std::vector<MapPacket> packets;
};

class MapMuxer {
public:
    // True when the output was written whole; otherwise `error` tells why and no output is left.
    static bool run(const MuxJob& job, std::string& error, const std::atomic<bool>* cancelled = nullptr);
};

}  // namespace zm::rmmerge
