#pragma once
// What players we did not write make of a media file: ffprobe's streams and tags, the text
// track's cues as ffmpeg reads them, and the warnings ffmpeg, mpv and GStreamer give while they
// read the file through. For tests of files the system writes for other players.

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zmtest {

struct ProbedStream {
    QString type;   // "video", "audio", "subtitle"
    QString codec;  // ffprobe's codec name, e.g. "vp8"
    bool isDefault = false;
    QMap<QString, QString> tags;  // names in lower case
};

struct ProbedFile {
    bool ok = false;
    QString error;
    std::vector<ProbedStream> streams;
    QMap<QString, QString> tags;  // the file's own, names in lower case
    // "video", "audio", "subtitle" of its streams, in file order.
    QStringList types() const;
};

// ffprobe's account of the file (streams and tags); ok is false when ffprobe is missing or fails.
ProbedFile ffprobe(const QString& path);

struct ProbedPacket {
    qint64 startMs = 0, durationMs = 0;
    int size = 0;
};
// The packets of stream `stream` as ffprobe lists them; nothing when it cannot.
std::optional<std::vector<ProbedPacket>> ffprobePackets(const QString& path, int stream, QString& error);

// A Matroska track as mkvtoolnix sees it: its name (mkvinfo), its packets' times and bytes, all
// in one (mkvextract's timestamps and raw extraction). `track` counts from 0 as mkvextract does.
struct ExtractedTrack {
    QString name;
    std::vector<qint64> timesMs;  // of each packet, then the end of the last
    QByteArray bytes;
};
std::optional<ExtractedTrack> mkvextract(const QString& path, int track, QString& error);

// A file played by GStreamer's playbin as a desktop player does, subtitles on (playbin's default),
// in real time: whether it reached its end and when, how many text streams it offered, and every
// picture drawn (a checksum of its pixels by its time), overlaid text included.
struct PlaybinRun {
    bool ended = false;
    double seconds = 0;
    int textStreams = -1;
    std::map<quint64, QByteArray> pictures;
    QStringList errors;
};
PlaybinRun playbinWithText(const QString& path, int timeoutSeconds);

// The warnings and errors each player prints while it reads the whole file (decoding what it can);
// empty when it reads the file cleanly. A player that cannot be run gives one line saying so.
// ffmpeg's note that stream `unknownStream` (a track of a codec it does not know) has no codec
// parameters is not counted.
QStringList ffmpegWarnings(const QString& path, int unknownStream = -1);
bool mpvInstalled();
QStringList mpvWarnings(const QString& path);
QStringList gstreamerWarnings(const QString& path);

}  // namespace zmtest
