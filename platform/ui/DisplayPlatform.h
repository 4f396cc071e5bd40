#pragma once
// Which of Qt's platforms a program with windows asks for. Qt's default platform aborts the
// program when it finds no display; a program that also works without one (a page host, a demo)
// asks for the offscreen platform itself then, unless the user named a platform.

#include <QByteArray>

namespace zm {

class DisplayPlatform {
public:
    // The platform to ask for: "offscreen" when `platform` (QT_QPA_PLATFORM) is empty and neither
    // `display` (DISPLAY) nor `waylandDisplay` (WAYLAND_DISPLAY) names a display; otherwise empty,
    // which leaves the choice to the user and Qt.
    static QByteArray choose(const QByteArray& platform, const QByteArray& display, const QByteArray& waylandDisplay);
    // choose() on this process's environment, applied to it; true when it asked for offscreen.
    // Call it before the QApplication is made.
    static bool useOffscreenWithoutDisplay();
};

}  // namespace zm
