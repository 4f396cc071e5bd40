#pragma once
// The facts a document records about its video and the file it came from.

#include "interfaces/zmData.h"

namespace zmdata {

struct VideoFacts {
    QString videoURL;
    QString designTimeVideo;
    TimeFormatType timeFormat = zmtfFrames;
    float frameRate = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    float duration = 0;
    std::int32_t fileLength = 0;
    std::int32_t reserved = 0;  // kept from the file, written back, never interpreted
    std::int16_t verMajor = 0;
    std::int16_t verMinor = 0;
    std::int16_t verRevision = 0;

    // The design-time video also becomes the video to play while none is named.
    void putDesignTimeVideo(const QString& v);
    // What Read resets before it reads a file: everything but `reserved`.
    void resetForRead();
    // What it resets before a format 1.0 file, which records neither: the unit and rate of
    // key-frame times. Left from an earlier file they would put the file's key frames at
    // wrong times; every other fact is kept.
    void resetForFormat10();
};

}  // namespace zmdata
