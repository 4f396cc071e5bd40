// The Qt + GStreamer side of the start benchmark: the least a Qt program needs to play one clip in
// a window of its own. playbin decodes into an appsink; each frame goes to the user-interface
// thread as a QImage and is painted in a plain widget. The program writes "first-frame" on stderr
// when a paint has drawn the first frame, as zmPlayer's probe does.
//
// bare_qt_player URI

#include "bench/player/bare/FrameView.h"

#include <QApplication>
#include <QImage>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstdlib>

namespace {

GstFlowReturn hand(GstSample* sample, FrameView* view)
{
    if (!sample) return GST_FLOW_ERROR;
    GstVideoInfo info;
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const QImage frame = QImage(map.data, info.width, info.height, int(info.stride[0]), QImage::Format_RGB32).copy();
        gst_buffer_unmap(buffer, &map);
        QMetaObject::invokeMethod(view, [view, frame] { view->show(frame); }, Qt::QueuedConnection);
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstFlowReturn onPreroll(GstAppSink* sink, gpointer view)
{
    return hand(gst_app_sink_pull_preroll(sink), static_cast<FrameView*>(view));
}

GstFlowReturn onSample(GstAppSink* sink, gpointer view)
{
    return hand(gst_app_sink_pull_sample(sink), static_cast<FrameView*>(view));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) return 1;
    gst_init(nullptr, nullptr);
    FrameView view;
    view.resize(640, 480);
    view.show();
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* video = gst_element_factory_make("appsink", nullptr);
    GstElement* audio = gst_element_factory_make("fakesink", nullptr);
    if (!playbin || !video || !audio) return 2;
    GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
    g_object_set(video, "caps", caps, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    g_object_set(audio, "sync", TRUE, nullptr);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = onPreroll;
    callbacks.new_sample = onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(video), &callbacks, &view, nullptr);
    g_object_set(playbin, "uri", argv[1], "video-sink", video, "audio-sink", audio, nullptr);
    gst_element_set_state(playbin, GST_STATE_PLAYING);
    return app.exec();
}
