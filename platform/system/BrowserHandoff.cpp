/*
 * Carries one link to a browser. handOff turns paths into file URLs, checks the result with
 * acceptable, tries a DDE activation with two service names in turn, and otherwise starts the
 * default browser found through GIO. Status text goes out through the optional StatusLine callback
 * and messages through the current Prompts. A process-wide Launcher, when set, replaces the real
 * start through ProgramWatch for every instance.
 */
#include "platform/system/BrowserHandoff.h"

#include "platform/system/PathModel.h"
#include "platform/system/ProgramWatch.h"
#include "platform/system/Prompts.h"
#include "platform/system/DdeClient.h"
#include "platform/system/BrowserTexts.h"

#include <QStandardPaths>
#include <QUrl>

// GIO's D-Bus headers name a field "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace zm {

namespace {

// A function-local static, so setLauncher and every instance share the same launcher.
BrowserHandoff::Launcher& launcher()
{
    static BrowserHandoff::Launcher l;
    return l;
}

// The command of a desktop application, started directly with a link as its one argument: its
// Exec line without field codes; nothing when that needs a shell ("VAR=value program").
std::optional<ProgramLauncher::Command> commandOf(GAppInfo* app)
{
    if (!app || !G_IS_DESKTOP_APP_INFO(app)) return std::nullopt;
    g_autofree gchar* exec = g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(app), "Exec");
    if (!exec) return std::nullopt;
    ProgramLauncher::Command command = ProgramLauncher::split(QString::fromUtf8(exec));
    if (command.program.isEmpty() || command.program.contains(QLatin1Char('='))) return std::nullopt;
    QStringList kept;
    // Drops every two-character argument starting with "%", such as %u, wherever it stands. The
    // link is added later as the only argument.
    for (const QString& a : command.arguments)
        if (!(a.size() == 2 && a.startsWith(QLatin1Char('%')))) kept << a;
    command.arguments = kept;
    return command;
}

void noBrowser()
{
    Prompts::current().messageBox(QString::fromLatin1(kNoDefaultBrowser), vbCritical | vbOKOnly, QString::fromLatin1(kBrowserErrorTitle));
}

// A browser that cannot start is told at once; one that ends in failure soon after its start
// (an opener finding no browser) is told when it ends.
bool startCommand(const ProgramLauncher::Command& command, QString* error)
{
    // When a launcher is set, it alone decides, and ProgramWatch is never reached.
    if (launcher()) return launcher()(command, error);
    return ProgramWatch::start(command, BrowserHandoff::kStartBoundMs, noBrowser, error);
}

void refused()
{
    Prompts::current().messageBox(QString::fromLatin1(kLinkRefused), vbCritical | vbOKOnly, QString::fromLatin1(kPlayerTitle));
}

}  // namespace

BrowserHandoff::BrowserHandoff(StatusLine status) : status_(std::move(status)) {}

void BrowserHandoff::status(const QString& text, bool repaint)
{
    if (status_) status_(text, repaint);
}

QString BrowserHandoff::pathToFileUrl(const QString& path)
{
    const PathModel::Kind kind = PathModel::classify(path);
    if (kind == PathModel::Kind::Local) return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (kind == PathModel::Kind::Drive || kind == PathModel::Kind::Share) {
        if (const auto local = PathModel::toLocal(path)) return QUrl::fromLocalFile(*local).toString(QUrl::FullyEncoded);
        if (kind == PathModel::Kind::Share) return QStringLiteral("file:///") + path;
        if (path.size() >= 3 && (path.mid(1, 2) == QLatin1String(":\\") || path.mid(1, 2) == QLatin1String("|\\")))
            return QStringLiteral("file:///") + path.at(0) + QLatin1Char('|') + path.mid(2);
    }
    return path;
}

bool BrowserHandoff::acceptable(const QString& url)
{
    // A leading "-" is refused before any scheme check, and an empty scheme (a plain name) passes.
    if (url.trimmed().isEmpty() || url.startsWith(QLatin1Char('-'))) return false;
    const QString scheme = PathModel::scheme(url);
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp")
           || scheme == QLatin1String("file") || scheme == QLatin1String("mailto");
}

QString BrowserHandoff::handOff(const QString& urlName)
{
    const QString url = pathToFileUrl(urlName);
    status(QString::fromLatin1(kOpeningUrl), true);
    QString outcome = QStringLiteral("no browser");
    if (!acceptable(url)) {
        outcome = QStringLiteral("refused");
        refused();
    } else if (sendUrlByDde(QStringLiteral("Netscape"), url)) {
        outcome = QStringLiteral("dde:Netscape");
    } else if (sendUrlByDde(QStringLiteral("IExplore"), url)) {
        outcome = QStringLiteral("dde:IExplore");
    } else {
        status(QString::fromLatin1(kLaunchingBrowser), true);
        // defaultBrowser is asked a second time only to name the program in the answer.
        if (openInDefaultBrowser(url)) outcome = QStringLiteral("browser:") + defaultBrowser().value_or(ProgramLauncher::Command{}).program;
    }
    // Clears the status line on every path through handOff.
    status(QString(), false);
    return outcome;
}

bool BrowserHandoff::sendUrlByDde(const QString& service, const QString& url)
{
    DdeClient& dde = DdeClient::current();
    int error = 0;
    QString description;
    // A Done activation counts as success, whatever the open request then returns.
    const auto activated = dde.request(service, QStringLiteral("WWW_Activate"), QStringLiteral("0xffffffff,0"), &error, &description);
    if (activated == DdeClient::Result::Done) {
        int ignored = 0;
        QString ignoredText;
        dde.request(service, QStringLiteral("WWW_OpenURL"), url + QStringLiteral(",,4294967295,0,,,,"), &ignored, &ignoredText);
        return true;
    }
    // No server or no conversation means that browser is not running, so the next route is tried
    // without a message. Any other error is shown with its code and description.
    if (activated == DdeClient::Result::NoServer || error == DdeClient::kNoConversation) return false;
    Prompts::current().messageBox(QString::fromLatin1(kBrowserBusy) + QStringLiteral("\r\n%1:%2").arg(error).arg(description), vbOKOnly,
                                  QString::fromLatin1(kPlayerTitle));
    return false;
}

bool BrowserHandoff::openInDefaultBrowser(const QString& target)
{
    if (!acceptable(target)) {
        refused();
        return false;
    }
    auto command = defaultBrowser();
    QString error;
    if (command) {
        command->arguments << target;  // one argument, whatever it holds
        if (startCommand(*command, &error)) return true;
    }
    // Reached both when no browser was found and when the start failed.
    noBrowser();
    return false;
}

std::optional<ProgramLauncher::Command> BrowserHandoff::defaultBrowser()
{
    // GIO follows the XDG lookup whole, the current desktop's own list ("gnome-mimeapps.list")
    // included, and passes over entries whose program is missing.
    g_autoptr(GAppInfo) web = g_app_info_get_default_for_uri_scheme("http");
    // The http handler comes first, then the HTML handler. xdg-open comes last and is started with
    // no arguments of its own.
    if (auto command = commandOf(web)) return command;
    g_autoptr(GAppInfo) page = g_app_info_get_default_for_type("text/html", FALSE);
    if (auto command = commandOf(page)) return command;
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) return ProgramLauncher::Command{xdgOpen, {}};
    return std::nullopt;
}

void BrowserHandoff::setLauncher(Launcher l) { launcher() = std::move(l); }

}  // namespace zm
