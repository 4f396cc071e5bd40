#pragma once
// What players we did not write make of a media file: ffprobe's streams and tags, the text
// track's cues as ffmpeg reads them, and the warnings ffmpeg, mpv and GStreamer give while they
// read the file through. For tests of files the system writes for other players.

#include <QMap>
#include <QString>
#include <QStringList>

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

struct TextCue {
    qint64 startMs = 0, endMs = 0;
    QByteArray text;
};
// The first text track's cues as ffmpeg reads them; nothing when it cannot.
std::optional<std::vector<TextCue>> ffmpegTextCues(const QString& path, QString& error);

// The warnings and errors each player prints while it reads the whole file (decoding what it can);
// empty when it reads the file cleanly. A player that cannot be run gives one line saying so.
QStringList ffmpegWarnings(const QString& path);
bool mpvInstalled();
QStringList mpvWarnings(const QString& path);
QStringList gstreamerWarnings(const QString& path);

}  // namespace zmtest
