/*
 * Mends, in place and without changing any element's length, a Matroska file written by
 * GStreamer's muxer. `run` performs four passes in order: tag strings are turned back from
 * GStreamer's serialised form, blocks of audio, subtitle and metadata tracks get the key flag, a
 * Cues element with too few points is voided together with its seek entry, and last the map's
 * track entry is rewritten. The first three passes share one EbmlFile on the descriptor and the
 * segment found at the start, while the last works on the descriptor directly. The first failure
 * stops the chain, and its reason is left in `error`.
 */
#include "tools/rmmerge/MatroskaFinish.h"

#include "platform/media/GstRef.h"
#include "tools/rmmerge/MapTrackEntry.h"

#include <gst/gst.h>

#include <algorithm>
#include <set>

namespace zm::rmmerge {

namespace {

constexpr std::uint8_t kKeyFlag = 0x80;
// A track number of up to 8 bytes, a 2-byte relative time and the flags byte: the most a
// SimpleBlock header needs.
constexpr std::size_t kBlockHead = 8 + 2 + 1;  // track number, time, flags
// Compared byte for byte with each SeekID payload.
const std::vector<std::uint8_t> kCuesId{0x1C, 0x53, 0xBB, 0x6B};

// The tracks whose every block is a frame of its own: sound and the map.
std::set<std::uint64_t> independentTracks(const EbmlFile& file, const EbmlElement& segment)
{
    std::set<std::uint64_t> numbers;
    for (const EbmlElement& tracks : file.children(segment, ebml::kTracks))
        for (const EbmlElement& entry : file.children(tracks, ebml::kTrackEntry)) {
            const auto types = file.children(entry, ebml::kTrackType);
            const auto number = file.children(entry, ebml::kTrackNumber);
            // An entry lacking its type or number is skipped; when there are several, the first is
            // used.
            if (types.empty() || number.empty()) continue;
            const std::uint64_t type = file.unsignedValue(types.front());
            // Subtitle tracks count because the map track is still a subtitle track here; its
            // entry is rewritten only by the last pass.
            if (type == ebml::kAudioTrack || type == ebml::kSubtitleTrack || type == ebml::kMetadataTrack) numbers.insert(file.unsignedValue(number.front()));
        }
    return numbers;
}

bool restoreStrings(EbmlFile& file, const EbmlElement& simpleTag, const std::string& paddedMapName, const std::string& mapName)
{
    // Nested SimpleTags are mended first, depth first.
    for (const EbmlElement& nested : file.children(simpleTag, ebml::kSimpleTag))
        if (!restoreStrings(file, nested, paddedMapName, mapName)) return false;
    for (const EbmlElement& string : file.children(simpleTag, ebml::kTagString)) {
        std::vector<std::uint8_t> bytes = file.payload(string);
        // The text ends at the first zero byte, so earlier padding is not taken as part of it.
        const auto text = std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), std::uint8_t(0)));
        std::string value = MatroskaFinish::tagValue(text);
        // The unescaped title of the map track still has the spare blanks; it becomes the plain
        // name.
        if (value == paddedMapName) value = mapName;
        // A value longer than the stored bytes is skipped, since the element must keep its length.
        // A 6-byte value stored in 9 bytes is written as those 6 bytes and 3 zeros.
        if (value == text || value.size() > bytes.size()) continue;
        std::fill(std::copy(value.begin(), value.end(), bytes.begin()), bytes.end(), std::uint8_t(0));
        if (!file.write(string.data, bytes)) return false;
    }
    return true;
}

}  // namespace

std::string MatroskaFinish::tagValue(const std::string& stored)
{
    // Only a text wrapped in double quotes can be a serialised string; anything else, a lone quote
    // included, stands for itself.
    if (stored.size() < 2 || stored.front() != '"' || stored.back() != '"') return stored;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    std::string result = stored;
    if (gst_value_deserialize(&value, stored.c_str()) && g_value_get_string(&value)) {
        // Only a text that is exactly what the muxer would have made of its value is taken back.
        const GstRef<gchar> again = adoptRef(gst_value_serialize(&value));
        // Round trip: a quoted text that would serialise differently is kept exactly as stored.
        if (again && stored == again.get()) result = g_value_get_string(&value);
    }
    g_value_unset(&value);
    return result;
}

bool MatroskaFinish::restoreTagTexts(EbmlFile& file, const EbmlElement& segment, const std::string& paddedMapName,
                                     const std::string& mapName, std::string& error)
{
    for (const EbmlElement& tags : file.children(segment, ebml::kTags))
        for (const EbmlElement& tag : file.children(tags, ebml::kTag))
            for (const EbmlElement& simpleTag : file.children(tag, ebml::kSimpleTag))
                if (!restoreStrings(file, simpleTag, paddedMapName, mapName)) {
                    error = "cannot write the tags of the merged file";
                    return false;
                }
    return true;
}

bool MatroskaFinish::markKeyBlocks(EbmlFile& file, const EbmlElement& segment, std::string& error)
{
    const std::set<std::uint64_t> tracks = independentTracks(file, segment);
    for (const EbmlElement& cluster : file.children(segment, ebml::kCluster)) {
        // The blocks of a cluster of unknown size cannot be bounded, so the pass stops instead of
        // guessing.
        if (cluster.unknownSize) {
            error = "the merged file has a cluster of unknown size";
            return false;
        }
        for (const EbmlElement& block : file.children(cluster, ebml::kSimpleBlock)) {
            std::vector<std::uint8_t> head;
            // At most the block header is read, and fewer bytes for a shorter block. A block that
            // cannot be read is left as it is.
            if (!file.read(block.data, std::size_t(std::min<std::uint64_t>(kBlockHead, block.end - block.data)), head)) continue;
            std::size_t width = 0;
            // The track number is an EBML variable-length number; `width` is its byte count, and 0
            // means it did not parse.
            const std::uint64_t track = readEbmlNumber(head.data(), head.size(), width);
            // Skips blocks too short to reach the flags byte after the number and the 2-byte time,
            // blocks of other tracks, and blocks already flagged. With a one-byte track number,
            // the flags sit at offset 3.
            if (width == 0 || width + 2 >= head.size() || !tracks.count(track) || (head[width + 2] & kKeyFlag)) continue;
            // Only the flags byte is rewritten, so the block keeps its length.
            if (!file.write(block.data + width + 2, {std::uint8_t(head[width + 2] | kKeyFlag)})) {
                error = "cannot write the blocks of the merged file";
                return false;
            }
        }
    }
    return true;
}

bool MatroskaFinish::dropSparseIndex(EbmlFile& file, const EbmlElement& segment, std::string& error)
{
    bool dropped = false;
    for (const EbmlElement& cues : file.children(segment, ebml::kCues)) {
        // An index of kFewestIndexPoints or more points is kept.
        if (file.children(cues, ebml::kCuePoint).size() >= kFewestIndexPoints) continue;
        if (!file.makeVoid(cues)) {
            error = "cannot write the index of the merged file";
            return false;
        }
        dropped = true;
    }
    // The seek head changes only when an index was voided, so a kept index keeps its seek entry.
    if (!dropped) return true;
    for (const EbmlElement& head : file.children(segment, ebml::kSeekHead))
        for (const EbmlElement& seek : file.children(head, ebml::kSeek)) {
            const auto ids = file.children(seek, ebml::kSeekId);
            if (ids.empty() || file.payload(ids.front()) != kCuesId) continue;
            if (!file.makeVoid(seek)) {
                error = "cannot write the seek head of the merged file";
                return false;
            }
        }
    return true;
}

bool MatroskaFinish::run(int fd, const std::string& paddedMapName, const std::string& mapName, std::string& error)
{
    EbmlFile file(fd);
    EbmlElement segment;
    if (!file.segment(segment)) {
        error = "the merged file has no segment";
        return false;
    }
    // Passes that succeeded before a failure keep their changes in the file.
    return restoreTagTexts(file, segment, paddedMapName, mapName, error) && markKeyBlocks(file, segment, error)
           && dropSparseIndex(file, segment, error) && writeMapTrackEntry(fd, paddedMapName, error);
}

}  // namespace zm::rmmerge
