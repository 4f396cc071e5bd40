#include "tests/support/OutsidePlayers.h"

#include <QDir>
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

namespace zmtest {

namespace {

constexpr int kToolMs = 120000;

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

qint64 srtTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d+):(\\d+):(\\d+),(\\d+)$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch()) return -1;
    return ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 + m.captured(3).toLongLong()) * 1000 + m.captured(4).toLongLong();
}

}  // namespace

QStringList ProbedFile::types() const
{
    QStringList out;
    for (const ProbedStream& s : streams) out << s.type;
    return out;
}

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

std::optional<std::vector<TextCue>> ffmpegTextCues(const QString& path, QString& error)
{
    const Run run = runTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-copyts", "-i", path, "-map", "0:s:0", "-c:s", "copy", "-f", "srt", "-"});
    if (!run.started || run.status != 0) {
        error = run.started ? QString::fromUtf8(run.err) : QStringLiteral("ffmpeg cannot be run");
        return std::nullopt;
    }
    std::vector<TextCue> cues;
    const QString text = QString::fromUtf8(run.out).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& block : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        const QStringList parts = block.trimmed().split('\n');
        if (parts.size() < 3) continue;
        const QStringList times = parts[1].split(QStringLiteral(" --> "));
        if (times.size() != 2) continue;
        cues.push_back({srtTime(times[0]), srtTime(times[1]), parts.mid(2).join('\n').toUtf8()});
    }
    return cues;
}

QStringList ffmpegWarnings(const QString& path)
{
    // Every stream is read, sound and picture decoded, the text copied.
    const Run run = runTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "warning", "-i", path, "-map", "0", "-c:s", "copy", "-f", "null", "-"});
    if (!run.started) return {QStringLiteral("ffmpeg cannot be run")};
    QStringList out = lines(run.err);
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
    // Played through in real time (faster would tell of sound and picture out of step), the text
    // track shown, nothing of the user's set-up read.
    const Run run = runTool(QStringLiteral("mpv"), {"--no-config", "--vo=null", "--ao=null", "--sid=1",
                                                    "--log-file=" + log, path});
    if (!run.started) return {QStringLiteral("mpv cannot be run")};
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("mpv wrote no log")};
    QStringList out;
    static const QRegularExpression warning(QStringLiteral("\\]\\[[wef]\\]\\["));
    for (const QString& line : lines(file.readAll()))
        if (warning.match(line).hasMatch()) out << line;
    if (run.status != 0) out << QStringLiteral("mpv ended with status %1").arg(run.status);
    return out;
}

namespace {

void linkToFakeSink(GstElement*, GstPad* pad, gpointer pipeline)
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    gst_element_sync_state_with_parent(sink);
}

QString messageText(GstMessage* message)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_WARNING) gst_message_parse_warning(message, &error, &debug);
    else gst_message_parse_error(message, &error, &debug);
    const QString text = QStringLiteral("%1: %2 (%3)").arg(QString::fromUtf8(GST_OBJECT_NAME(GST_MESSAGE_SRC(message))),
                                                        QString::fromUtf8(error ? error->message : ""), QString::fromUtf8(debug ? debug : ""));
    g_clear_error(&error);
    g_free(debug);
    return text;
}

}  // namespace

QStringList gstreamerWarnings(const QString& path)
{
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* decode = gst_element_factory_make("uridecodebin", nullptr);
    if (!decode) {
        gst_object_unref(pipeline);
        return {QStringLiteral("uridecodebin is missing")};
    }
    g_object_set(decode, "uri", QUrl::fromLocalFile(path).toEncoded().constData(), nullptr);
    gst_bin_add(GST_BIN(pipeline), decode);
    g_signal_connect(decode, "pad-added", G_CALLBACK(linkToFakeSink), pipeline);
    QStringList out;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    for (bool ended = false; !ended;) {
        GstMessage* m = gst_bus_timed_pop_filtered(bus, 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_WARNING));
        if (!m) {
            out << QStringLiteral("GStreamer did not reach the end within 60 s");
            break;
        }
        if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS) ended = true;
        else out << messageText(m);
        if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) ended = true;
        gst_message_unref(m);
    }
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return out;
}

}  // namespace zmtest
