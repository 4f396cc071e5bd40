#include "tests/support/MediaProbe.h"

#include <QFileInfo>
#include <QUrl>
#include <gst/pbutils/pbutils.h>

namespace zmtest {

namespace {

QString capsName(GstCaps* caps)
{
    if (!caps || gst_caps_is_empty(caps) || gst_caps_is_any(caps)) return {};
    return QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
}

void readTag(const GstTagList* tags, const char* tag, QString& out)
{
    gchar* value = nullptr;
    if (out.isEmpty() && tags && gst_tag_list_get_string(tags, tag, &value)) out = QString::fromUtf8(value);
    g_free(value);
}

void readTags(const GstTagList* tags, MediaFacts& facts)
{
    readTag(tags, GST_TAG_TITLE, facts.title);
    readTag(tags, GST_TAG_ARTIST, facts.artist);
    readTag(tags, GST_TAG_COPYRIGHT, facts.copyright);
}

StreamFacts streamFacts(GstDiscovererStreamInfo* info)
{
    StreamFacts s;
    GstCaps* caps = gst_discoverer_stream_info_get_caps(info);
    s.mediaType = capsName(caps);
    if (caps) gst_caps_unref(caps);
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
    GError* error = nullptr;
    GstDiscoverer* discoverer = gst_discoverer_new(GstClockTime(timeoutMs) * GST_MSECOND, &error);
    if (!discoverer) {
        facts.error = QString::fromUtf8(error ? error->message : "no discoverer");
        if (error) g_error_free(error);
        return facts;
    }
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    GstDiscovererInfo* info = gst_discoverer_discover_uri(discoverer, uri.constData(), &error);
    if (error) {
        facts.error = QString::fromUtf8(error->message);
        g_error_free(error);
    }
    if (info && gst_discoverer_info_get_result(info) == GST_DISCOVERER_OK) {
        facts.ok = true;
        facts.duration = static_cast<std::int64_t>(gst_discoverer_info_get_duration(info));
        readTags(gst_discoverer_info_get_tags(info), facts);
        GstDiscovererStreamInfo* top = gst_discoverer_info_get_stream_info(info);
        if (top) {
            GstCaps* caps = gst_discoverer_stream_info_get_caps(top);
            facts.container = capsName(caps);
            if (caps) gst_caps_unref(caps);
            gst_discoverer_stream_info_unref(top);
        }
        GList* streams = gst_discoverer_info_get_stream_list(info);
        for (GList* l = streams; l; l = l->next) {
            auto* s = static_cast<GstDiscovererStreamInfo*>(l->data);
            if (GST_IS_DISCOVERER_CONTAINER_INFO(s)) continue;
            facts.streams.push_back(streamFacts(s));
            readTags(gst_discoverer_stream_info_get_tags(s), facts);
        }
        gst_discoverer_stream_info_list_free(streams);
    }
    if (info) gst_discoverer_info_unref(info);
    g_object_unref(discoverer);
    return facts;
}

}  // namespace zmtest
