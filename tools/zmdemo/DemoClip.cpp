/*
 * Renders the demo scene's frames into a Motion-JPEG AVI. Each frame becomes a timed buffer pushed
 * through appsrc, videoconvert, jpegenc and avimux into a ".part" file. That file is renamed onto
 * the requested path only when the pipeline reaches its end of stream.
 */
#include "tools/zmdemo/DemoClip.h"

#include "platform/demo/DemoScene.h"
#include "platform/media/GstRef.h"

#include <QFile>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <cstdio>

namespace zm::demo {

namespace {

GstBuffer* frameBuffer(int frame)
{
    // Frames are numbered from 1, so frame f starts at (f - 1) / kRate seconds: at 25 frames a
    // second, frame 3 starts at 80 ms and each frame lasts 40 ms.
    const QImage picture = DemoScene::picture(frame);
    const gsize size = gsize(picture.sizeInBytes());
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, size, nullptr);
    gst_buffer_fill(buffer, 0, picture.constBits(), size);
    GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(frame - 1, GST_SECOND, DemoScene::kRate);
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, DemoScene::kRate);
    return buffer;
}

}  // namespace

bool DemoClip::write(const QString& path, QString* error)
{
    // gst_init may be called again after GStreamer is set up, so this works whether or not the
    // caller initialised it.
    gst_init(nullptr, nullptr);
    const QString temp = path + QStringLiteral(".part");
    GstElement* src = gst_element_factory_make("appsrc", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* encoder = gst_element_factory_make("jpegenc", nullptr);
    GstElement* mux = gst_element_factory_make("avimux", nullptr);
    GstElement* sink = gst_element_factory_make("filesink", nullptr);
    GstRef<GstElement> pipeline = adoptRef(gst_pipeline_new("demo-clip"));
    if (!src || !convert || !encoder || !mux || !sink) {
        for (GstElement* e : {src, convert, encoder, mux, sink}) adoptRef(e);  // drops the floating ones made
        *error = QStringLiteral("GStreamer lacks appsrc, videoconvert, jpegenc, avimux or filesink");
        return false;
    }
    gst_bin_add_many(GST_BIN(pipeline.get()), src, convert, encoder, mux, sink, nullptr);
    if (!gst_element_link_many(src, convert, encoder, mux, sink, nullptr)) {
        *error = QStringLiteral("Cannot link the encoding pipeline");
        return false;
    }
    // The caps declare BGRx frames at the scene's size and rate, and each buffer is as long as the
    // scene's picture, so the picture's layout has to match them.
    const GstRef<GstCaps> caps = adoptRef(gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, DemoScene::kWidth,
                                                               "height", G_TYPE_INT, DemoScene::kHeight, "framerate", GST_TYPE_FRACTION,
                                                               DemoScene::kRate, 1, nullptr));
    // Blocking makes each push wait while appsrc's queue is full instead of growing it.
    g_object_set(src, "caps", caps.get(), "format", GST_FORMAT_TIME, "block", TRUE, nullptr);
    g_object_set(encoder, "quality", 90, nullptr);
    g_object_set(sink, "location", QFile::encodeName(temp).constData(), nullptr);

    bool ok = gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
    // Pushing stops at the first refused buffer; appsrc takes each buffer whether it accepts it or
    // not.
    for (int f = 1; ok && f <= DemoScene::kFrames; ++f) ok = gst_app_src_push_buffer(GST_APP_SRC(src), frameBuffer(f)) == GST_FLOW_OK;
    // Sent even after a failed push, so the pipeline is told to end either way.
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    {
        const GstRef<GstBus> bus = adoptRef(gst_element_get_bus(pipeline.get()));
        const GstRef<GstMessage> msg = adoptRef(gst_bus_timed_pop_filtered(bus.get(), 60 * GST_SECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        // Any error, or no message within 60 s, counts as failure.
        ok = ok && msg && GST_MESSAGE_TYPE(msg.get()) == GST_MESSAGE_EOS;
    }
    // The file is complete only once the pipeline has stopped.
    gst_element_set_state(pipeline.get(), GST_STATE_NULL);
    pipeline.reset();
    // The rename puts the finished file under path in one step; on any failure the partial file is
    // removed and path is left untouched.
    if (ok) ok = std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok) {
        QFile::remove(temp);
        *error = QStringLiteral("Cannot write the demo clip %1").arg(path);
    }
    return ok;
}

}  // namespace zm::demo
