// Hands one link to the desktop's default browser, as the player does, in a process of its own
// (GIO reads the desktop's defaults once per process), and prints what became of it:
// "launched <program>|<argument>|..." for a recorded start ("record <link>") and "told <text>|<title>"
// for each message. "start <link>" starts the browser for real and waits for its watch to end.

#include "platform/system/BrowserHandoff.h"
#include "platform/system/ProgramWatch.h"
#include "platform/system/Pump.h"
#include "platform/system/ScriptedPrompts.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    const bool record = qstrcmp(argv[1], "record") == 0;
    zm::ScriptedPrompts prompts;
    QStringList out;
    if (record) {
        zm::BrowserHandoff::setLauncher([&out](const zm::ProgramLauncher::Command& c, QString*) {
            out << QStringLiteral("launched ") + (QStringList{c.program} + c.arguments).join(QLatin1Char('|'));
            return true;
        });
    }
    zm::BrowserHandoff().openInDefaultBrowser(QString::fromLocal8Bit(argv[2]));
    zm::WaitLoop loop;
    loop.setPollInterval(10);
    if (!loop.wait(30000, [] { return zm::ProgramWatch::watching() == 0; })) return 3;
    zm::Pump::run();
    for (const auto& shown : prompts.shown()) out << QStringLiteral("told ") + shown.text + QLatin1Char('|') + shown.title;
    std::printf("%s\n", out.join(QLatin1Char('\n')).toLocal8Bit().constData());
    return 0;
}
