#pragma once
// Runs an image-map text through the reader the way the plug-in does (DURATION line, then blocks
// until the end or an error), keeping what it made and what it printed; and the checks that the
// mutation test and the fuzz entry point share.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zmtest {

struct MapReading {
    std::optional<std::uint32_t> duration;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::uint32_t> starts;  // each packet's START as the reader reported it
    bool error = false;                 // a block broke the grammar
    std::string messages;               // what went to the standard error stream
};

MapReading readMapText(const std::string& text);

// Empty when the reading keeps every rule of the packets and messages, else the first problem.
std::string checkMapReading(const MapReading& reading);

}  // namespace zmtest
