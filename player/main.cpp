// zmPlayer, the stand-alone player.

#include "platform/media/MediaPipeline.h"
#include "platform/system/BackgroundStart.h"
#include "platform/ui/FontConfiguration.h"
#include "player/shell/OpenRoad.h"
#include "player/shell/PlayerWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // What the first text and the first open need but no window does (the font configuration,
    // GStreamer's plug-in registry) loads on worker threads while the window is built.
    zm::BackgroundStart warmUp({[] { zm::FontConfiguration::load(); }, [] { zm::MediaPipeline::initialise(); }});
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmPlayer"));
    zm::player::PlayerWindow window;
    if (!window.load()) return 1;
    window.show();
    window.openCommandLine(zm::player::OpenRoad::commandLineName(QCoreApplication::arguments()));
    return app.exec();
}
