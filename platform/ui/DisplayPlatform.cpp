/*
 * Picks Qt's offscreen platform only when nothing names a platform or a display, and writes that
 * choice into the environment.
 */
#include "platform/ui/DisplayPlatform.h"

#include <QtGlobal>

namespace zm {

QByteArray DisplayPlatform::choose(const QByteArray& platform, const QByteArray& display, const QByteArray& waylandDisplay)
{
    // Any non-empty value leaves the choice to Qt.
    if (!platform.isEmpty() || !display.isEmpty() || !waylandDisplay.isEmpty()) return {};
    return QByteArrayLiteral("offscreen");
}

bool DisplayPlatform::useOffscreenWithoutDisplay()
{
    const QByteArray chosen = choose(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (chosen.isEmpty()) return false;
    // This only takes effect before the QApplication is created.
    qputenv("QT_QPA_PLATFORM", chosen);
    return true;
}

}  // namespace zm
