#include "pipeline/filter/EffectsElement.h"
#include "platform/media/ElementType.h"
#include "platform/media/GstRef.h"

#include <gst/gst.h>
#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstring>

namespace zm::pipeline {

namespace {

GST_DEBUG_CATEGORY_STATIC(effectsDebug);
#define GST_CAT_DEFAULT effectsDebug

struct ZmEffects {
    GstVideoFilter parent;
    std::shared_ptr<EffectsFilterState>* state;
};

struct ZmEffectsClass {
    GstVideoFilterClass parentClass;
};

GstRef<GstElement> topLevel(GstElement* element)
{
    GstRef<GstObject> top = addRef(GST_OBJECT(element));
    while (GstObject* parent = gst_object_get_parent(top.get())) top.reset(parent);
    return adoptRef(GST_ELEMENT(top.release()));
}

// Where the frame itself starts. A frame that begins before the segment comes clipped to it (an
// accurate seek lands in the middle of a frame, and the decoder cuts the frame's time to the
// seek's): its time is then the seek's, which would paint the outline of a later moment than
// the picture. Its end is still its own, so it starts one frame's length before that.
GstClockTime frameStart(GstBuffer* buffer, const GstSegment& segment, const GstVideoInfo& info)
{
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (segment.rate < 0 || pts != segment.start || !GST_BUFFER_DURATION_IS_VALID(buffer) || GST_VIDEO_INFO_FPS_N(&info) <= 0) return pts;
    const GstClockTime length = gst_util_uint64_scale_int(GST_SECOND, GST_VIDEO_INFO_FPS_D(&info), GST_VIDEO_INFO_FPS_N(&info));
    const GstClockTime end = pts + GST_BUFFER_DURATION(buffer);
    return GST_BUFFER_DURATION(buffer) < length && end >= length ? end - length : pts;
}

std::optional<std::int64_t> streamTimeOf(GstVideoFilter* filter, GstBuffer* buffer)
{
    const GstSegment& segment = GST_BASE_TRANSFORM(filter)->segment;
    if (segment.format != GST_FORMAT_TIME || !GST_BUFFER_PTS_IS_VALID(buffer)) return std::nullopt;
    // A frame that starts before the segment: the plain conversion refuses it, the full one gives
    // its time before the start.
    guint64 t = 0;
    const int sign = gst_segment_to_stream_time_full(&segment, GST_FORMAT_TIME, frameStart(buffer, segment, filter->in_info), &t);
    if (sign == 0) return std::nullopt;
    return sign > 0 ? static_cast<std::int64_t>(t) : 0;
}

std::optional<std::int64_t> positionOf(GstElement* element)
{
    const GstRef<GstElement> top = topLevel(element);
    gint64 position = 0;
    const bool ok = top.get() != element && gst_element_query_position(top.get(), GST_FORMAT_TIME, &position) && position >= 0;
    if (!ok) return std::nullopt;
    return position;
}

// The kept frame is the buffer itself, held by a reference: nobody writes into a buffer that
// more than one holds, so its bytes stay as they went on.
class BufferHold final : public FrameHold {
public:
    BufferHold(GstBuffer* buffer, std::size_t offset, std::size_t size) : buffer_(addRef(buffer)), offset_(offset), size_(size) {}
    std::size_t size() const override { return size_; }
    void copyTo(std::uint8_t* out, std::size_t count) const override
    {
        GstMapInfo map;
        if (!gst_buffer_map(buffer_.get(), &map, GST_MAP_READ)) return;
        if (map.size > offset_) std::memcpy(out, map.data + offset_, std::min(count, map.size - offset_));
        gst_buffer_unmap(buffer_.get(), &map);
    }

private:
    GstRef<GstBuffer> buffer_;
    std::size_t offset_;
    std::size_t size_;
};

GstFlowReturn transformFrame(GstVideoFilter* filter, GstVideoFrame* frame)
{
    auto* self = reinterpret_cast<ZmEffects*>(filter);
    auto* data = static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    const auto offset = static_cast<std::size_t>(data - static_cast<std::uint8_t*>(frame->map[0].data));
    const std::size_t size = frame->map[0].size - offset;
    FrameBuffer buffer{data, size, GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0), GST_VIDEO_FRAME_WIDTH(frame), GST_VIDEO_FRAME_HEIGHT(frame),
                       GST_VIDEO_FRAME_COMP_PSTRIDE(frame, 0)};
    FrameClock::Sources sources{[&] { return streamTimeOf(filter, frame->buffer); },
                                [&] { return positionOf(GST_ELEMENT(filter)); }};
    GST_LOG_OBJECT(filter, "frame %dx%d at %" GST_TIME_FORMAT, buffer.width, buffer.height, GST_TIME_ARGS(GST_BUFFER_PTS(frame->buffer)));
    (*self->state)->processFrame(buffer, sources, std::make_shared<BufferHold>(frame->buffer, offset, size));
    return GST_FLOW_OK;
}

GType effectsType();

gpointer parentClass = nullptr;

void finalize(GObject* object)
{
    delete reinterpret_cast<ZmEffects*>(object)->state;
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

void classInit(gpointer klass, gpointer)
{
    parentClass = g_type_class_peek_parent(klass);
    G_OBJECT_CLASS(klass)->finalize = finalize;
    auto* element = GST_ELEMENT_CLASS(klass);
    gst_element_class_set_static_metadata(element, "Image Effects", "Filter/Effect/Video", "Paints hotspot effects onto RGB video", "Zelmarin");
    // 32-bit frames first: they go on to the video sink as they are, with no conversion.
    const GstRef<GstCaps> caps = adoptRef(gst_caps_from_string(GST_VIDEO_CAPS_MAKE("{ BGRx, BGR }")));
    gst_element_class_add_pad_template(element, gst_pad_template_new("sink", GST_PAD_SINK, GST_PAD_ALWAYS, caps.get()));
    gst_element_class_add_pad_template(element, gst_pad_template_new("src", GST_PAD_SRC, GST_PAD_ALWAYS, caps.get()));
    GST_VIDEO_FILTER_CLASS(klass)->transform_frame_ip = transformFrame;
}

void instanceInit(GTypeInstance* instance, gpointer)
{
    reinterpret_cast<ZmEffects*>(instance)->state = new std::shared_ptr<EffectsFilterState>();
}

GType effectsType()
{
    static const GType type = ElementType::registerType({GST_TYPE_VIDEO_FILTER, "ZmEffects", "zmeffects", sizeof(ZmEffectsClass),
                                                         classInit, sizeof(ZmEffects), instanceInit, &effectsDebug,
                                                         "Zelmarin hotspot effects filter"});
    return type;
}

}  // namespace

GstElement* EffectsElement::create(std::shared_ptr<EffectsFilterState> state)
{
    GstElement* element = ElementType::make(effectsType);
    if (!element) return nullptr;
    *reinterpret_cast<ZmEffects*>(element)->state = std::move(state);
    GST_DEBUG_OBJECT(element, "made");
    return element;
}

GraphFacts EffectsElement::factsOf(GstElement* element)
{
    GraphFacts facts;
    if (!element) return facts;
    const GstRef<GstElement> top = topLevel(element);
    facts.inGraph = top.get() != element && GST_IS_PIPELINE(top.get());
    if (facts.inGraph) {
        const GstRef<GstPad> pad = adoptRef(gst_element_get_static_pad(element, "sink"));
        const GstRef<GstCaps> caps = adoptRef(pad ? gst_pad_get_current_caps(pad.get()) : nullptr);
        GstVideoInfo info;
        if (caps && gst_video_info_from_caps(&info, caps.get())) {
            facts.hasBasicVideo = true;
            facts.width = GST_VIDEO_INFO_WIDTH(&info);
            facts.height = GST_VIDEO_INFO_HEIGHT(&info);
            if (GST_VIDEO_INFO_FPS_N(&info) > 0) facts.avgTimePerFrame = double(GST_VIDEO_INFO_FPS_D(&info)) / GST_VIDEO_INFO_FPS_N(&info);
        }
        facts.hasPosition = true;  // a pipeline always answers position queries
        gint64 duration = 0;
        if (gst_element_query_duration(top.get(), GST_FORMAT_TIME, &duration) && duration >= 0) facts.duration = double(duration) * 1e-9;
    }
    return facts;
}

}  // namespace zm::pipeline
