#include "tools/rmmerge/TrackDefaultFlag.h"

#include <unistd.h>

namespace zm::rmmerge {

namespace {

constexpr std::uint32_t kSegment = 0x18538067, kTracks = 0x1654AE6B, kTrackEntry = 0xAE, kTrackType = 0x83,
                        kName = 0x536E;
constexpr std::uint8_t kFlagDefault = 0x88;
constexpr std::uint64_t kSubtitleType = 0x11;
constexpr std::size_t kHeadBytes = 1 << 20;  // the track list sits near the start

struct Element {
    std::uint32_t id = 0;
    std::size_t start = 0;        // of the ID
    std::size_t sizeAt = 0;       // of the size field
    std::size_t sizeWidth = 0;
    std::size_t data = 0;         // of the payload
    std::size_t end = 0;          // past the payload (clamped to the buffer)
};

// EBML variable-length numbers: the count of leading zero bits of the first byte gives the width.
bool readElement(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t limit, Element& e)
{
    if (at >= limit) return false;
    int idWidth = 1;
    while (idWidth <= 4 && !(b[at] & (0x80 >> (idWidth - 1)))) ++idWidth;
    if (idWidth > 4 || at + idWidth > limit) return false;
    e.start = at;
    e.id = 0;
    for (int i = 0; i < idWidth; ++i) e.id = e.id << 8 | b[at + i];
    e.sizeAt = at + idWidth;
    const std::uint8_t first = b[e.sizeAt];
    int width = 1;
    while (width <= 8 && !(first & (0x80 >> (width - 1)))) ++width;
    if (width > 8 || e.sizeAt + width > limit) return false;
    std::uint64_t size = first & (0xFF >> width);
    bool unknown = size == (0xFFu >> width);
    for (int i = 1; i < width; ++i) {
        size = size << 8 | b[e.sizeAt + i];
        unknown = unknown && b[e.sizeAt + i] == 0xFF;
    }
    e.sizeWidth = std::size_t(width);
    e.data = e.sizeAt + e.sizeWidth;
    e.end = unknown || size > limit - e.data ? limit : e.data + std::size_t(size);
    return true;
}

void writeSize(std::vector<std::uint8_t>& b, const Element& e, std::uint64_t size)
{
    for (std::size_t i = e.sizeWidth; i-- > 0; size >>= 8) b[e.sizeAt + i] = std::uint8_t(size);
    b[e.sizeAt] |= std::uint8_t(0x80 >> (e.sizeWidth - 1));
}

long long patchEntry(std::vector<std::uint8_t>& b, const Element& entry, const std::string& paddedName)
{
    std::uint64_t type = 0;
    Element name{};
    bool named = false;
    for (std::size_t at = entry.data; at < entry.end;) {
        Element child;
        if (!readElement(b, at, entry.end, child)) break;
        if (child.id == kTrackType)
            for (std::size_t i = child.data; i < child.end; ++i) type = type << 8 | b[i];
        if (child.id == kName) name = child, named = true;
        at = child.end;
    }
    if (type != kSubtitleType || !named) return -1;
    std::string text(reinterpret_cast<const char*>(b.data() + name.data), name.end - name.data);
    const bool terminated = !text.empty() && text.back() == '\0';
    if (terminated) text.pop_back();
    if (text != paddedName || text.size() < 3 || text.compare(text.size() - 3, 3, "   ") != 0) return -1;
    const std::size_t payload = name.end - name.data - 3;
    writeSize(b, name, payload);
    if (terminated) b[name.data + payload - 1] = '\0';
    const std::size_t flag = name.data + payload;
    b[flag] = kFlagDefault;
    b[flag + 1] = 0x81;  // one byte of payload
    b[flag + 2] = 0x00;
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
        break;
    }
    return -1;
}

bool clearDefaultFlag(int fd, const std::string& paddedName, std::string& error)
{
    std::vector<std::uint8_t> head(kHeadBytes);
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    head.resize(got > 0 ? std::size_t(got) : 0);
    const std::vector<std::uint8_t> before = head;
    const long long at = clearDefaultFlagInPlace(head, paddedName);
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
