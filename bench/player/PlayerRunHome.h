#pragma once
// What the player benchmarks' runs share: an X server when the benchmark has no display of its
// own, and a home of the runs' own with the environment each program is started in.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// An X server for the runs (DISPLAY when set); ends with the benchmark.
class OwnDisplay {
public:
    OwnDisplay()
    {
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            name_ = qEnvironmentVariable("DISPLAY");
            return;
        }
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted(5000)) return;
        QByteArray out;
        while (!out.contains('\n') && server_.waitForReadyRead(10000)) out += server_.readAll();
        const QByteArray number = out.left(out.indexOf('\n')).trimmed();
        if (!number.isEmpty()) name_ = QLatin1Char(':') + QString::fromLatin1(number);
    }
    ~OwnDisplay()
    {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        server_.waitForFinished(5000);
    }
    QString name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// The environment of the runs: a fresh home under `root`, the build's registries, sound into a
// fakesink, the display given.
inline QProcessEnvironment runEnvironment(const QString& root, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = root + QStringLiteral("/home");
    for (const char* sub : {"", "/runtime", "/config", "/data", "/cache"}) QDir().mkpath(home + QLatin1String(sub));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("ZELMARIN_REGISTRY"), QStringLiteral(ZM_REGISTRY_DIR));
    env.insert(QStringLiteral("GST_REGISTRY"), QStringLiteral(ZM_GST_REGISTRY));
    env.insert(QStringLiteral("ZM_AUDIO_SINK"), QStringLiteral("fakesink"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}
