/*
 * Finds the image-map track in the Segment's Tracks, then walks every Cluster and turns each block
 * on that track into a MapCue. Each block's signed relative time is added to its cluster's
 * Timecode, and ticks become milliseconds through the Segment's TimecodeScale. A metadata track
 * with the map codec ID is preferred; the older base64 subtitle track is the fallback. The file is
 * read through EbmlFile on a read-only descriptor that OpenFile closes when read() returns.
 * format() turns the result into text.
 */
#include "tools/rmmerge/MapCueReader.h"

#include "platform/media/GstRef.h"
#include "tools/rmmerge/EbmlFile.h"
#include "tools/rmmerge/MapMuxer.h"
#include "tools/rmmerge/MapTrackEntry.h"

#include <glib.h>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace zm::rmmerge {

namespace {

// The two lacing bits of a block's flags byte; any lacing means several packets in one block,
// which is refused.
constexpr std::uint8_t kLacing = 0x06;

struct MapTrack {
    std::uint64_t number = 0;
    bool base64 = false;  // the older kind: a UTF-8 subtitle track
    // Starts true, as Matroska treats a missing FlagDefault as 1.
    bool isDefault = true;
};

std::string stringValue(const EbmlFile& file, const EbmlElement& e)
{
    const std::vector<std::uint8_t> bytes = file.payload(e);
    std::string s(bytes.begin(), bytes.end());
    // Cuts at the first NUL, since Matroska strings may be padded with zeros; with no NUL the
    // whole payload is kept.
    return s.substr(0, s.find('\0'));
}

// The map's own track, else the first UTF-8 subtitle track named as the map.
bool findMapTrack(const EbmlFile& file, const EbmlElement& segment, MapTrack& found)
{
    // A subtitle match is kept while the search goes on, so a metadata-track match anywhere later
    // still wins. Only the first subtitle match is kept.
    bool older = false;
    for (const EbmlElement& tracks : file.children(segment, ebml::kTracks))
        for (const EbmlElement& entry : file.children(tracks, ebml::kTrackEntry)) {
            MapTrack track;
            std::uint64_t type = 0;
            std::string codec, name;
            for (const EbmlElement& child : file.children(entry)) {
                if (child.id == ebml::kTrackNumber) track.number = file.unsignedValue(child);
                if (child.id == ebml::kTrackType) type = file.unsignedValue(child);
                if (child.id == ebml::kFlagDefault) track.isDefault = file.unsignedValue(child) != 0;
                if (child.id == ebml::kCodecId) codec = stringValue(file, child);
                if (child.id == ebml::kName) name = stringValue(file, child);
            }
            if (type == ebml::kMetadataTrack && codec == kMapCodecId) {
                found = track;
                return true;
            }
            if (!older && type == ebml::kSubtitleTrack && codec == "S_TEXT/UTF8" && name == kMapTrackName) {
                track.base64 = true;
                found = track;
                older = true;
            }
        }
    // True when only the older kind was found.
    return older;
}

std::uint64_t timecodeScale(const EbmlFile& file, const EbmlElement& segment)
{
    for (const EbmlElement& info : file.children(segment, ebml::kInfo))
        for (const EbmlElement& scale : file.children(info, ebml::kTimecodeScale))
            if (const std::uint64_t ns = file.unsignedValue(scale)) return ns;
    // Matroska's default: 1,000,000 ns, so one tick is one millisecond.
    return 1000000;
}

// The block's frame when it belongs to `track`: false for other tracks; `error` set when it
// cannot be read.
bool blockOf(const EbmlFile& file, const EbmlElement& block, const MapTrack& track, std::int64_t& relative,
             std::vector<std::uint8_t>& frame, std::string& error)
{
    std::vector<std::uint8_t> head;
    std::size_t width = 0;
    // Eight bytes hold the widest track number.
    if (!file.read(block.data, std::size_t(std::min<std::uint64_t>(8, block.end - block.data)), head)) return false;
    const std::uint64_t number = readEbmlNumber(head.data(), head.size(), width);
    // Blocks of other tracks, or with no readable number, are skipped without setting `error`.
    if (width == 0 || number != track.number) return false;
    frame = file.payload(block);
    // The track number is followed by a 2-byte relative time and a flags byte.
    if (frame.size() < width + 3) {
        error = "a map block is cut short";
        return false;
    }
    // A big-endian signed 16-bit value: bytes 0xFF 0xF6 give -10 ticks.
    relative = std::int16_t(std::uint16_t(frame[width] << 8 | frame[width + 1]));
    if (frame[width + 2] & kLacing) {
        error = "a map block holds several packets";
        return false;
    }
    // Removes the track number, time and flags, leaving only the packet.
    frame.erase(frame.begin(), frame.begin() + std::ptrdiff_t(width + 3));
    return true;
}

void addCue(MapCues& out, const MapTrack& track, std::vector<std::uint8_t>&& frame, std::int64_t time,
            std::uint64_t duration, std::uint64_t scale)
{
    MapCue cue;
    // A time before zero becomes 0. At a scale of 100,000, a time of 40 ticks gives 4 ms; division
    // truncates.
    cue.timeMs = time > 0 ? std::uint64_t(time) * scale / 1000000 : 0;
    cue.durationMs = duration * scale / 1000000;
    if (track.base64) {
        const std::string text(frame.begin(), frame.end());
        gsize size = 0;
        // The older kind stores each packet as base64 text, decoded here into `size` bytes.
        const GstRef<guchar> bytes = adoptRef(g_base64_decode(text.c_str(), &size));
        cue.bytes.assign(bytes.get(), bytes.get() + size);
    } else {
        cue.bytes = std::move(frame);
    }
    out.cues.push_back(std::move(cue));
}

class OpenFile {
public:
    // On failure fd_ is -1, which read() checks.
    explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is disabled so the descriptor is closed exactly once.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool MapCueReader::read(const std::string& path, MapCues& out, std::string& error)
{
    // Cleared first so a failure, or a file without a map, leaves no earlier result in `out`.
    out = {};
    const OpenFile open(path);
    if (open.fd() < 0) {
        error = "cannot open the file";
        return false;
    }
    const EbmlFile file(open.fd());
    EbmlElement segment;
    if (!file.segment(segment)) {
        error = "not a Matroska file";
        return false;
    }
    MapTrack track;
    // A Matroska file without a map track is a success with `found` left false.
    if (!findMapTrack(file, segment, track)) return true;
    out.found = true;
    out.selectedByDefault = track.isDefault;
    const std::uint64_t scale = timecodeScale(file, segment);
    for (const EbmlElement& cluster : file.children(segment, ebml::kCluster)) {
        std::int64_t clusterTime = 0;
        for (const EbmlElement& child : file.children(cluster)) {
            std::int64_t relative = 0;
            std::vector<std::uint8_t> frame;
            // A block before the cluster's Timecode uses a cluster time of 0.
            if (child.id == ebml::kTimecode) clusterTime = std::int64_t(file.unsignedValue(child));
            // A SimpleBlock has no duration, so its cue's duration is 0.
            if (child.id == ebml::kSimpleBlock && blockOf(file, child, track, relative, frame, error))
                addCue(out, track, std::move(frame), clusterTime + relative, 0, scale);
            // In a BlockGroup only the first Block and the first BlockDuration are used.
            if (child.id != ebml::kBlockGroup) continue;
            const auto blocks = file.children(child, ebml::kBlock);
            const auto durations = file.children(child, ebml::kBlockDuration);
            if (!blocks.empty() && blockOf(file, blocks.front(), track, relative, frame, error))
                addCue(out, track, std::move(frame), clusterTime + relative,
                       durations.empty() ? 0 : file.unsignedValue(durations.front()), scale);
        }
        // Errors are checked once per cluster, so the rest of that cluster is still walked, and
        // cues added so far stay in `out`.
        if (!error.empty()) return false;
    }
    return true;
}

std::string MapCueReader::format(const MapCues& cues)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text = std::string("default ") + (cues.selectedByDefault ? "1" : "0") + "\n";
    for (const MapCue& cue : cues.cues) {
        text += std::to_string(cue.timeMs) + ' ' + std::to_string(cue.durationMs) + ' ';
        // Two lowercase hex digits per byte: 0x0A becomes "0a". A cue at 40 ms with no duration
        // and bytes 0A FF prints as "40 0 0aff".
        for (const std::uint8_t byte : cue.bytes) text += {kHex[byte >> 4], kHex[byte & 15]};
        text += '\n';
    }
    return text;
}

}  // namespace zm::rmmerge
