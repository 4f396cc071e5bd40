/*
 * Runs the external merge program with the image-map plug-in and judges the result. run starts it,
 * waits up to a time limit, reads its exit state and standard error, and counts success only when
 * the output file is new or changed and not empty. The static helpers build the program path, the
 * plug-in folder and the argument list; reasonIn picks the line of standard error that best
 * explains a failure.
 */
#include "maker/shell/MergeTool.h"

#include "platform/system/Pump.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>

namespace zm::maker {

QString MergeTool::program(const QString& programFolder)
{
    return programFolder + QStringLiteral("/rmmerge");
}

QString MergeTool::pluginFolder(const QString& programFolder)
{
    return programFolder + QStringLiteral("/plugins/merge");
}

bool MergeTool::pluginInstalled(const QString& programFolder)
{
    return QFileInfo(pluginFolder(programFolder) + QLatin1Char('/') + QLatin1String(kPlugin)).isFile();
}

QStringList MergeTool::arguments(const QString& map, const QString& audio, const QString& video, const QString& output)
{
    return {QStringLiteral("-f"), QLatin1String(kPlugin), map, audio, video, output};
}

QString MergeTool::reasonIn(const QByteArray& standardError)
{
    // The tool's own prefixed line wins; otherwise the first non-blank line, so "warning\nrmmerge:
    // bad map" gives "rmmerge: bad map".
    const QStringList lines = QString::fromLocal8Bit(standardError).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("rmmerge: "))) return line.trimmed();
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) return line.trimmed();
    return {};
}

MergeTool::Outcome MergeTool::run(const QString& programFolder, const QStringList& arguments, const QString& output, int timeoutMs)
{
    // A file the author chose earlier may already be there: only a new one counts as written.
    const QFileInfo before(output);
    const bool existed = before.exists();
    const QDateTime modified = existed ? before.lastModified() : QDateTime();
    const qint64 size = existed ? before.size() : -1;

    QProcess process;
    // Its standard error is kept for the reason of a failure; its output goes where ours goes.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    bool finished = false;
    // finished is set on either signal because a program that fails to start never emits finished;
    // the wait checks the flag and wakes on both signals.
    QObject::connect(&process, &QProcess::finished, &process, [&finished] { finished = true; });
    QObject::connect(&process, &QProcess::errorOccurred, &process, [&finished](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) finished = true;
    });
    process.start(program(programFolder), arguments);
    WaitLoop wait;
    wait.wakeOn(&process, &QProcess::finished);
    wait.wakeOn(&process, &QProcess::errorOccurred);
    Outcome outcome;
    if (!wait.wait(timeoutMs, [&finished] { return finished; })) {
        process.kill();
        process.waitForFinished(5000);
        // The limit prints in seconds: 90000 ms reads "90 s".
        outcome.reason = QStringLiteral("rmmerge did not end within %1 s and was stopped").arg(timeoutMs / 1000.0);
        return outcome;
    }
    if (process.error() == QProcess::FailedToStart) {
        outcome.reason = QStringLiteral("rmmerge did not start: ") + process.errorString();
        return outcome;
    }
    // Standard error is read before the exit checks so its line can take the place of the plain
    // status text.
    const QString said = reasonIn(process.readAllStandardError());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        outcome.reason = !said.isEmpty() ? said
                         : process.exitStatus() != QProcess::NormalExit ? QStringLiteral("rmmerge crashed")
                                                                        : QStringLiteral("rmmerge ended with status %1").arg(process.exitCode());
        return outcome;
    }
    const QFileInfo after(output);
    // An existing file must differ in modification time or size after the run, and an empty file
    // never counts.
    outcome.created = after.isFile() && after.size() > 0 && (!existed || after.lastModified() != modified || after.size() != size);
    if (!outcome.created) outcome.reason = QStringLiteral("rmmerge wrote no new file");
    return outcome;
}

}  // namespace zm::maker
