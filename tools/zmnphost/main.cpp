// zmnphost: shows a page that embeds content through the browser plug-in.
//   zmnphost [--plugins DIR] [--exit-after MS] [--log] PAGE
// PAGE is a local path, a file: URL or an http(s) URL. Without a display (and without a platform
// named in QT_QPA_PLATFORM) it runs on the offscreen platform. There message boxes
// answer with their default button (their texts go to standard error) and the page closes by
// itself after --exit-after (5000 ms unless given), so a run without a display always ends.

#include "platform/system/HugePageHeap.h"
#include "platform/system/ScriptedPrompts.h"
#include "platform/ui/DisplayPlatform.h"
#include "tools/zmnphost/PageHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void print(std::FILE* to, const char* what, const QString& text)
{
    std::fprintf(to, "%s: %s\n", what, text.toLocal8Bit().constData());
    std::fflush(to);
}

}  // namespace

int main(int argc, char** argv)
{
    zm::HugePageHeap::ensure(argv);
    zm::DisplayPlatform::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelmarin"));
    QCoreApplication::setApplicationName(QStringLiteral("zmnphost"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows a page with embedded content through the browser plug-in."));
    parser.addHelpOption();
    const QCommandLineOption plugins(QStringLiteral("plugins"), QStringLiteral("Plug-in folder (default: <program folder>/plugins/browser)."),
                                     QStringLiteral("DIR"), zm::nphost::PageHost::defaultPluginFolder());
    const QCommandLineOption exitAfter(QStringLiteral("exit-after"), QStringLiteral("Close the page after MS milliseconds."), QStringLiteral("MS"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Print status texts and links handed on to standard output."));
    parser.addOptions({plugins, exitAfter, log});
    parser.addPositionalArgument(QStringLiteral("PAGE"), QStringLiteral("Local path, file: URL or http(s) URL of the page."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1) parser.showHelp(2);

    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    std::optional<zm::ScriptedPrompts> prompts;
    if (offscreen) prompts.emplace();
    bool ok = true;
    const int closeAfter = parser.isSet(exitAfter) ? parser.value(exitAfter).toInt(&ok) : (offscreen ? 5000 : -1);
    if (!ok || (parser.isSet(exitAfter) && closeAfter < 0)) parser.showHelp(2);

    zm::nphost::PageHost host(parser.value(plugins));
    QObject::connect(&host, &zm::nphost::PageHost::closed, &app, &QCoreApplication::quit);
    QObject::connect(&host, &zm::nphost::PageHost::problemAdded, [](const QString& text) { print(stderr, "zmnphost", text); });
    if (parser.isSet(log))
        QObject::connect(&host, &zm::nphost::PageHost::statusChanged, [](const QString& text) { print(stdout, "status", text); });

    // The time counts from the start: a page that is slow to load still closes when asked.
    if (closeAfter >= 0) QTimer::singleShot(closeAfter, &host, &zm::nphost::PageHost::close);
    const bool opened = host.open(parser.positionalArguments().constFirst());
    int result = opened ? 0 : 1;
    if (opened && host.isOpen()) result = app.exec();
    host.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (parser.isSet(log))
        for (const auto& handOff : host.handOffs()) print(stdout, "link", handOff.url + QStringLiteral(" -> ") + handOff.outcome);
    if (prompts)
        for (const QString& text : prompts->texts()) print(stderr, "message", text);
    return result;
}
