/*
 * Makes media for the control tests: controlClip has the clip generator produce a motion-JPEG AVI
 * of the given size and frame count, and contentBeside copies such a clip into a folder with a
 * content file that names it.
 */
#include "tests/control/ControlMedia.h"

#include "tools/mediagen/ClipGenerator.h"

#include <QDir>
#include <QFile>

namespace zmtest {

QString controlClip(int width, int height, int frames)
{
    zm::mediagen::ClipSpec clipSpec;
    clipSpec.container = zm::mediagen::Container::AviMjpeg;
    clipSpec.width = width;
    clipSpec.height = height;
    clipSpec.frames = frames;
    return zm::mediagen::ClipGenerator::ensure(clipSpec);
}

QString contentBeside(const QString& dir, const QString& clip, const QString& name, ContentSpec contentSpec)
{
    const QString video = QDir(dir).filePath(QStringLiteral("clip.avi"));
    // An existing clip.avi in the folder is kept rather than copied over.
    if (clip.isEmpty() || (!QFile::exists(video) && !QFile::copy(clip, video))) return {};
    contentSpec.videoUrl = QStringLiteral("clip.avi");
    const QString path = QDir(dir).filePath(name);
    return writeContent(path, contentSpec) ? path : QString();
}

}  // namespace zmtest
