/*
 * Stands in for the desktop's default web browser: install writes an executable shell script that
 * exits 0, a mimeapps.list naming web.desktop for http links, and that desktop entry running the
 * script. The constructor installs it and swaps BrowserHandoff's launcher for one that records
 * each command; the destructor sets an empty launcher again.
 */
#include "tests/support/RecordedBrowser.h"

#include "platform/system/BrowserHandoff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zmtest {
namespace {

// A file whose bytes already match is not touched; a missing or unreadable one falls through to a
// write into freshly made folders, then owner-only permissions with execute when asked.
void writeIfChanged(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    f.close();
    if (executable) f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

QString RecordedBrowser::program()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/test-browser/web");
}

void RecordedBrowser::install()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The program must exist: GIO passes over an entry whose program it cannot find.
    writeIfChanged(program(), "#!/bin/sh\nexit 0\n", true);
    writeIfChanged(config + QStringLiteral("/mimeapps.list"), "[Default Applications]\nx-scheme-handler/http=web.desktop\n");
    writeIfChanged(data + QStringLiteral("/applications/web.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Web\nExec=\"" + QFile::encodeName(program()) + "\" %u\n");
}

RecordedBrowser::RecordedBrowser()
{
    install();
    // Each launch is recorded as the program and its arguments joined by spaces, and reported as
    // started without running anything.
    zm::BrowserHandoff::setLauncher([this](const zm::ProgramLauncher::Command& c, QString*) {
        launched_ << c.program + QLatin1Char(' ') + c.arguments.join(QLatin1Char(' '));
        return true;
    });
}

RecordedBrowser::~RecordedBrowser() { zm::BrowserHandoff::setLauncher({}); }

}  // namespace zmtest
