#pragma once
// Reads an image-map packet back field by field and tells what is wrong with its layout, so the
// tests, the mutation test and the fuzz entry point hold every packet the reader makes to one rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zmtest {

struct PacketArea {
    std::uint32_t start = 0, end = 0;
    std::uint16_t shape = 0;
    std::vector<std::uint16_t> coordinates;
    std::uint16_t action = 0;
    std::uint32_t seek = 0;
    std::string text, alt;
};

struct DecodedPacket {
    std::uint16_t sequence = 0;
    std::uint32_t start = 0, end = 0;
    std::vector<std::uint16_t> coordinates;  // always four
    std::vector<PacketArea> areas;
};

// Empty when `bytes` is one well-formed packet (which fills `out`), else the first problem.
std::string decodePacket(const std::uint8_t* bytes, std::size_t size, DecodedPacket& out);

}  // namespace zmtest
