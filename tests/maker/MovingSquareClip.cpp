/*
 * Builds tracking test clips into the test-media cache and reuses them on later runs. at() places
 * the square in each frame and fileName() names the cached file. picture() draws a frame: the
 * frame-coded picture with the red square painted over it. encode() pushes those pictures through
 * a GStreamer pipeline into a JPEG-in-AVI file at 25 frames a second. toProgramStream() re-encodes
 * that AVI with ffmpeg. movingSquareClip() picks between them and writes under a temporary name.
 */
#include "tests/maker/MovingSquareClip.h"

#include "tools/mediagen/ClipGenerator.h"
#include "tools/mediagen/FrameCode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <QDebug>

namespace zmtest {

QRect MovingSquare::at(int frame) const
{
    // Frame 1 puts the square at `left`, and each later frame adds one `step`. With the defaults
    // (left 8, step 2, side 24), frame 60 starts at x 126 and ends by 150, inside the 160-pixel
    // width. The default top is 120 × 5 / 8 = 75, so the square spans rows 75 to 98.
    const int x = left + step * (frame - 1);
    const int y = (top < 0 ? height * 5 / 8 : top) + stepY * (frame - 1);
    return {x, y, side, side};
}

QString MovingSquare::fileName() const
{
    const QString path = QStringLiteral("square-%1x%2-%3f-%4s-%5p").arg(width).arg(height).arg(frames).arg(side).arg(step);
    // Squares that start or move elsewhere are named for it; the first clips keep their names.
    const QString ext = programStream ? QStringLiteral(".mpg") : QStringLiteral(".avi");
    // Clips with the default placement keep the short name, such as square-160x120-60f-24s-2p.avi
    // for all defaults. Any other vertical step, left or top is added to the name, so two
    // placements never share a cached file.
    if (stepY == 0 && left == 8 && top < 0) return path + ext;
    return path + QStringLiteral("-%1dy-%2x%3").arg(stepY).arg(left).arg(top) + ext;
}

namespace {

QImage picture(const MovingSquare& clip, int frame)
{
    // FrameCode numbers frames from 0 while MovingSquare numbers them from 1, hence frame - 1.
    QImage image = zm::mediagen::FrameCode::picture(clip.width, clip.height, frame - 1);
    QPainter p(&image);
    p.fillRect(clip.at(frame), QColor(230, 30, 40));
    return image;
}

bool encode(const MovingSquare& clip, const QString& path, QString& error)
{
    // gst_init may be called again once GStreamer is set up, so each encode can call it.
    gst_init(nullptr, nullptr);
    GError* parseError = nullptr;
    // The pipeline reads timed buffers from the application, converts them to I420 and
    // JPEG-encodes each picture on its own. It then muxes the pictures into AVI and writes the
    // file. src and sink are named so they can be fetched below.
    const QByteArray text = QStringLiteral("appsrc name=src format=time ! videoconvert ! video/x-raw,format=I420 ! "
                                           "jpegenc quality=92 ! avimux ! filesink name=sink")
                                .toUtf8();
    GstElement* pipeline = gst_parse_launch(text.constData(), &parseError);
    if (!pipeline) {
        error = parseError ? QString::fromUtf8(parseError->message) : QStringLiteral("no pipeline");
        if (parseError) g_error_free(parseError);
        return false;
    }
    // gst_bin_get_by_name returns new references, which are released after the pipeline is
    // stopped.
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    g_object_set(sink, "location", QFile::encodeName(path).constData(), nullptr);
    // BGRx matches the byte order of QImage::Format_RGB32 on little-endian machines, which is what
    // the frames are converted to below. The rate is fixed at 25/1 whatever the clip describes.
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, clip.width, "height",
                                        G_TYPE_INT, clip.height, "framerate", GST_TYPE_FRACTION, 25, 1, nullptr);
    g_object_set(src, "caps", caps, nullptr);
    gst_caps_unref(caps);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (int f = 1; f <= clip.frames; ++f) {
        const QImage image = picture(clip, f).convertToFormat(QImage::Format_RGB32);
        const gsize size = gsize(clip.width) * clip.height * 4;
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        // The copy goes scan line by scan line, so the buffer receives exactly width × 4 bytes per
        // row, with rows packed one after another.
        for (int y = 0; y < clip.height; ++y) memcpy(map.data + gsize(y) * clip.width * 4, image.constScanLine(y), gsize(clip.width) * 4);
        gst_buffer_unmap(buffer, &map);
        // Timestamps come from the frame number: frame 1 at 0, frame 26 at one second, each
        // lasting 1/25 s. push_buffer takes over the buffer, so it is not unreffed here.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(f - 1, GST_SECOND, 25);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, 25);
        gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    }
    // End of stream lets avimux finish the file. The wait lasts up to 120 s and stops at the first
    // EOS or ERROR, and only an EOS counts as success; a timeout leaves msg null and fails too.
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* msg = gst_bus_timed_pop_filtered(bus, 120 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = msg && GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS;
    if (!ok) error = QStringLiteral("encoding failed");
    if (msg) gst_message_unref(msg);
    gst_object_unref(bus);
    // The pipeline is brought to NULL before its last reference is dropped.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return ok;
}

// The same pictures as MPEG-2 with B pictures in a program stream, the way authoring tools write them.
bool toProgramStream(const QString& avi, const QString& path, QString& error)
{
    QProcess ffmpeg;
    // ffmpeg writes MPEG-2 at quantiser 3, with a group of 12 pictures and 2 B pictures between
    // anchors, muxed as a program stream (vob format).
    ffmpeg.start(QStringLiteral("ffmpeg"), {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                            QStringLiteral("-i"), avi, QStringLiteral("-c:v"), QStringLiteral("mpeg2video"), QStringLiteral("-q:v"),
                                            QStringLiteral("3"), QStringLiteral("-g"), QStringLiteral("12"), QStringLiteral("-bf"), QStringLiteral("2"),
                                            QStringLiteral("-f"), QStringLiteral("vob"), path});
    // A run counts as failed if it does not finish within 120 s, crashes or exits non-zero. The
    // error text then carries ffmpeg's stderr and the process error string.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        error = QStringLiteral("ffmpeg: ") + QString::fromLocal8Bit(ffmpeg.readAllStandardError()) + ffmpeg.errorString();
        return false;
    }
    return true;
}

}  // namespace

QString movingSquareClip(const MovingSquare& clip)
{
    const QString dir = zm::mediagen::ClipGenerator::cacheDir();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(clip.fileName());
    // Any non-empty file already at the path is reused without checking its contents.
    if (QFileInfo(path).isFile() && QFileInfo(path).size() > 0) return path;
    // Written under a temporary name and renamed, so a parallel run never sees half a clip.
    const QString part = path + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
    QString error;
    bool made = false;
    if (clip.programStream) {
        // The program stream is made from the AVI variant of the same clip, which this call
        // generates or reuses from the cache first.
        MovingSquare source = clip;
        source.programStream = false;
        const QString avi = movingSquareClip(source);
        made = !avi.isEmpty() && toProgramStream(avi, part, error);
    } else {
        made = encode(clip, part, error);
    }
    if (!made) {
        QFile::remove(part);
        qWarning() << "moving-square clip:" << error;
        return QString();
    }
    // QFile::rename does not replace an existing file, so any old file at the path is removed
    // first.
    QFile::remove(path);
    QFile::rename(part, path);
    return path;
}

}  // namespace zmtest
