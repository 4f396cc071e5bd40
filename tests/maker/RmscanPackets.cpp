/*
 * Loads the rmscan plug-in with dlopen, looks up its five exports and runs one image-map file
 * through them. The order is: open, take the duration from the stream header, read packets until
 * one comes back null, then close. Each packet's bytes are copied before the packet is handed back
 * to the plug-in to free. Any failure returns nothing, with a reason in error when error is given.
 */
#include "tests/maker/RmscanPackets.h"

#include "interfaces/Rmscan.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

namespace zmtest {

QString rmscanPlugin()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/merge/rmscan.so");
}

std::optional<MapPackets> rmscanPackets(const QString& mapPath, QString* error)
{
    // Kept loaded: the library's packet counter runs across opens, as in the merge tool.
    void* library = dlopen(QFile::encodeName(rmscanPlugin()).constData(), RTLD_NOW | RTLD_LOCAL);
    const auto fail = [error](const QString& text) {
        if (error) *error = text;
        return std::nullopt;
    };
    if (!library) return fail(QString::fromLocal8Bit(dlerror()));
    const auto open = reinterpret_cast<RMFile_OpenFn>(dlsym(library, "RMFile_Open"));
    const auto close = reinterpret_cast<RMFile_CloseFn>(dlsym(library, "RMFile_Close"));
    const auto properties = reinterpret_cast<RMFile_ReadMediaPropertiesFn>(dlsym(library, "RMFile_ReadMediaProperties"));
    const auto read = reinterpret_cast<RMFile_ReadPacketFn>(dlsym(library, "RMFile_ReadPacket"));
    const auto release = reinterpret_cast<RMFile_ReadFreeFn>(dlsym(library, "RMFile_ReadFree"));
    if (!open || !close || !properties || !read || !release) return fail(QStringLiteral("an export is missing"));
    RmFile* file = open(QFile::encodeName(mapPath).constData());
    if (!file) return fail(QStringLiteral("the plug-in refused ") + mapPath);
    MapPackets out;
    std::uint32_t size = 0;
    // A null header leaves duration at 0 instead of failing the read.
    if (const RmMediaProperties* header = properties(file, 0, &size)) out.duration = header->duration;
    RmPacketHeader packetHeader{};
    while (const std::uint8_t* packet = read(file, &packetHeader, &size)) {
        // The copy is made before release, because the packet's memory goes back to the plug-in
        // afterwards.
        out.packets.push_back({packetHeader.time, QByteArray(reinterpret_cast<const char*>(packet), qsizetype(size))});
        release(file, packet);
    }
    close(file);
    return out;
}

}  // namespace zmtest
