// Opens each map named on the command line through the plug-in's exports and prints the
// sequence numbers of its packets, a line per map: the numbering of one freshly loaded library.

#include "interfaces/Rmscan.h"

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        RmFile* file = RMFile_Open(argv[i]);
        if (!file) return 1;
        RmPacketHeader header{};
        std::uint32_t size = 0;
        const char* separator = "";
        while (const std::uint8_t* packet = RMFile_ReadPacket(file, &header, &size)) {
            if (((packet[0] << 8) | packet[1]) != header.sequenceNumber) return 2;
            std::printf("%s%u", separator, unsigned(header.sequenceNumber));
            separator = " ";
        }
        std::printf("\n");
        RMFile_Close(file);
    }
    return 0;
}
