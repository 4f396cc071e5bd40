#pragma once
// Marks the image-map track of a written Matroska file as not a default track. matroskamux writes
// no default flag (so every track counts as default); the track's name was written with three
// trailing blanks, and those three bytes become the flag element in place, so no other byte of
// the file moves.

#include <cstdint>
#include <string>
#include <vector>

namespace zm::rmmerge {

// Patches `head` (the file's first bytes): the subtitle track named `paddedName` loses the three
// blanks of its name and gains FlagDefault 0. Gives the offset of the first changed byte, or -1
// when no such track lies within `head`.
long long clearDefaultFlagInPlace(std::vector<std::uint8_t>& head, const std::string& paddedName);

// The same on an open file; false with `error` set when the track is not found or not written.
bool clearDefaultFlag(int fd, const std::string& paddedName, std::string& error);

}  // namespace zm::rmmerge
