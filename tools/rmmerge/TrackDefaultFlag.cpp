/*
 * Finds, in the first bytes of a Matroska file, the TrackEntry of the subtitle track whose name
 * still ends in three blanks, and rewrites the name's last three bytes as a FlagDefault element of
 * value 0, so no byte moves. readElement walks EBML children within a bound, patchEntry rewrites
 * one entry in the buffer, and clearDefaultFlagInPlace descends Segment, Tracks and TrackEntry.
 * clearDefaultFlag reads the head of an open file, patches it and writes back only the span that
 * changed.
 */
#include "tools/rmmerge/TrackDefaultFlag.h"

#include "tools/rmmerge/EbmlFile.h"

#include <unistd.h>

namespace zm::rmmerge {

namespace {

using ebml::kName;
using ebml::kSegment;
using ebml::kTrackEntry;
using ebml::kTrackType;
using ebml::kTracks;
using Element = EbmlElement;
// The FlagDefault element ID; together with 0x81 (a one-byte size field holding 1) and the value
// 0x00, it fills exactly three bytes.
constexpr std::uint8_t kFlagDefault = 0x88;
constexpr std::size_t kHeadBytes = 1 << 20;  // the track list sits near the start

// The element at `at` of the bytes, its end clamped to `limit`.
bool readElement(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t limit, Element& e)
{
    // Fails when no header parses at `at` or the data would start past `limit`. An unknown size,
    // or one that overruns `limit`, is cut to `limit`, so a Tracks element truncated by the head
    // buffer is still searched.
    if (at >= limit || !parseEbmlHeader(b.data() + at, limit - at, at, e) || e.data > limit) return false;
    if (e.unknownSize || e.end > limit) e.end = limit;
    return true;
}

void writeSize(std::vector<std::uint8_t>& b, const Element& e, std::uint64_t size)
{
    // Writes `size` big-endian over the existing field's width, then sets that width's marker bit:
    // width 1 with size 5 gives 0x85, and width 2 with size 10 gives 0x40 0x0A.
    for (std::size_t i = e.sizeWidth; i-- > 0; size >>= 8) b[e.sizeAt + i] = std::uint8_t(size);
    b[e.sizeAt] |= std::uint8_t(0x80 >> (e.sizeWidth - 1));
}

long long patchEntry(std::vector<std::uint8_t>& b, const Element& entry, const std::string& paddedName)
{
    std::uint64_t type = 0;
    Element name{};
    bool named = false;
    // TrackType bytes accumulate as a big-endian number, and the last Name child seen wins.
    for (std::size_t at = entry.data; at < entry.end;) {
        Element child;
        if (!readElement(b, at, entry.end, child)) break;
        if (child.id == kTrackType)
            for (std::size_t i = child.data; i < child.end; ++i) type = type << 8 | b[i];
        if (child.id == kName) name = child, named = true;
        at = child.end;
    }
    if (type != ebml::kSubtitleTrack || !named) return -1;
    std::string text(reinterpret_cast<const char*>(b.data() + name.data), name.end - name.data);
    const bool terminated = !text.empty() && text.back() == '\0';
    if (terminated) text.pop_back();
    if (text != paddedName || text.size() < 3 || text.compare(text.size() - 3, 3, "   ") != 0) return -1;
    // Shrinks the name by three bytes: unterminated "Map   " (6 bytes) becomes "Map" followed by
    // 88 81 00. Terminated "Map   \0" (7 bytes) gets payload 4, and its last byte, once the first
    // blank, becomes the NUL.
    const std::size_t payload = name.end - name.data - 3;
    writeSize(b, name, payload);
    if (terminated) b[name.data + payload - 1] = '\0';
    const std::size_t flag = name.data + payload;
    b[flag] = kFlagDefault;
    b[flag + 1] = 0x81;  // one byte of payload
    b[flag + 2] = 0x00;
    // The size field is the first byte that can change, and clearDefaultFlag writes from there.
    return (long long)name.sizeAt;
}

}  // namespace

long long clearDefaultFlagInPlace(std::vector<std::uint8_t>& b, const std::string& paddedName)
{
    Element top;
    for (std::size_t at = 0; readElement(b, at, b.size(), top); at = top.end) {
        if (top.id != kSegment) continue;
        Element child;
        for (std::size_t in = top.data; readElement(b, in, top.end, child); in = child.end) {
            if (child.id != kTracks) continue;
            Element entry;
            for (std::size_t t = child.data; readElement(b, t, child.end, entry); t = entry.end) {
                if (entry.id != kTrackEntry) continue;
                const long long patched = patchEntry(b, entry, paddedName);
                if (patched >= 0) return patched;
            }
        }
        // Only the first Segment is searched.
        break;
    }
    return -1;
}

bool clearDefaultFlag(int fd, const std::string& paddedName, std::string& error)
{
    std::vector<std::uint8_t> head(kHeadBytes);
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    // A failed or empty read leaves an empty head, which ends as the missing-track error.
    head.resize(got > 0 ? std::size_t(got) : 0);
    const std::vector<std::uint8_t> before = head;
    const long long at = clearDefaultFlagInPlace(head, paddedName);
    if (at < 0) {
        error = "the image-map track is missing from the merged file";
        return false;
    }
    // Walks back from the end over bytes equal to the copy, so the write covers only the size
    // field through the last patched byte.
    std::size_t end = head.size();
    while (end > std::size_t(at) && head[end - 1] == before[end - 1]) --end;
    const std::size_t length = end - std::size_t(at);
    if (::pwrite(fd, head.data() + at, length, off_t(at)) != ssize_t(length)) {
        error = "cannot write the merged file";
        return false;
    }
    return true;
}

}  // namespace zm::rmmerge
