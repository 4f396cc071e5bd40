#pragma once
// The image-map packets the plug-in rmscan.so (from the build's merge plug-in folder) makes of an
// image-map text file, read through its exports as the merge tool reads them.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zmtest {

struct MapPackets {
    std::uint32_t duration = 0;  // the stream header's, milliseconds
    struct Packet {
        std::uint32_t time;
        QByteArray bytes;
    };
    std::vector<Packet> packets;
};

// The plug-in's path in this build.
QString rmscanPlugin();
// Nothing, with `error` set, when the plug-in cannot be loaded or refuses the file.
std::optional<MapPackets> rmscanPackets(const QString& mapPath, QString* error);

}  // namespace zmtest
