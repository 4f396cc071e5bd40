// zmMaker, the authoring program.

#include "maker/editor/EditingWindow.h"
#include "maker/shell/MakerStartup.h"
#include "maker/shell/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // These are set before startup, so anything that reads the organization and application names
    // sees these values.
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmMaker"));
    zm::maker::SingleInstance instance(QStringLiteral("zmMaker"));
    // Every document opens in an editing window.
    auto started = zm::maker::startMaker(zm::maker::commandLinePath(QCoreApplication::arguments()), instance,
                                         &zm::maker::EditingWindow::install);
    // When startup gives no frame, the program exits with startMaker's code and the event loop
    // never runs.
    if (!started.frame) return started.exitCode;
    return app.exec();
}
