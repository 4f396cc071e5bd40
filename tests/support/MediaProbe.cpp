#include "tests/support/MediaProbe.h"

#include "platform/media/GstRef.h"

#include <QFileInfo>
#include <QUrl>
#include <gst/pbutils/pbutils.h>

namespace zm {
// Lets GstRef manage the discoverer's info objects with the GObject traits, as they are GObject
// types.
template <>
struct GstRefTraits<GstDiscoverer> : GObjectTraits<GstDiscoverer> {};
template <>
struct GstRefTraits<GstDiscovererInfo> : GObjectTraits<GstDiscovererInfo> {};
template <>
struct GstRefTraits<GstDiscovererStreamInfo> : GObjectTraits<GstDiscovererStreamInfo> {};
}  // namespace zm

namespace zmtest {

using zm::adoptRef;
using zm::GstRef;

namespace {

// Gives the name of the first caps structure, e.g. "video/x-raw". It is empty for null, empty or
// ANY caps.
QString capsName(GstCaps* caps)
{
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return {};
    return QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
}

// Fills the field only while it is empty, so a tag read earlier is never overwritten by a later
// source.
void readTag(const GstTagList* tags, const char* tag, QString& out)
{
    GstRef<gchar> value;
    if (out.isEmpty() && tags && gst_tag_list_get_string(tags, tag, value.out())) out = QString::fromUtf8(value.get());
}

void readTags(const GstTagList* tags, MediaFacts& facts)
{
    readTag(tags, GST_TAG_TITLE, facts.title);
    readTag(tags, GST_TAG_ARTIST, facts.artist);
    readTag(tags, GST_TAG_COPYRIGHT, facts.copyright);
}

// Size and frame rate are filled only for video streams and channels only for audio streams. Other
// fields keep their defaults.
StreamFacts streamFacts(GstDiscovererStreamInfo* info)
{
    StreamFacts s;
    // The caps come back as a new reference, which adoptRef takes over.
    s.mediaType = capsName(adoptRef(gst_discoverer_stream_info_get_caps(info)).get());
    if (GST_IS_DISCOVERER_VIDEO_INFO(info)) {
        auto* v = GST_DISCOVERER_VIDEO_INFO(info);
        s.width = int(gst_discoverer_video_info_get_width(v));
        s.height = int(gst_discoverer_video_info_get_height(v));
        s.rateNum = int(gst_discoverer_video_info_get_framerate_num(v));
        s.rateDen = int(gst_discoverer_video_info_get_framerate_denom(v));
    } else if (GST_IS_DISCOVERER_AUDIO_INFO(info)) {
        s.channels = int(gst_discoverer_audio_info_get_channels(GST_DISCOVERER_AUDIO_INFO(info)));
    }
    return s;
}

}  // namespace

// Returns the first stream, in discovery order, whose media type starts with the prefix, e.g.
// "audio/". It returns null if none does. The pointer refers into streams.
const StreamFacts* MediaFacts::stream(const QString& prefix) const
{
    for (const auto& s : streams)
        if (s.mediaType.startsWith(prefix)) return &s;
    return nullptr;
}

MediaFacts probeMedia(const QString& path, int timeoutMs)
{
    MediaFacts facts;
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
    GstRef<GError> error;
    // The timeout is converted from milliseconds to clock time, e.g. 5000 ms gives 5 × 10^9 ns.
    const GstRef<GstDiscoverer> discoverer = adoptRef(gst_discoverer_new(GstClockTime(timeoutMs) * GST_MSECOND, error.out()));
    if (!discoverer) {
        facts.error = QString::fromUtf8(error ? error->message : "no discoverer");
        return facts;
    }
    // The discoverer takes a URI, so the path is made absolute and encoded as a file URL.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    const GstRef<GstDiscovererInfo> info = adoptRef(gst_discoverer_discover_uri(discoverer.get(), uri.constData(), error.out()));
    // An error is recorded even when info comes back, so error can be set while ok stays false.
    if (error) facts.error = QString::fromUtf8(error->message);
    if (info && gst_discoverer_info_get_result(info.get()) == GST_DISCOVERER_OK) {
        facts.ok = true;
        facts.duration = static_cast<std::int64_t>(gst_discoverer_info_get_duration(info.get()));
        readTags(gst_discoverer_info_get_tags(info.get()), facts);
        // The top-level stream info describes the outermost layer, and its caps name the
        // container.
        if (const GstRef<GstDiscovererStreamInfo> top = adoptRef(gst_discoverer_info_get_stream_info(info.get())))
            facts.container = capsName(adoptRef(gst_discoverer_stream_info_get_caps(top.get())).get());
        // The list includes containers, which are skipped, so streams holds only leaf streams. The
        // list and its references are freed below.
        GList* streams = gst_discoverer_info_get_stream_list(info.get());
        for (GList* l = streams; l; l = l->next) {
            auto* s = static_cast<GstDiscovererStreamInfo*>(l->data);
            if (GST_IS_DISCOVERER_CONTAINER_INFO(s)) continue;
            facts.streams.push_back(streamFacts(s));
            readTags(gst_discoverer_stream_info_get_tags(s), facts);
        }
        gst_discoverer_stream_info_list_free(streams);
    }
    return facts;
}

}  // namespace zmtest
