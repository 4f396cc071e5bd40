/*
 * Implements the shared media test helpers: clip generation, a frame log fed by a buffer probe on
 * the pipeline's raw-video appsink, and a graph wrapper whose waits read frame numbers back from
 * the pictures themselves. PlayedFrames and its probe share one Log through a heap-held
 * shared_ptr, so the log stays alive while the streaming thread may still be inside the probe.
 * OpenGraph renders its file in the constructor, and every later call queries that graph through
 * as(). runAndRead attaches a PlayedFrames before Run so that no played frame is missed, and
 * pauses before reading the log.
 */
#include "tests/platform/media/MediaTestSupport.h"

#include "platform/automation/ErrorInfo.h"
#include "platform/media/GstRef.h"
#include "platform/system/Pump.h"
#include "platform/ui/Canvas.h"
#include "tools/mediagen/FrameCode.h"

#include <gst/video/video.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace zm::test {

QString clipPath(const mediagen::ClipSpec& clipSpec)
{
    QString error;
    const QString path = mediagen::ClipGenerator::ensure(clipSpec, &error);
    EXPECT_FALSE(path.isEmpty()) << clipSpec.fileName().toStdString() << ": " << error.toStdString();
    return path;
}

namespace {

// The appsink the video branch ends in: the one whose input is raw video.
GstRef<GstPad> videoSinkPad(GstElement* pipeline)
{
    if (!pipeline) return {};
    // Recursing finds appsinks inside nested bins; a resync or error from the iterator ends the
    // search with nothing found.
    const GstRef<GstIterator> it = adoptRef(gst_bin_iterate_recurse(GST_BIN(pipeline)));
    GValue item = G_VALUE_INIT;
    GstRef<GstPad> found;
    while (!found && gst_iterator_next(it.get(), &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        const GstElementFactory* factory = gst_element_get_factory(element);
        if (factory && g_strcmp0(GST_OBJECT_NAME(factory), "appsink") == 0) {
            GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(element, "sink"));
            const GstRef<GstCaps> caps = adoptRef(pad ? gst_pad_get_current_caps(pad.get()) : nullptr);
            // A sink qualifies only once it has negotiated caps: before that its current caps are
            // null and it is passed over, as is an appsink carrying audio.
            if (caps && gst_structure_has_name(gst_caps_get_structure(caps.get(), 0), "video/x-raw")) found = std::move(pad);
        }
        // Releases the element reference held by item before the iterator fills it again.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    return found;
}

}  // namespace

PlayedFrames::PlayedFrames(GstElement* pipeline)
{
    GstRef<GstPad> pad = videoSinkPad(pipeline);
    EXPECT_TRUE(pad) << "the pipeline has no video sink";
    if (!pad) return;
    log_->clock.start();
    // The reference moves into pad_; the destructor drops it after removing the probe.
    pad_ = pad.release();
    // The probe owns its own heap copy of the shared_ptr, deleted by the destroy notify when the
    // probe goes, so Log outlives this object if a callback is still running.
    probe_ = gst_pad_add_probe(pad_, GST_PAD_PROBE_TYPE_BUFFER, &PlayedFrames::arrived, new std::shared_ptr<Log>(log_),
                               [](gpointer log) { delete static_cast<std::shared_ptr<Log>*>(log); });
}

PlayedFrames::~PlayedFrames()
{
    if (!pad_) return;
    gst_pad_remove_probe(pad_, probe_);
    gst_object_unref(pad_);
}

GstPadProbeReturn PlayedFrames::arrived(GstPad* pad, GstPadProbeInfo* info, gpointer data)
{
    Log* log = static_cast<std::shared_ptr<Log>*>(data)->get();
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    const GstRef<GstCaps> caps = adoptRef(gst_pad_get_current_caps(pad));
    GstVideoInfo video;
    GstVideoFrame frame;
    int number = -1;
    // When caps, video info or mapping fail, -1 is logged for the frame, so the log still has one
    // entry per arrival; the image wraps the mapped plane without copying and is read before the
    // unmap.
    if (caps && gst_video_info_from_caps(&video, caps.get()) && gst_video_frame_map(&frame, &video, buffer, GST_MAP_READ)) {
        const QImage image(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)), GST_VIDEO_FRAME_WIDTH(&frame),
                           GST_VIDEO_FRAME_HEIGHT(&frame), GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32);
        number = mediagen::FrameCode::read(image);
        gst_video_frame_unmap(&frame);
    }
    std::lock_guard lock(log->mutex);
    log->numbers.push_back(number);
    // Milliseconds since the constructor started the clock.
    log->times.push_back(log->clock.elapsed());
    return GST_PAD_PROBE_OK;
}

std::vector<int> PlayedFrames::numbers() const
{
    std::lock_guard lock(log_->mutex);
    return log_->numbers;
}

std::vector<qint64> PlayedFrames::times() const
{
    std::lock_guard lock(log_->mutex);
    return log_->times;
}

bool PlayedFrames::waitFor(std::size_t count, int timeoutMs) const
{
    WaitLoop loop;
    loop.setPollInterval(2);
    return loop.wait(timeoutMs, [&] { return numbers().size() >= count; });
}

OpenGraph::OpenGraph(const QString& file) : graph_(FilterGraph::create())
{
    graph_.query<IMediaGraph>()->setAudioSink(QStringLiteral("fakesink"));
    result_ = graph_->RenderFile(file, QString());
}

bool OpenGraph::waitPresented(int timeoutMs)
{
    auto m = media();
    auto* canvas = qobject_cast<Canvas*>(m->videoWidget());
    if (!canvas) return false;
    WaitLoop loop;
    loop.wakeOn(canvas, &Canvas::framePresented);
    // Woken on each framePresented; done once the canvas serial caught up with the frames
    // presented, e.g. serial 11 against 12 presented keeps waiting.
    return loop.wait(timeoutMs, [&] { return canvas->frameSerial() >= m->presentedFrames(); });
}

int OpenGraph::showAt(double seconds)
{
    if (const HRESULT r = as<IMediaPosition>()->put_CurrentPosition(seconds); failed(r)) {
        ADD_FAILURE() << "put_CurrentPosition(" << seconds << ") failed: " << std::hex << r << " "
                      << takeErrorInfo(r).description.toStdString();
        // -2 and -3 tell a failed put and a timed-out wait apart from -1, an unreadable frame.
        return -2;
    }
    if (!waitPresented()) return -3;
    return shownNumber();
}

int OpenGraph::shownNumber()
{
    return mediagen::FrameCode::read(media()->lastFrame());
}

bool OpenGraph::holdUntilPlayed(double seconds, int timeoutMs)
{
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto played = [&] {
        double p = -1;
        return succeeded(as<IMediaPosition>()->get_CurrentPosition(&p)) && p >= seconds;
    };
    while (!played()) {
        if (std::chrono::steady_clock::now() > bound) return false;
        // Sleeps without handling events, unlike the WaitLoop waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::vector<int> OpenGraph::runAndRead(std::size_t count)
{
    const PlayedFrames played(media()->pipeline());
    if (!played.attached()) return {};
    // The bound grows by 200 ms per frame: 20 frames give 14000 ms.
    if (succeeded(as<IMediaControl>()->Run())) played.waitFor(count, 10000 + int(count) * 200);
    as<IMediaControl>()->Pause();
    std::vector<int> numbers = played.numbers();
    // Frames that arrived between the wait and the Pause are trimmed, so at most count numbers
    // return; fewer when the bound passed.
    numbers.resize(std::min(numbers.size(), count));
    return numbers;
}

}  // namespace zm::test
