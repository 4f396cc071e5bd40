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

bool MergeTool::run(const QString& programFolder, const QStringList& arguments, const QString& output, int timeoutMs)
{
    // A file the author chose earlier may already be there: only a new one counts as written.
    const QFileInfo before(output);
    const bool existed = before.exists();
    const QDateTime modified = existed ? before.lastModified() : QDateTime();
    const qint64 size = existed ? before.size() : -1;

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    bool finished = false;
    QObject::connect(&process, &QProcess::finished, &process, [&finished] { finished = true; });
    QObject::connect(&process, &QProcess::errorOccurred, &process, [&finished](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) finished = true;
    });
    process.start(program(programFolder), arguments);
    WaitLoop wait;
    wait.wakeOn(&process, &QProcess::finished);
    wait.wakeOn(&process, &QProcess::errorOccurred);
    if (!wait.wait(timeoutMs, [&finished] { return finished; })) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return false;
    const QFileInfo after(output);
    return after.isFile() && after.size() > 0 && (!existed || after.lastModified() != modified || after.size() != size);
}

}  // namespace zm::maker
