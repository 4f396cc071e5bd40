#pragma once
// Makes test clips with GStreamer (appsrc, each frame's number drawn as a bar code) and keeps
// them in a cache folder: a clip is generated once and reused by every later test run.

#include "tools/mediagen/ClipSpec.h"

#include <QString>

typedef struct _GstElement GstElement;

namespace zm::mediagen {

class ClipGenerator {
public:
    // The cache: ZM_TEST_MEDIA_DIR, else a folder under the temporary folder.
    static QString cacheDir();
    // The clip's path, generating it first when the cache lacks it; empty with `error` set on failure.
    static QString ensure(const ClipSpec& clipSpec, QString* error = nullptr);
    static QString ensure(const ClipSpec& clipSpec, const QString& dir, QString* error);
    // Writes the clip to `path` (replaced as a whole; never half-written).
    static bool generate(const ClipSpec& clipSpec, const QString& path, QString* error);
    // Whether this machine's GStreamer has what the container needs.
    static bool available(Container container);

private:
    static QString pipelineText(const ClipSpec& clipSpec);
    static bool encode(const ClipSpec& clipSpec, const QString& path, QString* error);
    static bool encodeWithFfmpeg(const ClipSpec& clipSpec, const QString& path, QString* error);
    static bool encodeViaElementaryStream(const ClipSpec& clipSpec, const QString& path, QString* error);
    // A pipeline from its text with its file sink writing `path`; null with `error` set on failure.
    static GstElement* launch(const QString& text, const QString& path, QString* error);
    // Waits (bounded) for the pipeline's end or error, then stops and releases it.
    static bool finish(GstElement* pipeline, QString* error);
};

}  // namespace zm::mediagen
