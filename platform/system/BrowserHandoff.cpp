#include "platform/system/BrowserHandoff.h"

#include "platform/system/PathModel.h"
#include "platform/system/ProgramWatch.h"
#include "platform/system/Prompts.h"
#include "platform/system/DdeClient.h"
#include "platform/system/BrowserTexts.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace zm {

namespace {

BrowserHandoff::Launcher& launcher()
{
    static BrowserHandoff::Launcher l;
    return l;
}

// One value of a desktop-entry style file (mimeapps.list, *.desktop): "[Section]" lines and
// "key=value" lines, read literally (QSettings would take "/" in keys and "%" in values as its own).
QString entryValue(const QString& path, const QString& section, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool inSection = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0 && line.left(eq).trimmed() == key) return line.mid(eq + 1).trimmed();
    }
    return {};
}

QStringList splitDirs(const char* variable, const QString& fallback)
{
    const QString value = QString::fromLocal8Bit(qgetenv(variable));
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString xdgHome(const char* variable, const QString& underHome)
{
    const QString value = QString::fromLocal8Bit(qgetenv(variable));
    return value.isEmpty() ? QDir::homePath() + underHome : value;
}

// The application folders, most important first.
QStringList applicationDirs()
{
    QStringList dirs{xdgHome("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/applications")};
    for (const QString& d : splitDirs("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))) dirs << d + QStringLiteral("/applications");
    return dirs;
}

// The desktop entries named as default for `mime`, in the order the XDG lookup tries them.
QStringList defaultEntries(const QString& mime)
{
    QStringList lists{xdgHome("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/mimeapps.list")};
    for (const QString& d : splitDirs("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"))) lists << d + QStringLiteral("/mimeapps.list");
    for (const QString& d : applicationDirs()) lists << d + QStringLiteral("/mimeapps.list") << d + QStringLiteral("/defaults.list");
    QStringList entries;
    for (const QString& file : lists)
        entries << entryValue(file, QStringLiteral("Default Applications"), mime).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return entries;
}

std::optional<ProgramLauncher::Command> commandOfEntry(const QString& entry)
{
    for (const QString& dir : applicationDirs()) {
        const QString file = dir + QLatin1Char('/') + entry;
        if (entry.contains(QLatin1Char('/')) || !QFile::exists(file)) continue;
        ProgramLauncher::Command command = ProgramLauncher::split(entryValue(file, QStringLiteral("Desktop Entry"), QStringLiteral("Exec")));
        if (command.program.isEmpty() || command.program.contains(QLatin1Char('='))) continue;  // "env VAR=..." forms need a shell
        QStringList kept;
        for (const QString& a : command.arguments)
            if (!(a.size() == 2 && a.startsWith(QLatin1Char('%')))) kept << a;
        command.arguments = kept;
        return command;
    }
    return std::nullopt;
}

void noBrowser()
{
    Prompts::current().messageBox(QString::fromLatin1(kNoDefaultBrowser), vbCritical | vbOKOnly, QString::fromLatin1(kBrowserErrorTitle));
}

// A browser that cannot start is told at once; one that ends in failure soon after its start
// (an opener finding no browser) is told when it ends.
bool startCommand(const ProgramLauncher::Command& command, QString* error)
{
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
        if (openInDefaultBrowser(url)) outcome = QStringLiteral("browser:") + defaultBrowser().value_or(ProgramLauncher::Command{}).program;
    }
    status(QString(), false);
    return outcome;
}

bool BrowserHandoff::sendUrlByDde(const QString& service, const QString& url)
{
    DdeClient& dde = DdeClient::current();
    int error = 0;
    QString description;
    const auto activated = dde.request(service, QStringLiteral("WWW_Activate"), QStringLiteral("0xffffffff,0"), &error, &description);
    if (activated == DdeClient::Result::Done) {
        int ignored = 0;
        QString ignoredText;
        dde.request(service, QStringLiteral("WWW_OpenURL"), url + QStringLiteral(",,4294967295,0,,,,"), &ignored, &ignoredText);
        return true;
    }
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
    noBrowser();
    return false;
}

std::optional<ProgramLauncher::Command> BrowserHandoff::defaultBrowser()
{
    for (const char* mime : {"x-scheme-handler/http", "text/html"})
        for (const QString& entry : defaultEntries(QString::fromLatin1(mime)))
            if (auto command = commandOfEntry(entry)) return command;
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) return ProgramLauncher::Command{xdgOpen, {}};
    return std::nullopt;
}

void BrowserHandoff::setLauncher(Launcher l) { launcher() = std::move(l); }

}  // namespace zm
