#pragma once
// Writes the demo scene as a motion-JPEG AVI clip.

#include <QString>

namespace zm::demo {

class DemoClip {
public:
    // Writes the clip to `path` (a temporary file renamed over it); false with `error` set on failure.
    static bool write(const QString& path, QString* error);
};

}  // namespace zm::demo
