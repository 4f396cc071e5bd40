/*
 * Parses an image map text file, token by token, into binary packets. m_token always holds one
 * token of lookahead, and the matching helpers consume it only when it matches. readDuration
 * fetches the first token and reads "DURATION = time", so it comes before readBlock. Each
 * readBlock writes one packet for a MAP block. The packet holds the sequence, an area count
 * patched at the end, the block's start, end and four coordinates, then each area's fields. After
 * the first error a message is printed once and every later readBlock returns End.
 */
#include "export/imagemap/MapReader.h"

#include "export/imagemap/MapMessages.h"

namespace zm::imagemap {

namespace {

// Allowed coordinate counts: 3 where threeAllowed, 4 where fourAllowed, or any even count from 6
// up. Counts 5 and 7 never fit.
bool countFits(std::size_t n, bool threeAllowed, bool fourAllowed)
{
    return (n == 3 && threeAllowed) || (n == 4 && fourAllowed) || (n >= 6 && n % 2 == 0);
}

}  // namespace

MapReader::MapReader(std::FILE* file, std::FILE* messages) : m_tokens(file, messages), m_messages(messages) {}

void MapReader::advance() { m_token = m_tokens.next(); }

bool MapReader::word(const char* keyword)
{
    // Fails without consuming when the token is not that word.
    if (!m_token.isWord(keyword)) return false;
    advance();
    return true;
}

bool MapReader::punctuation(char c)
{
    if (!m_token.isPunctuation(c)) return false;
    advance();
    return true;
}

bool MapReader::assignment(const char* keyword) { return word(keyword) && punctuation('='); }

// Any token stands for a decimal number: leading blanks and a sign (a string can hold them), then
// its digits; 0 when it has none (a word). Values above `largest` or below 0 are refused rather
// than wrapped.
std::optional<std::uint32_t> MapReader::number(std::uint32_t largest)
{
    // Only a missing token fails here; any other token is consumed, even one whose digits stop
    // early, such as "12ab", which gives 12.
    if (m_token.kind == TokenKind::None) return std::nullopt;
    const std::string& text = m_token.text;
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + std::uint64_t(text[i] - '0');
        // Checked after every digit, so the 64-bit value stays below largest times 10 plus 10.
        if (value > largest) return std::nullopt;
    }
    // "-0" is accepted as 0.
    if (negative && value != 0) return std::nullopt;
    advance();
    return std::uint32_t(value);
}

// days:hours:minutes:seconds:milliseconds, summed in 64 bits and refused past kMaxTime.
std::optional<std::uint32_t> MapReader::time()
{
    // Factors from days to hours, hours to minutes, minutes to seconds and seconds to
    // milliseconds. For example, "0:1:2:3:4" gives 1, then 62, then 3723, then 3723004
    // milliseconds.
    static constexpr std::uint64_t kScale[] = {24, 60, 60, 1000};
    const auto first = number(kMaxTime);
    if (!first) return std::nullopt;
    std::uint64_t total = *first;
    for (const std::uint64_t scale : kScale) {
        if (!punctuation(':')) return std::nullopt;
        const auto part = number(kMaxTime);
        if (!part) return std::nullopt;
        total = total * scale + *part;
        // Each part is at most kMaxTime, and the total is checked at each step, so the 64-bit
        // product never overflows.
        if (total > kMaxTime) return std::nullopt;
    }
    return std::uint32_t(total);
}

bool MapReader::coordinates(ListRule rule, std::vector<std::uint16_t>& values)
{
    values.clear();
    do {
        const auto value = number(kMaxCoordinate);
        if (!value) return false;
        values.push_back(std::uint16_t(*value));
    } while (values.size() < kMaxCoordinates && punctuation(','));
    const std::size_t n = values.size();
    switch (rule) {
    case ListRule::MapArea: return n == 4;  // the packet carries no count for these
    case ListRule::Rectangle: return countFits(n, true, true);
    case ListRule::Circle: return countFits(n, true, false);
    case ListRule::Polygon: return countFits(n, false, false);
    }
    return false;
}

bool MapReader::text(std::string& value)
{
    // Any token kind is taken as the text, not only a quoted string.
    if (m_token.kind == TokenKind::None) return false;
    value = m_token.text;
    advance();
    return true;
}

std::optional<std::uint32_t> MapReader::readDuration()
{
    // Fetches the first token, which the later matching needs.
    advance();
    std::optional<std::uint32_t> duration;
    if (assignment("DURATION")) duration = time();
    // A missing DURATION keyword, missing "=" or bad time gets one message and returns nullopt.
    if (!duration) reportDurationError(m_messages);
    return duration;
}

BlockResult MapReader::readBlock(PacketWriter& packet, std::uint16_t sequence, std::uint32_t& start)
{
    // m_ended is set by the first error, so later calls end quietly.
    if (m_ended || m_token.kind == TokenKind::None) return BlockResult::End;
    packet.restart();
    packet.put16(sequence);
    // The count sits at byte offset 2, after the 16-bit sequence, where patch16(2, ...) rewrites
    // it.
    packet.put16(0);  // the area count, written at the end
    // A packet that overflowed is treated as a parse error.
    if (block(packet, start) && !packet.overflowed()) return BlockResult::Packet;
    m_ended = true;
    reportMapError(m_messages);
    return BlockResult::Error;
}

bool MapReader::block(PacketWriter& packet, std::uint32_t& start)
{
    if (!punctuation('<') || !word("MAP") || !assignment("START")) return false;
    const auto blockStart = time();
    if (!blockStart || !assignment("END")) return false;
    const auto blockEnd = time();
    std::vector<std::uint16_t> values;
    if (!blockEnd || !assignment("COORDS") || !coordinates(ListRule::MapArea, values) || !punctuation('>'))
        return false;
    packet.put32(*blockStart);
    packet.put32(*blockEnd);
    for (const std::uint16_t v : values) packet.put16(v);

    std::uint32_t areas = 0;
    for (;;) {
        // Each round needs "<", then either AREA or, after the break, the "/MAP>" closing.
        if (!punctuation('<')) return false;
        if (!word("AREA")) break;
        // More than 0xFFFF areas fail, since the count is patched into 16 bits.
        if (!area(packet) || ++areas > 0xFFFF) return false;
    }
    if (!punctuation('/') || !word("MAP") || !punctuation('>')) return false;  // reads the next block's "<"
    packet.patch16(2, std::uint16_t(areas));
    // start is written only for a block that parsed in full.
    start = *blockStart;
    return true;
}

bool MapReader::area(PacketWriter& packet)
{
    std::optional<std::uint32_t> areaStart, areaEnd;
    // START and then END are optional, in that order; a keyword that is present must be followed
    // by "=" and a valid time.
    if (m_token.isWord("START") && !(assignment("START") && (areaStart = time()))) return false;
    if (m_token.isWord("END") && !(assignment("END") && (areaEnd = time()))) return false;
    if (!assignment("SHAPE")) return false;
    Shape shape;
    ListRule rule;
    // The comma operator sets both the shape and its coordinate rule.
    if (word("RECTANGLE")) shape = Shape::Rectangle, rule = ListRule::Rectangle;
    else if (word("CIRCLE")) shape = Shape::Circle, rule = ListRule::Circle;
    else if (word("POLYGON")) shape = Shape::Polygon, rule = ListRule::Polygon;
    else return false;
    std::vector<std::uint16_t> values;
    if (!assignment("COORDS") || !coordinates(rule, values)) return false;

    // Action codes: 1 for URL, 2 for PLAYER, 3 for SEEK; seek stays 0 unless the action is SEEK.
    std::uint16_t action;
    std::uint32_t seek = 0;
    std::string link;
    if (assignment("URL")) {
        if (!text(link)) return false;
        action = 1;
    } else if (assignment("PLAYER")) {
        if (!text(link)) return false;
        action = 2;
    } else if (assignment("SEEK")) {
        const auto to = time();
        if (!to) return false;
        action = 3, seek = *to;
    } else {
        return false;
    }
    std::string alt;
    // ALT is required after the action, followed by the closing ">".
    if (!assignment("ALT") || !text(alt) || !punctuation('>')) return false;

    // An absent START or END is written as kNoTime.
    packet.put32(areaStart.value_or(kNoTime));
    packet.put32(areaEnd.value_or(kNoTime));
    packet.put16(std::uint16_t(shape));
    // The area's coordinate count goes before the values, since these lists vary in length.
    packet.put16(std::uint16_t(values.size()));
    for (const std::uint16_t v : values) packet.put16(v);
    packet.put16(action);
    packet.put32(seek);
    packet.putText(link);
    packet.putText(alt);
    return true;
}

}  // namespace zm::imagemap
