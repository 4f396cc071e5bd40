#pragma once
// What a generated test clip is: container and codec, frame count, size, rate, sound.

#include <QString>

#include <optional>

namespace zm::mediagen {

enum class Container {
    AviMjpeg,  // intra-coded JPEG frames in AVI
    AviRaw,    // uncompressed I420 in AVI
    MovMjpeg,  // intra-coded JPEG frames in QuickTime
    MovH264,   // long-GOP H.264 in QuickTime (openh264enc)
    Mpeg,      // MPEG-1 video in an MPEG program stream (.mpg)
    Dat,       // the same program stream in a RIFF CDXA wrapper (.dat)
    // Written by other muxers and encoders, as files from elsewhere are:
    FfMpeg1,      // MPEG-1 video with B-frames in a program stream by ffmpeg (.mpg)
    FfMpeg2,      // MPEG-2 video with B-frames in a DVD-style program stream by ffmpeg (.mpg)
    FfDat,        // ffmpeg's MPEG-1 program stream in a RIFF CDXA wrapper (.dat)
    PsMux,        // MPEG-2 video with B-frames, parsed, in GStreamer's mpegpsmux (.mpg)
    PsMuxUnparsed,  // the same fed straight from the encoder: more of its first pictures timed before its start
    PsMuxEs,      // MPEG-2 written to an elementary stream file first, then parsed into mpegpsmux with MPEG-1 layer II
                  // sound (twolamemp2enc): its video packets carry no timestamps at all
    TsH264,       // H.264 in GStreamer's mpegtsmux (.ts), no frame rate in the stream
};

struct ClipSpec {
    Container container = Container::AviMjpeg;
    int frames = 100;
    int width = 160;
    int height = 120;
    int rateNum = 25;
    int rateDen = 1;
    bool audio = false;
    int gop = 12;  // key-frame distance of the long-GOP codecs

    // A file name that tells every property, so one cache serves all tests.
    QString fileName() const;
    QString extension() const;
    // The clip's length in nanoseconds.
    std::int64_t duration() const;

    static QString containerName(Container c);
    static std::optional<Container> parseContainer(const QString& name);
};

}  // namespace zm::mediagen
