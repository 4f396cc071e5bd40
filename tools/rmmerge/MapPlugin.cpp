/*
 * Loads the image-map plug-in from a folder by bare file name, binds its exports by symbol, and
 * reads a map through them into a MapStream. `read` calls the bound pointers directly, so it needs
 * a successful `load` first. Every failure leaves its reason in m_error for `error()`.
 */
#include "tools/rmmerge/MapPlugin.h"

#include <dlfcn.h>

#include <memory>

namespace zm::rmmerge {

namespace {

// Reads four bytes most significant first: bytes 00 00 01 2C give 300.
std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

std::string MapPlugin::refusal(const std::string& name)
{
    if (name.empty()) return "no plug-in named";
    // The check is on the text alone, so even a name like "a..b" is refused; any slash would let
    // the path leave `folder`.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return "refused plug-in name (a name, not a path): " + name;
    return {};
}

template <typename F>
bool MapPlugin::resolve(F& function, const char* symbol)
{
    // dlsym gives a void pointer; the cast gives it the type of the member being filled, so that
    // member's type fixes the signature each export is called with.
    function = reinterpret_cast<F>(dlsym(m_library, symbol));
    if (!function) m_error = std::string("the plug-in lacks ") + symbol;
    return function != nullptr;
}

bool MapPlugin::load(const std::string& folder, const std::string& name)
{
    m_error = refusal(name);
    if (!m_error.empty()) return false;
    const std::string path = folder + "/" + name;
    // RTLD_NOW resolves the library's own undefined symbols now, so a missing dependency fails
    // here instead of at a later call.
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library) {
        const char* why = dlerror();
        m_error = "cannot load the plug-in " + path + (why ? std::string(": ") + why : std::string());
        return false;
    }
    // The chain stops at the first missing export, and m_error then names that symbol.
    return resolve(m_open, "RMFile_Open") && resolve(m_close, "RMFile_Close") &&
           resolve(m_numMediaHeaders, "RMFile_NumMediaHeaders") &&
           resolve(m_readMediaProperties, "RMFile_ReadMediaProperties") &&
           resolve(m_readContent, "RMFile_ReadContent") && resolve(m_readPacket, "RMFile_ReadPacket") &&
           resolve(m_readFree, "RMFile_ReadFree");
}

bool MapPlugin::read(const std::string& path, MapStream& stream)
{
    // The plug-in's own close function releases the handle on every return path.
    const std::unique_ptr<RmFile, RMFile_CloseFn> file(m_open(path.c_str()), m_close);
    if (!file) {
        m_error = "the plug-in cannot read the image map " + path;
        return false;
    }
    std::uint32_t size = 0;
    // Only a map with exactly one media header is read; with none or several, header stays null
    // and the read fails.
    const RmMediaProperties* header = m_numMediaHeaders(file.get()) == 1 ? m_readMediaProperties(file.get(), 0, &size) : nullptr;
    if (!header) {
        m_error = "the image map has no stream header";
        return false;
    }
    stream.header = *header;
    stream.packets.clear();
    RmPacketHeader packetHeader{};
    while (const std::uint8_t* bytes = m_readPacket(file.get(), &packetHeader, &size)) {
        MapPacket packet;
        packet.timeMs = packetHeader.time;
        // Bytes 4 to 7 and 8 to 11 are START and END; for example, 1000 and 1500 give 500. An END
        // before START, or a packet under 12 bytes, leaves 0.
        if (size >= 12) {
            const std::uint32_t start = bigEndian32(bytes + 4), end = bigEndian32(bytes + 8);
            packet.durationMs = end > start ? end - start : 0;
        }
        packet.bytes.assign(bytes, bytes + size);
        // The bytes are already copied, so the pointer is not used after it goes back to the
        // plug-in.
        m_readFree(file.get(), bytes);
        stream.packets.push_back(std::move(packet));
    }
    return true;
}

}  // namespace zm::rmmerge
