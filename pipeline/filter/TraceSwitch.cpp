/*
 * Turns a setting into a trace function: the switch file named in the settings is read once for a
 * window handle, and the returned callable, called from the painting thread, queues a caption
 * change for that window.
 */
#include "pipeline/filter/TraceSwitch.h"

#include "platform/system/PathModel.h"
#include "platform/ui/WindowHandles.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QWidget>

namespace zm::pipeline {

QString TraceSwitch::switchFile()
{
    QSettings settings(QStringLiteral("Zelmarin"), QStringLiteral("ZmFilter"));
    const QString name = settings.value(QStringLiteral("TraceSwitchFile"), QStringLiteral("c:\\tracelog.bug")).toString();
    // A name that has no local path gives an empty string, which readHandle treats as no switch
    // file.
    return PathModel::toLocal(name).value_or(QString());
}

std::int32_t TraceSwitch::readHandle(const QString& file)
{
    if (file.isEmpty()) return 0;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?\d+))"));
    const auto match = number.match(QString::fromLatin1(f.read(64)));
    bool ok = false;
    // Only a signed integer at the start of the first 64 bytes counts: "  -17 abc" gives -17, and
    // a number too big for int makes toInt fail, which gives 0.
    const std::int32_t handle = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    return ok ? handle : 0;
}

QString TraceSwitch::caption(std::int32_t timeIndex)
{
    return QStringLiteral("fm:%1 ").arg(timeIndex);
}

std::function<void(std::int32_t)> TraceSwitch::fromSettings()
{
    const std::int32_t handle = readHandle(switchFile());
    // The switch file is read only here, so changing it later has no effect on a function already
    // handed out.
    if (handle == 0) return {};
    return [handle](std::int32_t timeIndex) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return;
        // Painting runs on the streaming thread; captions change on the user-interface thread.
        QMetaObject::invokeMethod(
            app,
            [handle, text = caption(timeIndex)] {
                // A handle that the registry no longer knows leaves every caption as it was.
                if (QWidget* window = WindowHandles::lookup(handle)) window->setWindowTitle(text);
            },
            Qt::QueuedConnection);
    };
}

}  // namespace zm::pipeline
