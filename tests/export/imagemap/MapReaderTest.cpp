// The image-map text: tokens, the DURATION line and the grammar of MAP blocks and AREA elements,
// with the reader's two messages.

#include "export/imagemap/MapMessages.h"
#include "export/imagemap/MapTokenizer.h"
#include "tests/export/imagemap/PacketCheck.h"
#include "tests/export/imagemap/fuzz/MapHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace zm::imagemap;
using zmtest::readMapText;

namespace {

// Every token up to the end of the file, "-" for no token, and the number of messages printed.
std::pair<std::string, int> tokensOf(const std::string& text)
{
    // Writes the text to a temporary file and rewinds it, so the tokenizer reads from the start.
    // Messages go to a second temporary file whose length is counted afterwards.
    std::FILE* file = std::tmpfile();
    std::FILE* messages = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    MapTokenizer tokens(file, messages);
    std::string out;
    // Stops after 100 tokens, so a tokenizer that never reaches the end cannot hang the test.
    for (int i = 0; i < 100; ++i) {
        const Token t = tokens.next();
        // One letter per TokenKind in enumerator order, with '-' for None; the order of this table
        // must follow the enum.
        static const char kKind[] = {'-', 'W', 'N', 'S', 'P'};
        out += kKind[int(t.kind)];
        // Text longer than 20 characters is shown as its length; for example, a 399-letter word
        // prints as "W399".
        if (t.kind != TokenKind::None) out += t.text.size() > 20 ? std::to_string(t.text.size()) : t.text;
        out += ' ';
        // A None token before the end of the file is a refused character, and reading goes on:
        // "-5" gives "- N5". Only a None at end of file stops the loop.
        if (t.kind == TokenKind::None && std::feof(file)) break;
    }
    const long printed = std::ftell(messages);
    std::fclose(file);
    std::fclose(messages);
    // The byte count is divided by the length of kMapError without its terminating NUL, so each
    // message counts as one when it is as long as kMapError.
    return {out, int(printed / long(sizeof kMapError - 1))};
}

// A valid DURATION line to put in front of bodies that test only the blocks.
const std::string kDuration = "DURATION=0:0:0:10:0\n";
const std::string kOpen = "<MAP START=0:0:0:0:0 END=0:0:0:0:125 COORDS=0,0,320,240>";
// One MAP block from 0 to 125 ms over 0,0,320,240 holding the given areas, closed by "</MAP>" and
// a newline.
std::string block(const std::string& areas) { return kOpen + areas + "</MAP>\n"; }

}  // namespace

TEST(MapTokenizer, SplitsTheTextAsTheFormatSays)
{
    // A word or string of 399 characters still fits; one of 400 is refused with a single message.
    const std::string w399(399, 'x'), w400(400, 'x'), d400(400, '7');
    struct Case {
        std::string text, tokens;
        int messages;
    } cases[] = {
        {"DURATION=0:0:1:30:0", "WDURATION P= N0 P: N0 P: N1 P: N30 P: N0 -", 0},
        {"AREA1", "WAREA N1 -", 0},                                       // a word ends at a digit
        {" \t\v\f\r\n<MAP>", "P< WMAP P> -", 0},                          // every blank separates
        {"</,:=>", "P< P/ P, P: P= P> -", 0},
        {"\"a b=<\" \"\"", "Sa b=< S -", 0},                              // an empty string is a token
        {"\"ab\ncd\"", "- Wcd -", 0},                                      // strings end at the line
        {"\"ab\rcd", "- Wcd -", 0},
        {"\"open", "-", 0},
        {"-5", "- N5 -", 1},                                              // a minus sign is refused
        {"1.5", "N1 - N5 -", 1},
        {"\xC3\xA9t\xC3\xA9", "- - Wt - - -", 4},                          // letters outside A-Z
        {w399 + "=", "W399 P= -", 0},
        {w400 + "=", "- P= -", 1},                                        // longer than the buffer
        {d400, "-", 1},
        {"\"" + w399 + "\"", "S399 -", 0},
        {"\"" + w400 + "\" x", "- Wx -", 1},
    };
    for (const auto& c : cases) {
        const auto [tokens, messages] = tokensOf(c.text);
        // tokensOf puts a space after every token, the last one included.
        EXPECT_EQ(tokens, c.tokens + " ") << c.text;
        EXPECT_EQ(messages, c.messages) << c.text;
    }
}

TEST(MapReader, DurationLine)
{
    // The fields are days:hours:minutes:seconds:milliseconds. 1:2:3:4:5 = 86400000 + 7200000 +
    // 180000 + 4000 + 5 = 93784005, and 24:20:31:23:647 is exactly 2147483647, so one more
    // millisecond is refused.
    struct Case {
        std::string text;
        long long duration;  // -1: refused
    } cases[] = {
        {"duration = 0:0:1:30:0", 90000},                // keywords ignore case
        {"DURATION=0:0:0:90:0", 90000},                  // fields are not limited to their ranges
        {"DURATION=1:2:3:4:5", 93784005},
        {"DURATION=0:0:0:0:2147483647", 2147483647},
        {"DURATION=24:20:31:23:647", 2147483647},
        {"DURATION=24:20:31:23:648", -1},               // past 32-bit signed milliseconds
        {"DURATION=0:0:0:0:2147483648", -1},             // a number that overflows
        {"DURATION=0:0:0:0:99999999999999999999", -1},
        {"DURATION=0:0:0:x:5", 5},                       // a word reads as 0
        {"DURATION=0:0:0:\" +12\":0", 12000},            // a string reads as a decimal number
        {"DURATION=0:0:0:\"7s\":0", 7000},
        {"DURATION=0:0:0:\"-0\":0", 0},
        {"DURATION=0:0:0:\"-1\":0", -1},                  // below 0: refused, not wrapped
        {"DURATION=0:1:30:0", -1},                       // four numbers
        {"DURATION=0:1:30:0\n<MAP", -1},
        {"DURATION 0:0:0:1:0", -1},
        {"MAP=0:0:0:1:0", -1},
        {"DURATION=0:0:-1:0:0", -1},
        {"\"DURATION\"=0:0:0:1:0", -1},                 // a keyword is a word
        {"", -1},
    };
    for (const auto& c : cases) {
        const auto reading = readMapText(c.text);
        // A refused line leaves no duration and prints kDurationError. An accepted one must print
        // nothing at all.
        if (c.duration < 0) {
            EXPECT_FALSE(reading.duration) << c.text;
            EXPECT_NE(reading.messages.find(kDurationError), std::string::npos) << c.text;
        } else {
            ASSERT_TRUE(reading.duration) << c.text;
            EXPECT_EQ(*reading.duration, std::uint32_t(c.duration)) << c.text;
            EXPECT_EQ(reading.messages, "") << c.text;
        }
        // Every reading, accepted or refused, must also pass the packet layout check.
        EXPECT_EQ(zmtest::checkMapReading(reading), "") << c.text;
    }
}

TEST(MapReader, BlocksAndAreas)
{
    // 24 coordinates is the largest even count a polygon takes; 25 is odd, and a 26th is never
    // reached.
    const std::string coords25 = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25";
    const std::string coords24 = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24";
    const std::string alt = " ALT=\"\">";
    struct Case {
        std::string body;
        int packets;  // blocks read before the end
        bool error;   // the reading ended on the map's message
    } cases[] = {
        {block(""), 1, false},                                                          // a block without areas
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 URL=\"a.htm\"" + alt), 1, false},
        {block("<AREA SHAPE=CIRCLE COORDS=10,10,5 URL=\"a\"" + alt), 1, false},
        {block("<AREA SHAPE=CIRCLE COORDS=10,10,5,6 URL=\"a\"" + alt), 0, true},       // a circle of four
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3 URL=a" + alt), 1, false},           // a word as the text
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4,5,6 PLAYER=7" + alt), 1, false},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4,5 URL=a" + alt), 0, true},
        {block("<AREA SHAPE=POLYGON COORDS=1,2,3,4 URL=a" + alt), 0, true},
        {block("<AREA SHAPE=POLYGON COORDS=" + coords24 + " URL=a" + alt), 1, false},
        {block("<AREA SHAPE=POLYGON COORDS=" + coords25 + " URL=a" + alt), 0, true},  // odd
        {block("<AREA SHAPE=POLYGON COORDS=" + coords25 + ",26 URL=a" + alt), 0, true},  // the 26th "," ends the list
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 URL=\"a\nb.htm\"" + alt), 0, true},  // a string spans a line
        {block("<AREA SHAPE=RECTANGLE COORDS=1,-5,3,4 URL=a" + alt), 0, true},          // a negative coordinate
        {block("<AREA SHAPE=RECTANGLE COORDS=1,\"-5\",3,4 URL=a" + alt), 0, true},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,\" 5\",3,4 URL=a" + alt), 1, false},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,32767,3,4 URL=a" + alt), 1, false},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,32768,3,4 URL=a" + alt), 0, true},       // past 16 bits signed
        {block("<AREA END=0:0:0:1:0 SHAPE=RECTANGLE COORDS=1,2,3,4 URL=a" + alt), 1, false},
        {block("<AREA START=0:0:0:0:1 END=0:0:0:1:0 SHAPE=RECTANGLE COORDS=1,2,3,4 SEEK=0:0:0:5:0" + alt), 1, false},
        {block("<AREA END=0:0:0:1:0 START=0:0:0:0:1 SHAPE=RECTANGLE COORDS=1,2,3,4 URL=a" + alt), 0, true},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 SEEK=0:0:0:5" + alt), 0, true},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 URL=a>"), 0, true},               // ALT is not optional
        {block("<AREA SHAPE=ELLIPSE COORDS=1,2,3,4 URL=a" + alt), 0, true},
        {block("<area shape=rectangle coords=1,2,3,4 url=\"A\" alt=\"\">"), 1, false},
        {block("<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 URL=" + alt), 0, true},           // the ALT word as the link
        {"<MAP START=0:0:0:0:0 END=0:0:0:0:1 COORDS=0,0,320></MAP>", 0, true},        // map coordinates: exactly 4
        {"<MAP START=0:0:0:0:0 END=0:0:0:0:1 COORDS=0,0,320,240,1,1></MAP>", 0, true},
        {"<MAP START=0:0:0:0:0 END=0:0:0:0:1 COORDS=0,0,320,240></MAP", 0, true},
        {"<MAP START=0:0:0:0:0 END=0:0:0:0:1 COORDS=0,0,320,240><MAP>", 0, true},
        {block("") + block("") + block(""), 3, false},
        {block("") + "<MAP START=0:0:0:0:0 END=0:0:0:0:1 COORDS=0,0,320,240>" + block(""), 1, true},
        {block("") + "</MAP>", 1, true},                                                 // anything but "<" after a block
        {block("") + "-" + block(""), 1, false},     // a bad character where a block would begin ends the map
        {block("") + "\"open\n" + block(""), 1, false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        // Every body is read after a valid DURATION line, so only the blocks decide the result.
        const auto reading = readMapText(kDuration + c.body);
        EXPECT_EQ(int(reading.packets.size()), c.packets) << c.body;
        EXPECT_EQ(reading.error, c.error) << c.body;
        // The map message is expected when the reading ends in error, and also whenever the body
        // holds a '-'. A refused '-' prints the message even where it only ends the map quietly,
        // as in the case with "-" between two blocks.
        EXPECT_EQ(reading.messages.find(kMapError) != std::string::npos, c.error || c.body.find('-') != std::string::npos) << c.body;
        EXPECT_EQ(zmtest::checkMapReading(reading), "") << c.body;
    }
}

TEST(MapReader, APacketCarriesTheBlockInFileOrder)
{
    // Shape and action numbers as read back: polygon 3, circle 2, PLAYER action 2, SEEK action 3.
    const auto reading = readMapText(kDuration + "<MAP START=0:0:0:1:0 END=0:0:0:2:0 COORDS=0,0,320,240>"
                                     "<AREA END=0:0:0:1:500 SHAPE=POLYGON COORDS=10,20,95,20,110,80,25,80 PLAYER=\"intro.rm\" ALT=\"x\">"
                                     "<AREA SHAPE=CIRCLE COORDS=5,6,7 SEEK=0:0:0:5:0 ALT=\"\">"
                                     "</MAP>");
    ASSERT_EQ(reading.packets.size(), 1u);
    zmtest::DecodedPacket p;
    ASSERT_EQ(zmtest::decodePacket(reading.packets[0].data(), reading.packets[0].size(), p), "");
    EXPECT_EQ(p.start, 1000u);
    EXPECT_EQ(p.end, 2000u);
    EXPECT_EQ(p.coordinates, (std::vector<std::uint16_t>{0, 0, 320, 240}));
    ASSERT_EQ(p.areas.size(), 2u);
    // An area without START carries 0xFFFFFFFF as its start.
    EXPECT_EQ(p.areas[0].start, 0xFFFFFFFFu);
    // END=0:0:0:1:500 is 1 × 1000 + 500 = 1500 ms.
    EXPECT_EQ(p.areas[0].end, 1500u);
    EXPECT_EQ(p.areas[0].shape, 3);
    EXPECT_EQ(p.areas[0].coordinates, (std::vector<std::uint16_t>{10, 20, 95, 20, 110, 80, 25, 80}));
    EXPECT_EQ(p.areas[0].action, 2);
    EXPECT_EQ(p.areas[0].text, "intro.rm");
    EXPECT_EQ(p.areas[0].alt, "x");
    EXPECT_EQ(p.areas[1].shape, 2);
    EXPECT_EQ(p.areas[1].action, 3);
    // A SEEK area carries the time and no text: 0:0:0:5:0 gives 5000 ms.
    EXPECT_EQ(p.areas[1].seek, 5000u);
    EXPECT_EQ(p.areas[1].text, "");
}

TEST(MapReader, ABlockLargerThanThePacketBufferIsRefused)
{
    // 399 characters is the longest token, so each area has the largest link and ALT text.
    const std::string link(399, 'u');
    // An area is 12 bytes of header, 8 of coordinates, 6 of action and seek, and 401 bytes for
    // each of the two texts, which makes 828. The block header is 20 bytes.
    const std::string area = "<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 URL=\"" + link + "\" ALT=\"" + link + "\">\n";
    // 20 bytes of block and 828 an area: 37 areas fill 30656 bytes, 38 would need 31484.
    std::string fits, over;
    for (int i = 0; i < 37; ++i) fits += area;
    over = fits + area;
    // The oversized second block ends the reading, so the empty third block after it is never
    // read.
    const auto good = readMapText(kDuration + block(fits) + block(over) + block(""));
    ASSERT_EQ(good.packets.size(), 1u);
    EXPECT_EQ(good.packets[0].size(), 20u + 37u * 828u);
    EXPECT_TRUE(good.error);
    // The refusal prints exactly one map message and nothing else.
    EXPECT_EQ(good.messages, kMapError);
    EXPECT_EQ(zmtest::checkMapReading(good), "");
}
