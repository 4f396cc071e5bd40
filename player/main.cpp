// zmPlayer, the stand-alone player.

#include "player/shell/OpenRoad.h"
#include "player/shell/PlayerWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmPlayer"));
    zm::player::PlayerWindow window;
    if (!window.load()) return 1;
    window.show();
    window.openCommandLine(zm::player::OpenRoad::commandLineName(QCoreApplication::arguments()));
    return app.exec();
}
