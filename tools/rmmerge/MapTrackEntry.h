#pragma once
// Turns the track the muxer wrote the image map into (a text subtitle track, the only kind its
// pads take for timed packets) into the map's own track, in place: a metadata track (type 0x21)
// with the codec ID "D_ZELMARIN/IMAGEMAP", not a default track, named "Image map". Players leave
// such a track alone (GStreamer's and mpv's demuxers drop it, ffmpeg lists it as a stream of an
// unknown codec that no player picks), so none draws the map as text, while Matroska tools and
// our reader still find its packets at their times. The track's name was written with spare
// blanks; with them the new entry fits the old one's bytes, and a Void element takes up any rest,
// so no other byte of the file moves.

#include <cstdint>
#include <string>
#include <vector>

namespace zm::rmmerge {

inline constexpr char kMapCodecId[] = "D_ZELMARIN/IMAGEMAP";
// The spare blanks the name is written with: room for the default flag and the longer codec ID.
inline constexpr std::size_t kMapNameSpare = 16;

// Rewrites `head` (the file's first bytes): the subtitle track named `paddedName` becomes the
// map's track named `paddedName` without its trailing blanks. Gives the offset of the first
// changed byte, or -1 when no such track lies within `head` or the new entry does not fit.
long long writeMapTrackEntryInPlace(std::vector<std::uint8_t>& head, const std::string& paddedName);

// The same on an open file; false with `error` set when the track is not found or not written.
bool writeMapTrackEntry(int fd, const std::string& paddedName, std::string& error);

}  // namespace zm::rmmerge
