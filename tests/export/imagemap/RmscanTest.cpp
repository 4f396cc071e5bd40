// The plug-in's seven exports as the merge tool calls them: the two-pass open, the stream header,
// packets with their headers, and the library-wide numbering (in a fresh process).

#include "export/imagemap/MapMessages.h"
#include "interfaces/Rmscan.h"
#include "tests/export/imagemap/PacketCheck.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

using namespace zm::imagemap;

namespace {

// Writes each text to a newly numbered file in a temporary directory that is removed with the
// fixture. The file is opened in binary mode so "\r\n" reaches the plug-in unchanged.
class Rmscan : public ::testing::Test {
protected:
    std::string write(const std::string& text)
    {
        const std::string path = (m_dir.path() + "/map" + QString::number(++m_files) + ".txt").toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

// Keeps its own copy of the packet bytes, independent of the buffer the plug-in returned.
struct Read {
    RmPacketHeader header;
    std::vector<std::uint8_t> bytes;
};

// Reads packets until RMFile_ReadPacket returns null.
std::vector<Read> readAll(RmFile* file)
{
    std::vector<Read> packets;
    RmPacketHeader header{};
    std::uint32_t size = 0;
    while (const std::uint8_t* p = RMFile_ReadPacket(file, &header, &size)) packets.push_back({header, {p, p + size}});
    return packets;
}

std::vector<std::uint8_t> bytes(std::initializer_list<unsigned> values) { return {values.begin(), values.end()}; }

// One block from 0 to 67 ms with one rectangle, with CRLF line ends and the extra spaces as the
// authoring program writes them.
const char kOneArea[] = "DURATION=0:0:0:10:0\r\n"
                        "<MAP START=0:0:0:0:0 END=0:0:0:0:67 COORDS=0,0,320,240>\r\n"
                        "<AREA  SHAPE =RECTANGLE COORDS=10,20,110,120 URL=\"a.htm\" ALT=\"\">\r\n"
                        "</MAP>\r\n\r\n";

}  // namespace

TEST_F(Rmscan, GoldenPacketOfOneArea)
{
    RmFile* file = RMFile_Open(write(kOneArea).c_str());
    ASSERT_NE(file, nullptr);
    const auto packets = readAll(file);
    RMFile_Close(file);
    ASSERT_EQ(packets.size(), 1u);
    // The sequence number comes from a counter shared across the library, so the expected bytes
    // take it from the header instead of fixing it.
    const unsigned hi = packets[0].header.sequenceNumber >> 8, lo = packets[0].header.sequenceNumber & 0xFF;
    EXPECT_EQ(packets[0].bytes, bytes({hi, lo, 0, 1,                   // sequence, one area
                                       0, 0, 0, 0, 0, 0, 0, 67,         // start, end
                                       0, 0, 0, 0, 1, 64, 0, 240,       // 0,0,320,240
                                       255, 255, 255, 255, 255, 255, 255, 255,  // no start, no end
                                       0, 1, 0, 4, 0, 10, 0, 20, 0, 110, 0, 120,  // RECTANGLE, 4 coordinates
                                       0, 1, 0, 0, 0, 0, 0, 5, 'a', '.', 'h', 't', 'm',  // URL a.htm
                                       0, 0}));                       // ALT empty
    // 20 bytes of block header, plus 12 of area header, 8 of coordinates, 6 of action and seek, 7
    // for the URL and 2 for the empty ALT, makes 55.
    EXPECT_EQ(packets[0].bytes.size(), 55u);
    EXPECT_EQ(packets[0].header.time, 0u);
    EXPECT_EQ(packets[0].header.streamNumber, 0);
    EXPECT_EQ(packets[0].header.flags, 2);
}

TEST_F(Rmscan, GoldenSeekPacket)
{
    RmFile* file = RMFile_Open(write("DURATION=0:0:0:10:0\n"
                                     "<MAP START=0:0:0:1:933 END=0:0:0:2:0 COORDS=0,0,320,240>\n"
                                     "<AREA START=0:0:0:1:0 SHAPE=CIRCLE COORDS=10,10,5 SEEK=0:0:0:5:0 ALT=\"go\">\n"
                                     "</MAP>\n").c_str());
    ASSERT_NE(file, nullptr);
    const auto packets = readAll(file);
    RMFile_Close(file);
    ASSERT_EQ(packets.size(), 1u);
    const unsigned hi = packets[0].header.sequenceNumber >> 8, lo = packets[0].header.sequenceNumber & 0xFF;
    // 1933 = 0x078D, 2000 = 0x07D0, 1000 = 0x03E8 and 5000 = 0x1388, all big-endian.
    EXPECT_EQ(packets[0].bytes, bytes({hi, lo, 0, 1,
                                       0, 0, 0x07, 0x8D, 0, 0, 0x07, 0xD0,  // 1933, 2000
                                       0, 0, 0, 0, 1, 64, 0, 240,
                                       0, 0, 0x03, 0xE8, 255, 255, 255, 255,  // start 1000, no end
                                       0, 2, 0, 3, 0, 10, 0, 10, 0, 5,        // CIRCLE, 3 coordinates
                                       0, 3, 0, 0, 0x13, 0x88, 0, 0,          // SEEK 5000, no text
                                       0, 2, 'g', 'o'}));
    // The packet header's time is the block's start.
    EXPECT_EQ(packets[0].header.time, 1933u);
}

TEST_F(Rmscan, StreamHeader)
{
    // Two blocks of 200 bytes (20 of block, 30 of area and a link of 150) at 0 and 5000 ms in 10 s.
    const std::string area = "<AREA SHAPE=RECTANGLE COORDS=1,2,3,4 URL=\"" + std::string(150, 'l') + "\" ALT=\"\">";
    const std::string map = "DURATION=0:0:0:10:0\n<MAP START=0:0:0:0:0 END=0:0:0:5:0 COORDS=0,0,320,240>" + area +
                            "</MAP>\n<MAP START=0:0:0:5:0 END=0:0:0:10:0 COORDS=0,0,320,240>" + area + "</MAP>\n";
    RmFile* file = RMFile_Open(write(map).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(RMFile_NumMediaHeaders(file), 1);
    std::uint32_t size = 0;
    const RmMediaProperties* header = RMFile_ReadMediaProperties(file, 0, &size);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(size, 71u);
    EXPECT_EQ(header->objectId, 0x4D445052u);
    EXPECT_EQ(header->size, 71u);
    // Two packets of 200 bytes are 3200 bits over 10 seconds, which is 320 bits per second.
    EXPECT_EQ(header->maxBitRate, 320u);
    EXPECT_EQ(header->avgBitRate, 320u);
    EXPECT_EQ(header->preroll, 5000u);
    EXPECT_EQ(header->duration, 10000u);
    EXPECT_EQ(header->startTime, 0u);
    EXPECT_EQ(header->streamNameLength, 0);
    // The fields past offset 40 are unaligned in the packed layout: read them as values.
    EXPECT_EQ(+header->streamName, 0u);
    EXPECT_EQ(header->mimeTypeLength, 25);
    EXPECT_STREQ(rmMediaPropertiesText(header, header->mimeType), "application/x-pn-imagemap");
    EXPECT_EQ(+header->typeSpecificLength, 0u);
    EXPECT_EQ(+header->typeSpecificData, 0u);
    const auto packets = readAll(file);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].bytes.size(), 200u);
    EXPECT_EQ(packets[1].header.time, 5000u);
    // The difference is taken as 16 bits, so a counter that wraps still counts as one step.
    EXPECT_EQ(std::uint16_t(packets[1].header.sequenceNumber - packets[0].header.sequenceNumber), 1);

    // Asking for a header index that does not exist returns null and leaves the size unchanged;
    // there is no content to read either.
    std::uint32_t untouched = 7;
    EXPECT_EQ(RMFile_ReadMediaProperties(file, 1, &untouched), nullptr);
    EXPECT_EQ(untouched, 7u);
    EXPECT_EQ(RMFile_ReadContent(file, &untouched), 0);
    RMFile_Close(file);
}

TEST_F(Rmscan, HeaderWithoutBlocksOrDuration)
{
    RmFile* empty = RMFile_Open(write("DURATION=0:0:0:10:0\r\n").c_str());
    ASSERT_NE(empty, nullptr);
    std::uint32_t size = 0;
    // With no blocks the average bit rate is 100 and the preroll is 0.
    EXPECT_EQ(RMFile_ReadMediaProperties(empty, 0, &size)->avgBitRate, 100u);
    EXPECT_EQ(RMFile_ReadMediaProperties(empty, 0, &size)->preroll, 0u);
    EXPECT_TRUE(readAll(empty).empty());
    RMFile_Close(empty);

    // strchr skips past the DURATION line of kOneArea; with a zero duration the bit rate is 0, yet
    // the block is still read.
    RmFile* instant = RMFile_Open(write(std::string("DURATION=0:0:0:0:0\n") + std::strchr(kOneArea, '<')).c_str());
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(RMFile_ReadMediaProperties(instant, 0, &size)->avgBitRate, 0u);
    EXPECT_EQ(RMFile_ReadMediaProperties(instant, 0, &size)->preroll, 0u);
    EXPECT_EQ(readAll(instant).size(), 1u);
    RMFile_Close(instant);
}

TEST_F(Rmscan, RefusedOpensAndNullHandles)
{
    // A missing file and a four-field duration are both refused, each printing only kDurationError
    // to stderr.
    for (const std::string& path : {m_dir.path().toStdString() + "/missing.txt", write("DURATION=0:1:30:0\n")}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(RMFile_Open(path.c_str()), nullptr) << path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), kDurationError) << path;
    }
    // Null handles give 0 or null and leave the size untouched; closing null is allowed.
    std::uint32_t size = 9;
    RmPacketHeader header{};
    EXPECT_EQ(RMFile_NumMediaHeaders(nullptr), 0);
    EXPECT_EQ(RMFile_ReadMediaProperties(nullptr, 0, &size), nullptr);
    EXPECT_EQ(RMFile_ReadPacket(nullptr, &header, &size), nullptr);
    EXPECT_EQ(size, 9u);
    RMFile_Close(nullptr);
}

TEST_F(Rmscan, ABadBlockEndsThePacketsAfterTheGoodOnes)
{
    const std::string body = std::strchr(kOneArea, '<');
    // The third block's map has only three coordinates, so it is refused after the two good
    // blocks.
    const std::string path = write("DURATION=0:0:0:10:0\n" + body + body + "<MAP START=0:0:0:0:0 END=0:0:0:1:0 COORDS=0,0,1>" + body);
    testing::internal::CaptureStderr();
    RmFile* file = RMFile_Open(path.c_str());
    ASSERT_NE(file, nullptr);
    const auto packets = readAll(file);
    // Reading again after the end returns null, even with null out-parameters.
    EXPECT_EQ(RMFile_ReadPacket(file, nullptr, nullptr), nullptr);  // and it stays ended, quietly
    RMFile_Close(file);
    EXPECT_EQ(packets.size(), 2u);
    // Once in each pass of the open.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kMapError) + kMapError);
}

TEST_F(Rmscan, EachHandleHasItsOwnPacket)
{
    RmFile* a = RMFile_Open(write(kOneArea).c_str());
    RmFile* b = RMFile_Open(write(std::string("DURATION=0:0:0:10:0\n") +
                                  "<MAP START=0:0:0:0:5 END=0:0:0:0:9 COORDS=1,2,3,4></MAP>").c_str());
    ASSERT_TRUE(a && b);
    RmPacketHeader header{};
    std::uint32_t sizeA = 0, sizeB = 0;
    const std::uint8_t* packetA = RMFile_ReadPacket(a, &header, &sizeA);
    ASSERT_NE(packetA, nullptr);
    const std::vector<std::uint8_t> before(packetA, packetA + sizeA);
    ASSERT_NE(RMFile_ReadPacket(b, &header, &sizeB), nullptr);
    EXPECT_EQ(sizeB, 20u);
    // Reading from handle b and then closing it leaves the bytes of a's packet unchanged.
    EXPECT_EQ(std::vector<std::uint8_t>(packetA, packetA + sizeA), before);
    RMFile_Close(b);
    EXPECT_EQ(std::vector<std::uint8_t>(packetA, packetA + sizeA), before);
    RMFile_Close(a);
}

// The counter starts at 0 when the library loads and no open resets it; the two-pass open counts
// the first pass too. A fresh process loads the library afresh.
TEST_F(Rmscan, PacketsAreNumberedAcrossOpensInAFreshProcess)
{
    const std::string body = std::strchr(kOneArea, '<');
    const std::string twoBlocks = write("DURATION=0:0:0:10:0\n" + body + body);
    const std::string instant = write("DURATION=0:0:0:0:0\n" + body + body);
    // The probe sits next to the test executable. It opens each map given on its command line in
    // turn and prints one line of sequence numbers per map.
    const QString probe = QCoreApplication::applicationDirPath() + "/rmscan_sequence_probe";
    struct Case {
        std::vector<std::string> maps;
        QByteArray numbers;
    } cases[] = {
        {{twoBlocks, twoBlocks}, "2 3\n6 7\n"},
        {{instant, twoBlocks}, "0 1\n4 5\n"},
    };
    for (const auto& c : cases) {
        QStringList args;
        for (const auto& m : c.maps) args << QString::fromStdString(m);
        QProcess process;
        process.start(probe, args);
        // A probe that has not finished within 10 seconds fails the test.
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(process.readAllStandardOutput(), c.numbers);
    }
}
