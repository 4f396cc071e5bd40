#pragma once
// Starts programs the system is asked to run (the start-a-program action, system information,
// the browser hand-off): a command line is split into program and arguments and the program is
// started directly, never through a shell, so nothing in it is interpreted as shell syntax.

#include <QString>
#include <QStringList>

namespace zm {

class ProgramLauncher {
public:
    struct Command {
        QString program;
        QStringList arguments;
    };
    // Splits a command line the way the desktop does: blanks separate, double quotes group,
    // "" inside quotes is one quote. Empty program when the line holds nothing.
    static Command split(const QString& commandLine);
    // Starts the program detached from this process. False (with `error` set) when the line is
    // empty or the program cannot be started.
    static bool start(const Command& command, QString* error = nullptr);
    static bool startCommandLine(const QString& commandLine, QString* error = nullptr);
};

}  // namespace zm
