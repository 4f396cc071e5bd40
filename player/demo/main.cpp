// zmPlayerDemo CONTENT.zmf SCREENSHOT.png: the player's demo run for a machine without a display.

#include "player/demo/DemoTour.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    // Offscreen is chosen only when the caller named no platform, and it is set before
    // QApplication reads the variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // These are the same names the stand-alone player sets, so settings are looked up under the
    // same application.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmPlayer"));
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        out << "usage: zmPlayerDemo CONTENT.zmf SCREENSHOT.png\n";
        // Exit code 2 for wrong usage keeps it apart from the tour's 1.
        return 2;
    }
    return zm::player::DemoTour(QFileInfo(args[1]).absoluteFilePath(), args[2], out).run();
}
