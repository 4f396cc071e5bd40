#pragma once
// Media for the control's real-manager tests and benchmark: a generated clip, and a content file
// over it written with the manager tests' content writer.

#include "tests/manager/ContentWriter.h"

namespace zmtest {

// A motion-JPEG AVI clip of `frames` frames at 25 per second; empty when this machine cannot make it.
QString controlClip(int width, int height, int frames);

// `clip` copied into `dir` as "clip.avi" and a content file "name" beside it naming it, with
// `objects` over all its frames; the content file's path, or empty on failure.
QString contentBeside(const QString& dir, const QString& clip, const QString& name, ContentSpec contentSpec);

}  // namespace zmtest
