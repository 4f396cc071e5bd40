/*
 * Rewrites, within a Matroska file's first bytes, the entry of the subtitle track carrying a
 * padded name into a metadata track entry of the very same byte length. writeMapTrackEntryInPlace
 * walks Segment, Tracks and TrackEntry elements; patchEntry checks each entry's type and name;
 * mapEntry builds the replacement payload and pads it with a Void element. writeMapTrackEntry
 * reads up to 1 MiB, patches that copy and writes back only the span from the entry's payload to
 * its last changed byte.
 */
#include "tools/rmmerge/MapTrackEntry.h"

#include "tools/rmmerge/EbmlFile.h"

#include <unistd.h>

namespace zm::rmmerge {

namespace {

using Element = EbmlElement;
using Bytes = std::vector<std::uint8_t>;
// A Tracks element lying past this many bytes is reported as missing.
constexpr std::size_t kHeadBytes = 1 << 20;  // the track list sits near the start

// The element at `at` of the bytes, its end clamped to `limit`.
bool readElement(const Bytes& b, std::size_t at, std::size_t limit, Element& e)
{
    // Fails when `at` reaches the limit, the header does not parse, or the payload would start
    // past the limit.
    if (at >= limit || !parseEbmlHeader(b.data() + at, limit - at, at, e) || e.data > limit) return false;
    // An unknown-size element, or one overrunning the limit, is cut at the limit, so loops over
    // children never leave their parent.
    if (e.unknownSize || e.end > limit) e.end = limit;
    return true;
}

// An element with a payload of fewer than 127 bytes (the only sizes written here).
void put(Bytes& out, std::uint32_t id, const Bytes& payload)
{
    // Leading zero bytes of the ID are dropped, and at least one byte is written: 0x4D80 gives two
    // bytes.
    for (int shift = 24; shift >= 0; shift -= 8)
        if (id >> shift || shift == 0) out.push_back(std::uint8_t(id >> shift));
    // A one-byte size is the marker 0x80 plus the length, so a 9-byte payload gets 0x89.
    out.push_back(std::uint8_t(0x80 | payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

Bytes text(const std::string& s, std::size_t zeros = 0)
{
    Bytes b(s.begin(), s.end());
    b.resize(b.size() + zeros, 0);
    return b;
}

// A Void element of exactly `length` bytes (at least 2).
void putVoid(Bytes& out, std::size_t length)
{
    out.push_back(std::uint8_t(ebml::kVoid));
    // Up to 128 bytes, the Void's header is an ID and a one-byte size; beyond that the size takes
    // two bytes with marker 0x40. For example, length 10 writes the ID, 0x88 and 8 zeros, and
    // length 200 writes the ID, 0x40, 0xC5 and 197 zeros.
    if (length - 2 < 127) {
        out.push_back(std::uint8_t(0x80 | (length - 2)));
        out.resize(out.size() + length - 2, 0);
    } else {
        out.push_back(std::uint8_t(0x40 | ((length - 3) >> 8)));
        out.push_back(std::uint8_t(length - 3));
        out.resize(out.size() + length - 3, 0);
    }
}

// The new payload of `entry`, as long as the old one; empty when it does not fit.
Bytes mapEntry(const Bytes& b, const Element& entry, const std::string& name)
{
    Bytes kept;
    // Every child that is not rewritten, apart from any Void, is kept byte for byte, so the track
    // number and similar children survive.
    for (std::size_t at = entry.data; at < entry.end;) {
        Element child;
        if (!readElement(b, at, entry.end, child)) return {};
        const std::uint32_t id = child.id;
        if (id != ebml::kTrackType && id != ebml::kName && id != ebml::kCodecId && id != ebml::kFlagDefault && id != ebml::kVoid)
            kept.insert(kept.end(), b.begin() + std::ptrdiff_t(child.start), b.begin() + std::ptrdiff_t(child.end));
        at = child.end;
    }
    const std::size_t room = entry.end - entry.data;
    // The name is tried bare, then with one zero byte. The zero closes a one-byte gap, which a
    // Void of at least 2 bytes cannot fill: a first try 1 byte short of `room` fits exactly on the
    // second.
    for (std::size_t zeros = 0; zeros < 2; ++zeros) {
        Bytes out = kept;
        put(out, ebml::kTrackType, {std::uint8_t(ebml::kMetadataTrack)});
        put(out, ebml::kFlagDefault, {0});
        put(out, ebml::kName, text(name, zeros));  // a string may be zero-padded
        put(out, ebml::kCodecId, text(kMapCodecId));
        if (out.size() == room) return out;
        // A gap of 2 or more bytes becomes one Void, so the payload keeps the old entry's length.
        if (out.size() + 2 <= room) {
            putVoid(out, room - out.size());
            return out;
        }
    }
    // Empty when even the shortest payload outgrows the old entry, as when the name's spare blanks
    // were too few.
    return {};
}

long long patchEntry(Bytes& b, const Element& entry, const std::string& paddedName)
{
    std::uint64_t type = 0;
    std::string name;
    for (std::size_t at = entry.data; at < entry.end;) {
        Element child;
        // Stops at the first unreadable child; the type and name read so far still decide the
        // match.
        if (!readElement(b, at, entry.end, child)) break;
        if (child.id == ebml::kTrackType)
            for (std::size_t i = child.data; i < child.end; ++i) type = type << 8 | b[i];
        if (child.id == ebml::kName) name.assign(b.begin() + std::ptrdiff_t(child.data), b.begin() + std::ptrdiff_t(child.end));
        at = child.end;
    }
    while (!name.empty() && name.back() == '\0') name.pop_back();
    if (type != ebml::kSubtitleTrack || name != paddedName) return -1;
    std::string plain = paddedName;
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    const Bytes payload = mapEntry(b, entry, plain);
    if (payload.empty()) return -1;
    // The payload matches the old one's length, so the entry's header and every later byte keep
    // their offsets.
    std::copy(payload.begin(), payload.end(), b.begin() + std::ptrdiff_t(entry.data));
    return (long long)entry.data;
}

}  // namespace

long long writeMapTrackEntryInPlace(Bytes& b, const std::string& paddedName)
{
    Element top;
    // The break means only the first Segment is searched, and the first matching entry in it wins.
    for (std::size_t at = 0; readElement(b, at, b.size(), top); at = top.end) {
        if (top.id != ebml::kSegment) continue;
        Element child;
        for (std::size_t in = top.data; readElement(b, in, top.end, child); in = child.end) {
            if (child.id != ebml::kTracks) continue;
            Element entry;
            for (std::size_t t = child.data; readElement(b, t, child.end, entry); t = entry.end) {
                if (entry.id != ebml::kTrackEntry) continue;
                const long long patched = patchEntry(b, entry, paddedName);
                if (patched >= 0) return patched;
            }
        }
        break;
    }
    return -1;
}

bool writeMapTrackEntry(int fd, const std::string& paddedName, std::string& error)
{
    Bytes head(kHeadBytes);
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    // A failed or empty read leaves head empty, and the search then finds nothing.
    head.resize(got > 0 ? std::size_t(got) : 0);
    const Bytes before = head;
    const long long at = writeMapTrackEntryInPlace(head, paddedName);
    if (at < 0) {
        error = "the image-map track is missing from the merged file";
        return false;
    }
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
