/*
 * Runs image-map text through MapReader the way the plug-in does, then checks what came out.
 * readMapText copies the text into a temporary file and catches the reader's messages in a memory
 * stream. It reads the DURATION line, and only if that yields a duration does it read blocks into
 * packets until a result other than Packet arrives. checkMapReading then decodes each packet
 * against its index and reported start, and allows only whole copies of the two known messages, in
 * the order the reading's outcome requires.
 */
#include "tests/export/imagemap/fuzz/MapHarness.h"

#include "export/imagemap/MapMessages.h"
#include "export/imagemap/MapReader.h"
#include "tests/export/imagemap/PacketCheck.h"

#include <cstdio>
#include <cstdlib>

using namespace zm::imagemap;

namespace zmtest {

namespace {

// A stream in memory that collects what the reader prints.
class MessageSink {
public:
    MessageSink() : m_file(open_memstream(&m_buffer, &m_size)) {}
    ~MessageSink()
    {
        // Closing first flushes the stream into m_buffer; the buffer is freed only once the stream
        // no longer writes to it.
        std::fclose(m_file);
        std::free(m_buffer);
    }
    std::FILE* file() const { return m_file; }
    std::string text()
    {
        // Without the flush, m_buffer and m_size may not yet hold the most recent writes.
        std::fflush(m_file);
        return std::string(m_buffer, m_size);
    }

private:
    // These two are declared before m_file so their default initializers run before open_memstream
    // stores into them; in the other order they would overwrite the pointer and size it returned.
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file;
};

}  // namespace

MapReading readMapText(const std::string& text)
{
    MapReading reading;
    // If no temporary file can be made, the returned reading is left empty.
    std::FILE* file = std::tmpfile();
    if (!file) return reading;
    std::fwrite(text.data(), 1, text.size(), file);
    // The reader must start at byte 0, not at the end where the write left the file position.
    std::rewind(file);
    MessageSink messages;
    {
        MapReader reader(file, messages.file());
        reading.duration = reader.readDuration();
        if (reading.duration) {
            PacketWriter packet(31120);
            for (;;) {
                std::uint32_t start = 0;
                const auto result = reader.readBlock(packet, std::uint16_t(reading.packets.size()), start);
                if (result != BlockResult::Packet) {
                    // Any result other than Packet ends the loop, but only Error marks the reading
                    // as failed.
                    reading.error = result == BlockResult::Error;
                    break;
                }
                reading.packets.emplace_back(packet.data(), packet.data() + packet.size());
                reading.starts.push_back(start);
            }
        }
    }
    std::fclose(file);
    reading.messages = messages.text();
    return reading;
}

std::string checkMapReading(const MapReading& reading)
{
    for (std::size_t i = 0; i < reading.packets.size(); ++i) {
        DecodedPacket decoded;
        const auto& p = reading.packets[i];
        const std::string problem = decodePacket(p.data(), p.size(), decoded);
        if (!problem.empty()) return "packet " + std::to_string(i) + ": " + problem;
        if (decoded.sequence != i) return "packet " + std::to_string(i) + " numbered " + std::to_string(decoded.sequence);
        if (decoded.start != reading.starts[i]) return "packet start differs from the reported start";
        if (decoded.start > MapReader::kMaxTime || decoded.end > MapReader::kMaxTime) return "time past 32-bit signed";
    }
    // Only the two messages, whole; a failed DURATION line ends with its message, a bad block with the map's.
    std::string rest = reading.messages;
    while (!rest.empty()) {
        // rfind from position 0 is a prefix test; sizeof minus 1 drops the array's terminating
        // null.
        if (rest.rfind(kMapError, 0) == 0) rest.erase(0, sizeof kMapError - 1);
        else if (rest.rfind(kDurationError, 0) == 0) rest.erase(0, sizeof kDurationError - 1);
        else return "unknown message: " + rest;
    }
    const std::string& m = reading.messages;
    auto endsWith = [&m](const std::string& tail) { return m.size() >= tail.size() && m.compare(m.size() - tail.size(), tail.size(), tail) == 0; };
    // With no duration, the reader stopped at the DURATION line, so its message must come last.
    if (!reading.duration && !endsWith(kDurationError)) return "a bad DURATION line without its message";
    if (reading.duration && m.find(kDurationError) != std::string::npos) return "DURATION message for a good line";
    if (reading.error && !endsWith(kMapError)) return "a bad block without its message";
    return {};
}

}  // namespace zmtest
