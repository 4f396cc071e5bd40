#pragma once
// The grammar of an image-map text: the DURATION line, then MAP blocks, each turned into one
// big-endian packet while it is read. One reader per open file.

#include "export/imagemap/MapTokenizer.h"
#include "export/imagemap/PacketWriter.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace zm::imagemap {

enum class BlockResult { Packet, End, Error };

class MapReader {
public:
    static constexpr std::size_t kMaxCoordinates = 25;
    static constexpr std::uint32_t kNoTime = 0xFFFFFFFF;  // an area without its own start or end
    static constexpr std::uint32_t kMaxTime = 0x7FFFFFFF;  // the writer's times are 32-bit signed
    static constexpr std::uint32_t kMaxCoordinate = 0x7FFF;  // and its coordinates 16-bit signed

    MapReader(std::FILE* file, std::FILE* messages);

    // DURATION = time, then the token after it read in advance. Prints the DURATION message and
    // gives nothing when the line is bad.
    std::optional<std::uint32_t> readDuration();

    // Parses the next MAP block into `packet` (restarted; sequence number first). Packet: the block
    // was written and `start` is its START. End: nothing is left (no message). Error: the block
    // broke the grammar or did not fit the packet; the message is printed and every later read ends.
    BlockResult readBlock(PacketWriter& packet, std::uint16_t sequence, std::uint32_t& start);

private:
    enum class Shape : std::uint16_t { Rectangle = 1, Circle = 2, Polygon = 3 };
    enum class ListRule { MapArea, Rectangle, Circle, Polygon };

    void advance();
    bool word(const char* keyword);
    bool punctuation(char c);
    bool assignment(const char* keyword);  // KEYWORD =
    std::optional<std::uint32_t> number(std::uint32_t largest);
    std::optional<std::uint32_t> time();
    bool coordinates(ListRule rule, std::vector<std::uint16_t>& values);
    bool text(std::string& value);
    bool block(PacketWriter& packet, std::uint32_t& start);
    bool area(PacketWriter& packet);

    MapTokenizer m_tokens;
    std::FILE* m_messages;
    Token m_token;  // the token read in advance
    bool m_ended = false;
};

}  // namespace zm::imagemap
