/*
 * Runs outside media tools and GStreamer over a written file and turns what they print into plain
 * values for tests. runTool starts a program, waits for it and keeps its status and both outputs;
 * the ffprobe, mkvtoolnix, ffmpeg and mpv helpers each build one command on it and parse its JSON,
 * text files or log. gstreamerWarnings and playbinWithText instead build pipelines in this
 * process, initialising GStreamer on first use, and pump the bus until end of stream, an error or
 * a timeout. A tool that cannot be started comes back as an error value.
 */
#include "tests/support/OutsidePlayers.h"

#include "platform/media/GstRef.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gst/gst.h>

#include <cmath>
#include <utility>

namespace zmtest {

using zm::adoptRef;
using zm::GstRef;

namespace {

constexpr int kToolMs = 120000;

// started false means the program never launched; status stays -1 after a timeout kill or an
// abnormal exit, so neither can read as status 0.
struct Run {
    bool started = false;
    int status = -1;
    QByteArray out, err;
};

Run runTool(const QString& program, const QStringList& arguments)
{
    Run run;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(kToolMs)) return run;
    run.started = true;
    // A tool still running after the limit is killed and reported with status -1 and no output.
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Lowering keys lets tests ask for "title" whatever case the writer used; keys differing only in
// case collapse to one, the last iterated winning.
QMap<QString, QString> lowerCaseTags(const QJsonObject& tags)
{
    QMap<QString, QString> out;
    for (auto it = tags.begin(); it != tags.end(); ++it) out.insert(it.key().toLower(), it.value().toString());
    return out;
}

QStringList lines(const QByteArray& text)
{
    QStringList out;
    for (const QString& line : QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty()) out << line.trimmed();
    return out;
}

}  // namespace

QStringList ProbedFile::types() const
{
    QStringList out;
    for (const ProbedStream& s : streams) out << s.type;
    return out;
}

// A tool that fails or cannot start leaves ok false with its stderr or a fixed note. A stream
// lacking a field gets an empty string or false; any non-zero default disposition counts as
// default.
ProbedFile ffprobe(const QString& path)
{
    ProbedFile file;
    const Run run = runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_streams", "-show_format", "-of", "json", path});
    if (!run.started || run.status != 0) {
        file.error = run.started ? QString::fromUtf8(run.err) : QStringLiteral("ffprobe cannot be run");
        return file;
    }
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    for (const QJsonValue& v : root.value("streams").toArray()) {
        const QJsonObject s = v.toObject();
        file.streams.push_back({s.value("codec_type").toString(), s.value("codec_name").toString(),
                                s.value("disposition").toObject().value("default").toInt() != 0, lowerCaseTags(s.value("tags").toObject())});
    }
    file.tags = lowerCaseTags(root.value("format").toObject().value("tags").toObject());
    file.ok = true;
    return file;
}

std::optional<std::vector<ProbedPacket>> ffprobePackets(const QString& path, int stream, QString& error)
{
    const Run run = runTool(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", QString::number(stream), "-show_packets",
                                                         "-show_entries", "packet=pts_time,duration_time,size", "-of", "json", path});
    if (!run.started || run.status != 0) {
        error = run.started ? QString::fromUtf8(run.err) : QStringLiteral("ffprobe cannot be run");
        return std::nullopt;
    }
    std::vector<ProbedPacket> packets;
    // The seconds arrive as decimal strings and are rounded to whole milliseconds: "0.333000"
    // gives 333 and "0.667000" gives 667; a missing field reads as 0.
    const auto ms = [](const QJsonValue& v) { return qint64(std::llround(v.toString().toDouble() * 1000)); };
    for (const QJsonValue& v : QJsonDocument::fromJson(run.out).object().value("packets").toArray()) {
        const QJsonObject p = v.toObject();
        packets.push_back({ms(p.value("pts_time")), ms(p.value("duration_time")), p.value("size").toString().toInt()});
    }
    return packets;
}

std::optional<ExtractedTrack> mkvextract(const QString& path, int track, QString& error)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("track.raw")), times = dir.filePath(QStringLiteral("times.txt"));
    // All three tools run before any is checked; the first failure in this order supplies the
    // error, with its standard output and standard error joined.
    const Run info = runTool(QStringLiteral("mkvinfo"), {path});
    const Run extract = runTool(QStringLiteral("mkvextract"), {path, "tracks", "--raw", QStringLiteral("%1:%2").arg(track).arg(raw)});
    const Run stamps = runTool(QStringLiteral("mkvextract"), {path, "timestamps_v2", QStringLiteral("%1:%2").arg(track).arg(times)});
    for (const Run* r : {&info, &extract, &stamps})
        if (!r->started || r->status != 0) {
            error = r->started ? QString::fromUtf8(r->out + r->err) : QStringLiteral("mkvtoolnix cannot be run");
            return std::nullopt;
        }
    ExtractedTrack out;
    // mkvinfo names each track "Track number: N (track ID for mkvmerge & mkvextract: ID)".
    const QString marker = QStringLiteral("track ID for mkvmerge & mkvextract: %1)").arg(track);
    // inTrack switches at each "Track number:" line, on only for the wanted ID, so a name is taken
    // only inside that track's block: everything after the eight characters of "+ Name: ", e.g. "|
    // + Name: Image map" gives "Image map". No name line leaves name empty.
    bool inTrack = false;
    for (const QString& line : lines(info.out)) {
        if (line.contains(QLatin1String("Track number:"))) inTrack = line.contains(marker);
        if (inTrack && line.contains(QLatin1String("+ Name: "))) out.name = line.mid(line.indexOf(QLatin1String("+ Name: ")) + 8);
    }
    QFile rawFile(raw), timesFile(times);
    if (!rawFile.open(QIODevice::ReadOnly) || !timesFile.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("mkvextract wrote nothing");
        return std::nullopt;
    }
    out.bytes = rawFile.readAll();
    // Lines starting with '#' are skipped; every other line is one time in whole milliseconds, and
    // one that is not a number reads as 0.
    for (const QString& line : lines(timesFile.readAll()))
        if (!line.startsWith('#')) out.timesMs.push_back(line.toLongLong());
    return out;
}

QStringList ffmpegWarnings(const QString& path, int unknownStream)
{
    // Picture and sound decoded, any text copied; a stream of a codec ffmpeg does not know it can
    // neither decode nor copy.
    const Run run = runTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "warning", "-i", path, "-map", "0:v?", "-map", "0:a?", "-map", "0:s?",
                                                       "-c:s", "copy", "-f", "null", "-"});
    if (!run.started) return {QStringLiteral("ffmpeg cannot be run")};
    QStringList out;
    // Matched by its end, so any prefix on ffmpeg's line does not matter; with unknownStream -1
    // the note is never dropped.
    const QString unknown = QStringLiteral("Could not find codec parameters for stream %1 (Unknown: none): unknown codec").arg(unknownStream);
    bool advice = false;
    for (const QString& line : lines(run.err)) {
        // The note comes with advice on the next line.
        if (std::exchange(advice, false) && line.startsWith(QLatin1String("Consider increasing"))) continue;
        if (unknownStream >= 0 && line.endsWith(unknown)) {
            advice = true;
            continue;
        }
        out << line;
    }
    if (run.status != 0) out << QStringLiteral("ffmpeg ended with status %1").arg(run.status);
    return out;
}

bool mpvInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty();
}

QStringList mpvWarnings(const QString& path)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("mpv.log"));
    // Played through in real time (faster would tell of sound and picture out of step), the
    // tracks it chooses itself, nothing of the user's set-up read.
    const Run run = runTool(QStringLiteral("mpv"), {"--no-config", "--vo=null", "--ao=null", "--log-file=" + log, path});
    if (!run.started) return {QStringLiteral("mpv cannot be run")};
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("mpv wrote no log")};
    QStringList out;
    // Keeps the lines whose level field, between "][" pairs, is w, e or f; every other level is
    // dropped.
    static const QRegularExpression warning(QStringLiteral("\\]\\[[wef]\\]\\["));
    for (const QString& line : lines(file.readAll()))
        if (warning.match(line).hasMatch()) out << line;
    if (run.status != 0) out << QStringLiteral("mpv ended with status %1").arg(run.status);
    return out;
}

namespace {

// Gives each decoded stream a fakesink of its own; unsynchronised, it takes data as fast as
// decoding goes, not in real time. The sink joins a pipeline already playing, so it must be raised
// to the pipeline's state or it would refuse the data.
void linkToFakeSink(GstElement*, GstPad* pad, gpointer pipeline)
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    gst_pad_link(pad, adoptRef(gst_element_get_static_pad(sink, "sink")).get());
    gst_element_sync_state_with_parent(sink);
}

// Formats a warning or error as "source: message (debug)", leaving a part empty when GStreamer
// gives none; any other type is parsed as an error, so callers pass only these two.
QString messageText(GstMessage* message)
{
    GstRef<GError> error;
    GstRef<gchar> debug;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING) gst_message_parse_warning(message, error.out(), debug.out());
    else gst_message_parse_error(message, error.out(), debug.out());
    return QStringLiteral("%1: %2 (%3)").arg(QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))),
                                             QString::fromUtf8(error ? error->message : ""), QString::fromUtf8(debug ? debug.get() : ""));
}

}  // namespace

QStringList gstreamerWarnings(const QString& path)
{
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    const GstRef<GstElement> pipeline = adoptRef(gst_pipeline_new(nullptr));
    GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
    if (!decode) return {QStringLiteral("uridecodebin is missing")};
    g_object_set(decode, "uri", QUrl::fromLocalFile(path).toEncoded().constData(), nullptr);
    gst_bin_add(GST_BIN(pipeline.get()), decode);
    g_signal_connect(decode, "pad-added", G_CALLBACK(linkToFakeSink), pipeline.get());
    QStringList out;
    gst_element_set_state(pipeline.get(), GST_STATE_PLAYING);
    {
        const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(pipeline.get()));
        // The 60 s limit is per message, not for the whole read. Warnings are collected and
        // reading goes on; an error is collected and ends it; end of stream ends it with nothing
        // added.
        for (bool ended = false; !ended;) {
            const GstRef<GstMessage> m =
                adoptRef(gst_bus_timed_pop_filtered(bus.get(), 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_WARNING)));
            if (!m) {
                out << QStringLiteral("GStreamer did not reach the end within 60 s");
                break;
            }
            if (GST_MESSAGE_TYPE(m.get()) == GST_MESSAGE_EOS) ended = true;
            else out << messageText(m.get());
            if (GST_MESSAGE_TYPE(m.get()) == GST_MESSAGE_ERROR) ended = true;
        }
    }
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    return out;
}

}  // namespace zmtest

namespace zmtest {

namespace {

// The lock serialises writes into the caller's map from the handoff callback, which runs on a
// GStreamer streaming thread.
struct PlaybinPictures {
    GMutex lock;
    std::map<quint64, QByteArray>* pictures;
};

// Keys an MD5 of each picture's bytes by its presentation time; an unmappable buffer is skipped,
// and a later picture at the same time replaces the earlier one. Only the insert holds the lock.
void notePicture(GstElement*, GstBuffer* buffer, GstPad*, gpointer data)
{
    auto* seen = static_cast<PlaybinPictures*>(data);
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    const GstRef<gchar> sum = adoptRef(g_compute_checksum_for_data(G_CHECKSUM_MD5, map.data, map.size));
    gst_buffer_unmap(buffer, &map);
    g_mutex_lock(&seen->lock);
    (*seen->pictures)[GST_BUFFER_PTS(buffer)] = QByteArray(sum.get());
    g_mutex_unlock(&seen->lock);
}

}  // namespace

PlaybinRun playbinWithText(const QString& path, int timeoutSeconds)
{
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    PlaybinRun out;
    const GstRef<GstElement> playbin = adoptRef(gst_element_factory_make("playbin", nullptr));
    GstRef<GError> error;
    // Converting to RGBx makes checksums of two files comparable whatever their decoders output;
    // sync=true draws at the clip's own pace, so seconds measures real playback.
    GstElement* video = gst_parse_bin_from_description("videoconvert ! video/x-raw,format=RGBx ! fakesink name=pictures signal-handoffs=true sync=true",
                                                       TRUE, error.out());
    if (!playbin || !video) {
        out.errors << QStringLiteral("playbin cannot be built: %1").arg(error ? QString::fromUtf8(error->message) : QString());
        return out;
    }
    PlaybinPictures seen{{}, &out.pictures};
    g_mutex_init(&seen.lock);
    g_signal_connect(adoptRef(gst_bin_get_by_name(GST_BIN(video), "pictures")).get(), "handoff", G_CALLBACK(notePicture), &seen);
    g_object_set(playbin.get(), "uri", QUrl::fromLocalFile(path).toEncoded().constData(), "video-sink", video, "audio-sink",
                 gst_element_factory_make("fakesink", nullptr), nullptr);
    QElapsedTimer clock;
    clock.start();
    gst_element_set_state(playbin.get(), GST_STATE_PLAYING);
    const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(playbin.get()));
    // Polling every 100 ms keeps the timeout checked when no message comes. Warnings are recorded
    // and play goes on; end of stream sets ended, an error is recorded, and either stops the loop.
    // Timing out leaves ended false with no error.
    while (clock.elapsed() < timeoutSeconds * 1000LL) {
        const GstRef<GstMessage> m =
            adoptRef(gst_bus_timed_pop_filtered(bus.get(), 100 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_WARNING)));
        if (!m) continue;
        const GstMessageType type = GST_MESSAGE_TYPE(m.get());
        if (type == GST_MESSAGE_EOS) out.ended = true;
        else out.errors << messageText(m.get());
        if (type != GST_MESSAGE_WARNING) break;
    }
    out.seconds = clock.elapsed() / 1000.0;
    gint texts = -1;
    g_object_get(playbin.get(), "n-text", &texts, nullptr);
    out.textStreams = texts;
    gst_element_set_state(playbin.get(), GST_STATE_NULL);
    // Cleared only after the change to NULL has stopped streaming, so no handoff can still take
    // the lock.
    g_mutex_clear(&seen.lock);
    return out;
}

}  // namespace zmtest
