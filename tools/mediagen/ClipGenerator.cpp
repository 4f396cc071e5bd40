/*
 * Makes synthetic test video clips described by a ClipSpec and caches them in a directory that
 * concurrent test processes share. ensure returns an existing non-empty file; otherwise it takes a
 * lock file and calls generate. generate checks the spec and the tools it needs, then runs one of
 * three encoders (a GStreamer pipeline, a two-stage elementary-stream run, or an external ffmpeg
 * process) into a uniquely named part file that is renamed over the target. The GStreamer encoders
 * get their text from pipelineText and their pipeline from launch, push FrameCode pictures through
 * appsrc, and wait in finish for end of stream or an error. The .dat containers ensure the
 * matching MPEG clip first and wrap it with CdxaWrapper.
 */
#include "tools/mediagen/ClipGenerator.h"

#include "platform/media/GstRef.h"
#include "tools/mediagen/CdxaWrapper.h"
#include "tools/mediagen/FrameCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace zm::mediagen {

namespace {

// One bound shared by the bus wait in finish and, converted to milliseconds, by every QProcess
// wait on ffmpeg.
constexpr GstClockTime kEncodeTimeout = 300 * GST_SECOND;
constexpr int kAudioRate = 48000;
// Samples per audiotestsrc buffer. The buffer count is rounded up so the sound covers the whole
// clip.
constexpr int kAudioBlock = 1024;

// gst_init runs exactly once per process, even when called from several threads, and before any
// element factory lookup.
void ensureGstreamer()
{
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

bool has(const char* factory)
{
    // gst_element_factory_find returns a new reference or null. adoptRef releases that reference,
    // and only the null check is kept.
    return bool(adoptRef(gst_element_factory_find(factory)));
}

void setError(QString* error, const QString& text)
{
    if (error) *error = text;
}

// Renders frame `number` with FrameCode and copies it row by row, so the buffer holds exactly
// width*4 bytes per row whatever the image's line stride.
GstBuffer* frameBuffer(const ClipSpec& clipSpec, int number)
{
    const QImage picture = FrameCode::picture(clipSpec.width, clipSpec.height, number);
    const gsize size = gsize(clipSpec.width) * clipSpec.height * 4;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    for (int y = 0; y < clipSpec.height; ++y)
        std::memcpy(map.data + gsize(y) * clipSpec.width * 4, picture.constScanLine(y), gsize(clipSpec.width) * 4);
    gst_buffer_unmap(buffer, &map);
    // Both times are scaled from the frame index, so rounding never builds up. At 30000/1001,
    // frame 1 starts at 1001/30000 s, about 33.4 ms, and its duration is the gap to frame 2.
    const GstClockTime start = gst_util_uint64_scale(number, GST_SECOND * clipSpec.rateDen, clipSpec.rateNum);
    const GstClockTime next = gst_util_uint64_scale(number + 1, GST_SECOND * clipSpec.rateDen, clipSpec.rateNum);
    GST_BUFFER_PTS(buffer) = start;
    GST_BUFFER_DURATION(buffer) = next - start;
    return buffer;
}

}  // namespace

QString ClipGenerator::cacheDir()
{
    const QString dir = qEnvironmentVariable("ZM_TEST_MEDIA_DIR");
    // The ZM_TEST_MEDIA_DIR variable overrides the default "zm-test-media" folder in the temporary
    // directory.
    return dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("zm-test-media")) : dir;
}

bool ClipGenerator::available(Container container)
{
    ensureGstreamer();
    switch (container) {
    // Each check names the elements that pipelineText puts into that container's pipeline.
    case Container::AviMjpeg: return has("jpegenc") && has("avimux");
    case Container::AviRaw: return has("avimux");
    case Container::MovMjpeg: return has("jpegenc") && has("qtmux");
    case Container::MovH264: return has("openh264enc") && has("h264parse") && has("qtmux");
    case Container::Mpeg:
    // Dat needs the same elements as Mpeg because generate makes it from an Mpeg clip.
    case Container::Dat: return has("mpeg2enc") && has("mpegvideoparse") && has("avmux_mpeg");
    case Container::FfMpeg1:
    case Container::FfMpeg2:
    // The ffmpeg containers only need an ffmpeg executable on the PATH. FfDat is wrapped from an
    // FfMpeg1 clip.
    case Container::FfDat: return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
    case Container::PsMux:
    case Container::PsMuxUnparsed: return has("mpeg2enc") && has("mpegvideoparse") && has("mpegpsmux") && has("avenc_mp2");
    case Container::PsMuxEs: return has("mpeg2enc") && has("mpegvideoparse") && has("mpegpsmux") && has("twolamemp2enc") && has("mpegaudioparse");
    case Container::TsH264: return has("openh264enc") && has("h264parse") && has("mpegtsmux") && has("voaacenc");
    }
    // Only reached for a value that is not one of the enumerators.
    return false;
}

QString ClipGenerator::ensure(const ClipSpec& clipSpec, QString* error)
{
    return ensure(clipSpec, cacheDir(), error);
}

QString ClipGenerator::ensure(const ClipSpec& clipSpec, const QString& dir, QString* error)
{
    const QString path = QDir(dir).filePath(clipSpec.fileName());
    // A non-empty file counts as finished, because generate only puts whole files under the final
    // name, by rename or by QSaveFile commit.
    if (QFileInfo(path).size() > 0) return path;
    if (!QDir().mkpath(dir)) {
        setError(error, QStringLiteral("Cannot create %1").arg(dir));
        return {};
    }
    // Test programs running side by side (a program's shards) often want the same clip: one makes
    // it while the others wait for it, instead of each making it again.
    QLockFile making(path + QStringLiteral(".lock"));
    making.setStaleLockTime(0);  // a clip may take long; a holder that died still frees it
    if (!making.lock()) {
        setError(error, QStringLiteral("Cannot lock %1").arg(path));
        return {};
    }
    // The file is checked again after locking, since another process may have made it while this
    // one waited.
    if (QFileInfo(path).size() > 0) return path;
    // The lock is released when `making` goes out of scope, after generate has returned.
    return generate(clipSpec, path, error) ? path : QString();
}

bool ClipGenerator::generate(const ClipSpec& clipSpec, const QString& path, QString* error)
{
    ensureGstreamer();
    // At most kMaxFrame+1 frames, so each frame number stays within what FrameCode can draw.
    if (clipSpec.frames < 1 || clipSpec.frames > FrameCode::kMaxFrame + 1 || clipSpec.width < 32 || clipSpec.height < 16
        || clipSpec.rateNum < 1 || clipSpec.rateDen < 1) {
        setError(error, QStringLiteral("Unusable clip settings"));
        return false;
    }
    if (!available(clipSpec.container)) {
        setError(error, QStringLiteral("GStreamer lacks the elements for %1").arg(ClipSpec::containerName(clipSpec.container)));
        return false;
    }
    if (clipSpec.container != Container::Dat && clipSpec.container != Container::FfDat) {
        // Parallel test programs may make the same clip: each writes its own file and renames it
        // over the output (rename(2) replaces it whole), so the last one wins and nothing older stays.
        const QString temp = path + QStringLiteral(".%1.part").arg(QUuid::createUuid().toString(QUuid::Id128));
        const bool byFfmpeg = clipSpec.container == Container::FfMpeg1 || clipSpec.container == Container::FfMpeg2;
        const bool viaFile = clipSpec.container == Container::PsMuxEs;
        // Because of &&, the rename only runs when the chosen encoder succeeded.
        const bool ok = (byFfmpeg ? encodeWithFfmpeg(clipSpec, temp, error)
                         : viaFile ? encodeViaElementaryStream(clipSpec, temp, error)
                                   : encode(clipSpec, temp, error))
                        && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
        if (!ok) {
            QFile::remove(temp);
            // The generic message is used only when the encoder set none, so a more specific cause
            // is kept.
            if (error && error->isEmpty()) *error = QStringLiteral("Cannot write %1").arg(path);
        }
        return ok;
    }
    // The plain MPEG clip is made through ensure in the same directory, so it is cached and locked
    // under its own name.
    ClipSpec mpeg = clipSpec;
    mpeg.container = clipSpec.container == Container::Dat ? Container::Mpeg : Container::FfMpeg1;
    const QString stream = ensure(mpeg, QFileInfo(path).absolutePath(), error);
    QFile in(stream);
    if (stream.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        if (error && error->isEmpty()) *error = QStringLiteral("Cannot read %1").arg(stream);
        return false;
    }
    const QByteArray wrapped = CdxaWrapper::wrap(in.readAll(), error);
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failure leaves
    // no partial .dat file.
    if (wrapped.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(wrapped) != wrapped.size() || !out.commit()) {
        if (error && error->isEmpty()) *error = QStringLiteral("Cannot write %1").arg(path);
        return false;
    }
    return true;
}

QString ClipGenerator::pipelineText(const ClipSpec& clipSpec)
{
    // videoconvert turns the BGRx frames from appsrc into I420 before any encoder sees them.
    QString video = QStringLiteral("appsrc name=src format=time ! videoconvert ! video/x-raw,format=I420 ! ");
    QString audioEncoder;
    switch (clipSpec.container) {
    case Container::AviMjpeg:
        video += QStringLiteral("jpegenc quality=90 ! avimux name=mux");
        // AVI carries the sound as raw 16-bit PCM, so no audio encoder is used.
        audioEncoder = QStringLiteral("audio/x-raw,format=S16LE");
        break;
    case Container::AviRaw:
        video += QStringLiteral("avimux name=mux");
        audioEncoder = QStringLiteral("audio/x-raw,format=S16LE");
        break;
    case Container::MovMjpeg:
        video += QStringLiteral("jpegenc quality=90 ! qtmux name=mux");
        audioEncoder = QStringLiteral("voaacenc ! aacparse");
        break;
    case Container::MovH264:
        video += QStringLiteral("openh264enc gop-size=%1 complexity=low ! h264parse ! qtmux name=mux").arg(clipSpec.gop);
        audioEncoder = QStringLiteral("voaacenc ! aacparse");
        break;
    case Container::Mpeg:
    case Container::Dat:
        // Equal minimum and maximum GOP sizes give groups of exactly `gop` pictures, each one
        // starting with a sequence header.
        video += QStringLiteral("mpeg2enc format=0 min-gop-size=%1 max-gop-size=%1 sequence-header-every-gop=true ! mpegvideoparse ! avmux_mpeg name=mux").arg(clipSpec.gop);
        audioEncoder = QStringLiteral("avenc_mp2 ! mpegaudioparse");
        break;
    case Container::PsMux:
    case Container::PsMuxUnparsed:
        video += QStringLiteral("mpeg2enc format=3 b-per-refframe=2 min-gop-size=%1 max-gop-size=%1 sequence-header-every-gop=true ! %2mpegpsmux name=mux")
                     .arg(clipSpec.gop)
                     .arg(clipSpec.container == Container::PsMux ? QStringLiteral("mpegvideoparse ! ") : QString());
        audioEncoder = QStringLiteral("avenc_mp2 ! mpegaudioparse");
        break;
    case Container::PsMuxEs:
        // The elementary stream file alone; muxed by a second run (encodeViaElementaryStream).
        video += QStringLiteral("mpeg2enc format=3 b-per-refframe=2 min-gop-size=%1 max-gop-size=%1").arg(clipSpec.gop);
        // Returns early, with no muxer and no audio branch.
        return video + QStringLiteral(" ! filesink name=sink");
    case Container::TsH264:
        video += QStringLiteral("openh264enc gop-size=%1 complexity=low ! h264parse ! mpegtsmux name=mux").arg(clipSpec.gop);
        audioEncoder = QStringLiteral("voaacenc ! aacparse");
        break;
    case Container::FfMpeg1:
    case Container::FfMpeg2:
    // These containers never reach this point, because generate sends them to encodeWithFfmpeg.
    case Container::FfDat: break;  // not made by GStreamer
    }
    video += QStringLiteral(" ! filesink name=sink");
    if (!clipSpec.audio) return video;
    // The duration is in nanoseconds. For a 2 s clip: 96000 samples, rounded up to 94 blocks of
    // 1024.
    const std::int64_t samples = clipSpec.duration() * kAudioRate / 1'000'000'000LL;
    const std::int64_t blocks = (samples + kAudioBlock - 1) / kAudioBlock;
    // The audio branch ends at "mux.", which links it to a new input of the muxer named above.
    return video + QStringLiteral(" audiotestsrc num-buffers=%1 samplesperbuffer=%2 wave=sine freq=440 volume=0.3"
                                  " ! audio/x-raw,rate=%3,channels=2 ! audioconvert ! %4 ! mux.")
                       .arg(blocks)
                       .arg(kAudioBlock)
                       .arg(kAudioRate)
                       .arg(audioEncoder);
}

// ffmpeg reads the raw frames on its standard input and writes MPEG video with two B-frames
// between references, muxed by its own program-stream writer.
bool ClipGenerator::encodeWithFfmpeg(const ClipSpec& clipSpec, const QString& path, QString* error)
{
    // FfMpeg1 writes MPEG-1 video in the "mpeg" format; any other container here writes MPEG-2 in
    // "vob".
    const bool mpeg1 = clipSpec.container == Container::FfMpeg1;
    const QString rate = QStringLiteral("%1/%2").arg(clipSpec.rateNum).arg(clipSpec.rateDen);
    // The frames arrive as raw bgra on standard input, so each frame's size and rate are given
    // before the input.
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("bgra"),
                     QStringLiteral("-s"), QStringLiteral("%1x%2").arg(clipSpec.width).arg(clipSpec.height),
                     QStringLiteral("-framerate"), rate, QStringLiteral("-i"), QStringLiteral("pipe:0")};
    if (clipSpec.audio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(kAudioRate).arg(double(clipSpec.duration()) / 1e9);
    args << QStringLiteral("-c:v") << (mpeg1 ? QStringLiteral("mpeg1video") : QStringLiteral("mpeg2video")) << QStringLiteral("-g")
         << QString::number(clipSpec.gop) << QStringLiteral("-bf") << QStringLiteral("2") << QStringLiteral("-q:v") << QStringLiteral("4")
         << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    if (clipSpec.audio) args << QStringLiteral("-c:a") << QStringLiteral("mp2");
    args << QStringLiteral("-f") << (mpeg1 ? QStringLiteral("mpeg") : QStringLiteral("vob")) << path;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    bool ok = ffmpeg.waitForStarted();
    for (int i = 0; ok && i < clipSpec.frames; ++i) {
        const QImage picture = FrameCode::picture(clipSpec.width, clipSpec.height, i).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; ok && y < clipSpec.height; ++y) {
            // Each scan line is written in turn. Whenever more than 1 MiB is pending, the loop
            // waits for it to drain.
            ok = ffmpeg.write(reinterpret_cast<const char*>(picture.constScanLine(y)), qint64(clipSpec.width) * 4) >= 0;
            while (ok && ffmpeg.bytesToWrite() > (1 << 20)) ok = ffmpeg.waitForBytesWritten(kEncodeTimeout / GST_MSECOND);
        }
    }
    while (ok && ffmpeg.bytesToWrite() > 0) ok = ffmpeg.waitForBytesWritten(kEncodeTimeout / GST_MSECOND);
    ffmpeg.closeWriteChannel();
    // waitForFinished comes first in the expression, so the process is waited for even after a
    // failed write.
    ok = ffmpeg.waitForFinished(kEncodeTimeout / GST_MSECOND) && ok && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
    if (!ok) setError(error, QStringLiteral("ffmpeg failed: %1").arg(QString::fromLocal8Bit(ffmpeg.readAllStandardError()).trimmed()));
    return ok;
}

bool ClipGenerator::encode(const ClipSpec& clipSpec, const QString& path, QString* error)
{
    // launch hands over ownership of the pipeline, and finish takes it back.
    GstElement* pipeline = launch(pipelineText(clipSpec), path, error);
    if (!pipeline) return false;
    GstRef<GstElement> src = adoptRef(gst_bin_get_by_name(GST_BIN(pipeline), "src"));
    const GstRef<GstCaps> caps = adoptRef(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, clipSpec.width,
                                                              "height", G_TYPE_INT, clipSpec.height, "framerate", GST_TYPE_FRACTION,
                                                              clipSpec.rateNum, clipSpec.rateDen, nullptr));
    // With block set, push_buffer waits once more than width*height*16 bytes are queued, which is
    // four BGRx frames.
    g_object_set(src.get(), "caps", caps.get(), "block", TRUE, "max-bytes", guint64(clipSpec.width) * clipSpec.height * 16, nullptr);

    bool ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    for (int i = 0; ok && i < clipSpec.frames; ++i)
        ok = gst_app_src_push_buffer(GST_APP_SRC(src.get()), frameBuffer(clipSpec, i)) == GST_FLOW_OK;
    // End of stream is sent even after a refusal, so that finish can return on EOS or an error
    // instead of waiting out the timeout.
    gst_app_src_end_of_stream(GST_APP_SRC(src.get()));
    src.reset();
    if (!ok) setError(error, QStringLiteral("The encoder refused a frame"));
    // finish comes first in the expression, so the pipeline is always stopped and released.
    return finish(pipeline, error) && ok;
}

// The video goes to an elementary stream file first; the parser reads it back into the muxer,
// with the sound as its second input. The parser times the pictures of such a file only by
// decoding order, so the muxer writes the video without timestamps.
bool ClipGenerator::encodeViaElementaryStream(const ClipSpec& clipSpec, const QString& path, QString* error)
{
    // The intermediate .m2v sits beside the part file and is removed on every path.
    const QString elementary = path + QStringLiteral(".m2v");
    bool ok = encode(clipSpec, elementary, error);
    QString text = QStringLiteral("filesrc name=in ! mpegvideoparse ! mpegpsmux name=mux ! filesink name=sink");
    if (clipSpec.audio) {
        const std::int64_t samples = clipSpec.duration() * kAudioRate / 1'000'000'000LL;
        text += QStringLiteral(" audiotestsrc num-buffers=%1 samplesperbuffer=%2 wave=sine freq=440 volume=0.3"
                               " ! audio/x-raw,rate=%3,channels=1 ! audioconvert ! twolamemp2enc bitrate=64 ! mpegaudioparse ! mux.")
                    .arg((samples + kAudioBlock - 1) / kAudioBlock)
                    .arg(kAudioBlock)
                    .arg(kAudioRate);
    }
    // The second run only starts if the elementary stream was written and no earlier step failed.
    GstElement* pipeline = ok ? launch(text, path, error) : nullptr;
    if (pipeline) {
        g_object_set(adoptRef(gst_bin_get_by_name(GST_BIN(pipeline), "in")).get(), "location", QFile::encodeName(elementary).constData(),
                     nullptr);
        ok = gst_element_set_state(pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
        // finish runs even if the state change failed, so the pipeline is always released.
        ok = finish(pipeline, error) && ok;
    }
    QFile::remove(elementary);
    return pipeline && ok;
}

GstElement* ClipGenerator::launch(const QString& text, const QString& path, QString* error)
{
    GstRef<GError> parseError;
    // Any parse error rejects the text, even one reported together with a pipeline, and the GstRef
    // drops whatever was built.
    GstRef<GstElement> pipeline = adoptRef(gst_parse_launch(text.toUtf8().constData(), parseError.out()));
    if (parseError) {
        setError(error, QString::fromUtf8(parseError->message));
        return nullptr;
    }
    // Every pipeline text names its file sink "sink".
    g_object_set(adoptRef(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink")).get(), "location", QFile::encodeName(path).constData(), nullptr);
    // The reference passes to the caller, who must hand it to finish.
    return pipeline.release();
}

bool ClipGenerator::finish(GstElement* pipeline, QString* error)
{
    // Taking ownership here unrefs the pipeline on every return path.
    const GstRef<GstElement> owned = adoptRef(pipeline);
    bool ok = true;
    {
        const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(pipeline));
        // Waits up to the timeout for the first EOS or error; all other bus messages are skipped.
        const GstRef<GstMessage> done = adoptRef(gst_bus_timed_pop_filtered(bus.get(), kEncodeTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        if (!done) {
            ok = false;
            setError(error, QStringLiteral("Encoding timed out"));
        } else if (GST_MESSAGE_TYPE(done.get()) == GST_MESSAGE_ERROR) {
            GstRef<GError> e;
            gst_message_parse_error(done.get(), e.out(), nullptr);
            setError(error, QString::fromUtf8(e ? e->message : "encoding failed"));
            ok = false;
        }
    }
    // The pipeline is set to NULL before the last reference drops, so the file sink closes its
    // file.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return ok;
}

}  // namespace zm::mediagen
