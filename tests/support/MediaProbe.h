#pragma once
// What GStreamer's discoverer says of a media file: its container, streams, duration and tags.
// For tests that check files the system wrote.

#include <QString>

#include <cstdint>
#include <vector>

namespace zmtest {

struct StreamFacts {
    QString mediaType;  // the caps' structure name, e.g. "video/x-vp8"
    int width = 0, height = 0;
    int rateNum = 0, rateDen = 1;
    int channels = 0;
};

struct MediaFacts {
    bool ok = false;
    QString error;
    QString container;  // e.g. "video/x-matroska"
    std::int64_t duration = -1;  // ns
    std::vector<StreamFacts> streams;
    QString title, artist, copyright;
    // The first stream whose media type begins with `prefix` (null when none).
    const StreamFacts* stream(const QString& prefix) const;
};

MediaFacts probeMedia(const QString& path, int timeoutMs = 10000);

}  // namespace zmtest
