#include "tests/control/ControlMedia.h"

#include "tools/mediagen/ClipGenerator.h"

#include <QDir>
#include <QFile>

namespace zmtest {

QString controlClip(int width, int height, int frames)
{
    zm::mediagen::ClipSpec spec;
    spec.container = zm::mediagen::Container::AviMjpeg;
    spec.width = width;
    spec.height = height;
    spec.frames = frames;
    return zm::mediagen::ClipGenerator::ensure(spec);
}

QString contentBeside(const QString& dir, const QString& clip, const QString& name, ContentSpec spec)
{
    const QString video = QDir(dir).filePath(QStringLiteral("clip.avi"));
    if (clip.isEmpty() || (!QFile::exists(video) && !QFile::copy(clip, video))) return {};
    spec.videoUrl = QStringLiteral("clip.avi");
    const QString path = QDir(dir).filePath(name);
    return writeContent(path, spec) ? path : QString();
}

}  // namespace zmtest
