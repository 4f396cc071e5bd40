/*
 * Turns a command line into a program and argument list with QProcess::splitCommand, then starts
 * the program detached with its standard input taken from the null device; startCommandLine chains
 * these two steps.
 */
#include "platform/system/ProgramLauncher.h"

#include <QProcess>

namespace zm {

ProgramLauncher::Command ProgramLauncher::split(const QString& commandLine)
{
    const QStringList parts = QProcess::splitCommand(commandLine);
    Command c;
    // A blank or empty line leaves the Command empty, and start then refuses it.
    if (parts.isEmpty()) return c;
    c.program = parts.front();
    c.arguments = parts.mid(1);
    return c;
}

bool ProgramLauncher::start(const Command& command, QString* error)
{
    if (command.program.isEmpty()) {
        if (error) *error = QStringLiteral("No program named");
        return false;
    }
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    // The detached program reads nothing from this process's input.
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // pid is filled in but not used; the result only tells whether the start worked.
    if (!process.startDetached(&pid)) {
        if (error) *error = process.errorString();
        return false;
    }
    return true;
}

bool ProgramLauncher::startCommandLine(const QString& commandLine, QString* error)
{
    return start(split(commandLine), error);
}

}  // namespace zm
