#pragma once
// What the merge mends, in place, in the file GStreamer's Matroska muxer wrote, so that players
// read it as meant and without complaint. No byte moves; every change keeps each element's length.
// - Tag texts: the muxer stores each tag value in GStreamer's serialised form ("Clip\ A" for
//   "Clip A"); such a text becomes its value again, zero-padded to its length as strings may be.
//   The map track's tag title loses the spare blanks its track name carries.
// - Key flags: the muxer flags only video blocks as key frames, while every block of the sound
//   and of the map track can be decoded on its own: those blocks get the flag.
// - A sparse index: players take an index of fewer than four points as broken and ignore it, so
//   such an index becomes void, with its entry in the seek head.
// - The map track becomes the map's own track, which no player shows (MapTrackEntry).

#include "tools/rmmerge/EbmlFile.h"

#include <string>

namespace zm::rmmerge {

class MatroskaFinish {
public:
    static constexpr std::size_t kFewestIndexPoints = 4;

    // `paddedMapName` is the map track's name as written, `mapName` the name it stands for.
    static bool run(int fd, const std::string& paddedMapName, const std::string& mapName, std::string& error);

    static bool restoreTagTexts(EbmlFile& file, const EbmlElement& segment, const std::string& paddedMapName,
                                const std::string& mapName, std::string& error);
    static bool markKeyBlocks(EbmlFile& file, const EbmlElement& segment, std::string& error);
    static bool dropSparseIndex(EbmlFile& file, const EbmlElement& segment, std::string& error);

    // The text a tag value stored as `stored` stands for: GStreamer's serialised string form
    // read back, or `stored` itself when it is not one.
    static std::string tagValue(const std::string& stored);
};

}  // namespace zm::rmmerge
