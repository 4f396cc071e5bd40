#pragma once
// The image-map plug-in as the merge tool uses it: loaded by name from the tool's own plug-in
// folder only, and read through its exports into the stream header and the list of packets.

#include "interfaces/Rmscan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zm::rmmerge {

struct MapPacket {
    std::uint32_t timeMs = 0;      // the packet header's time: the block's START
    std::uint32_t durationMs = 0;  // the block's END - START (0 when END is earlier)
    std::vector<std::uint8_t> bytes;
};

struct MapStream {
    RmMediaProperties header{};
    std::vector<MapPacket> packets;
};

class MapPlugin {
public:
    // Empty when `name` may name a plug-in: not empty, no "/" and no "..".
    static std::string refusal(const std::string& name);

    // Loads `folder`/`name`. On failure `error()` tells why.
    bool load(const std::string& folder, const std::string& name);
    const std::string& error() const { return m_error; }

    // Opens `path` through the plug-in and reads its header and every packet.
    bool read(const std::string& path, MapStream& stream);

private:
    template <typename F>
    bool resolve(F& function, const char* symbol);

    void* m_library = nullptr;  // never closed: the process ends soon after
    RMFile_OpenFn m_open = nullptr;
    RMFile_CloseFn m_close = nullptr;
    RMFile_NumMediaHeadersFn m_numMediaHeaders = nullptr;
    RMFile_ReadMediaPropertiesFn m_readMediaProperties = nullptr;
    RMFile_ReadContentFn m_readContent = nullptr;
    RMFile_ReadPacketFn m_readPacket = nullptr;
    RMFile_ReadFreeFn m_readFree = nullptr;
    std::string m_error;
};

}  // namespace zm::rmmerge
