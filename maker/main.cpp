// zmMaker, the authoring program.

#include "maker/shell/MakerStartup.h"
#include "maker/shell/SingleInstance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmMaker"));
    zm::maker::SingleInstance instance(QStringLiteral("zmMaker"));
    auto started = zm::maker::startMaker(zm::maker::commandLinePath(QCoreApplication::arguments()), instance);
    if (!started.frame) return started.exitCode;
    return app.exec();
}
