#pragma once
// Generated media for the control's real-manager tests and benchmark: a clip from the test-media
// generator and a content file over it written through zmData.

#include <QRect>
#include <QString>
#include <vector>

namespace zmtest {

// A motion-JPEG AVI clip of `frames` frames at 25 per second; empty when this machine cannot make it.
QString controlClip(int width, int height, int frames);

struct HotspotSpec {
    QString name;
    QRect box;  // video pixels
    int action = 0;
    QString link;
    QString description;
};

// Writes a content file at `path` naming `videoName` (relative to the file) with one rectangle
// hotspot per spec over the whole clip; false on failure.
bool writeContentFile(const QString& path, const QString& videoName, int width, int height, int frames,
                      const std::vector<HotspotSpec>& hotspots);

}  // namespace zmtest
