// Which browser a link goes to: the desktop's defaults as GIO reads them (the current desktop's
// own list first), the HTML handler, xdg-open, or the message that there is none; and a browser
// that cannot start is told. Each case runs the hand-off in a fresh process (zm_browser_probe)
// over a desktop made in a temporary folder.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using File = std::pair<const char*, const char*>;

// A browser's desktop entry, with an action whose Exec is not the browser's.
const File kWebEntry{"data/applications/web.desktop", "[Desktop Entry]\nType=Application\nName=Web\n"
                                                      "Exec=\"@/bin/web browser\" --new-window %u\n[Desktop Action private]\nExec=@/bin/other %u\n"};

// A fake desktop for one probe run: its files are written under a fresh temporary root, and
// current selects the desktop's own defaults list, such as config/gnome-mimeapps.list for "GNOME".
struct Desktop {
    // When null the variable is removed, so the host's own desktop never applies.
    const char* current;  // XDG_CURRENT_DESKTOP, null for none
    // Paths under the desktop's root with their contents, where "@" stands for the root.
    std::vector<File> files;
};

// Builds the desktop under a temporary root, points the XDG folders and PATH into it and runs the
// probe with mode and link. It returns the trimmed output with the root written as "@", or "probe
// failed: " plus the probe's error output, which matches no expected value.
QString run(const Desktop& desktop, const char* mode, const QString& link)
{
    QTemporaryDir root;
    // No folder gives a result that no case expects, so the case fails.
    if (!root.isValid()) return QStringLiteral("no folder");
    const auto write = [&](const QString& path, QByteArray contents) {
        // "@" becomes the root, so "@/bin/other %u" names the case's own script.
        contents.replace('@', QFile::encodeName(root.path()));
        // Creates parent folders such as data/applications before writing.
        QDir().mkpath(QFileInfo(root.filePath(path)).absolutePath());
        QFile f(root.filePath(path));
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(contents);
        f.close();
        // Only files under bin/ become executable, so the probe can find them through PATH.
        if (path.startsWith(QLatin1String("bin/"))) f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    };
    for (const auto& [path, contents] : desktop.files) write(QString::fromUtf8(path), contents);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // User and system config and data folders all lie under the root, so config/mimeapps.list is
    // the user's list and system/xdg/mimeapps.list the system's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), root.filePath(QStringLiteral("system/xdg")));
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("system/share")));
    // PATH holds only the root's bin, so a case without bin/xdg-open has no opener at all.
    environment.insert(QStringLiteral("PATH"), root.filePath(QStringLiteral("bin")));
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    if (desktop.current) environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(desktop.current));
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(ZM_BROWSER_PROBE), {QString::fromLatin1(mode), link});
    // A probe that is still running after 60 seconds, or that exits non-zero, reports its error
    // output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QStringLiteral("probe failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    // The root path is replaced, so "launched <root>/bin/web browser|..." compares equal to
    // "launched @/bin/web browser|...".
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().replace(root.path(), QStringLiteral("@"));
}

}  // namespace

TEST(BrowserChoice, TheDesktopsOwnDefaultsWinThenTheCommonOnesThenXdgOpen)
{
    // The space, semicolon and shell command must arrive intact as a single argument, so the
    // expectations show that nothing passes through a shell.
    const QString link = QStringLiteral("http://a/b c;rm -rf x");
    const char* const user = "config/mimeapps.list";
    // missing.desktop has no entry, so the next one listed, web.desktop, is used.
    const char* const web = "[Default Applications]\nx-scheme-handler/http=missing.desktop;web.desktop;\n";
    const char* const other = "[Default Applications]\nx-scheme-handler/http=other.desktop\n";
    const char* const otherEntry = "[Desktop Entry]\nType=Application\nName=Other\nExec=@/bin/other %U\n";
    // In record mode nothing is run; the script only needs to exist as a program.
    const char* const opener = "#!/bin/sh\nexit 0\n";
    // The common list names one browser, GNOME's own another.
    const std::vector<File> twoLists{kWebEntry, {user, web}, {"config/gnome-mimeapps.list", other}, {"data/applications/other.desktop", otherEntry},
                                     {"bin/web browser", opener}, {"bin/other", opener}};
    const struct {
        const char* what;
        Desktop desktop;
        const char* expected;  // "|" between arguments, "@" for the desktop's root
    } cases[] = {
        {"the user's default, field codes dropped and the link one argument",
         {nullptr, {kWebEntry, {user, web}, {"bin/web browser", opener}}},
         "launched @/bin/web browser|--new-window|http://a/b c;rm -rf x"},
        {"GNOME's own list names another browser than the common one", {"GNOME", twoLists}, "launched @/bin/other|http://a/b c;rm -rf x"},
        {"a desktop named among several", {"ubuntu:GNOME", twoLists}, "launched @/bin/other|http://a/b c;rm -rf x"},
        {"another desktop keeps the common list", {"KDE", twoLists}, "launched @/bin/web browser|--new-window|http://a/b c;rm -rf x"},
        {"the system's defaults",
         {nullptr, {kWebEntry, {"system/xdg/mimeapps.list", web}, {"bin/web browser", opener}}},
         "launched @/bin/web browser|--new-window|http://a/b c;rm -rf x"},
        {"the HTML handler when no web handler is named",
         {nullptr, {kWebEntry, {user, "[Default Applications]\ntext/html=web.desktop\n"}, {"bin/web browser", opener}}},
         "launched @/bin/web browser|--new-window|http://a/b c;rm -rf x"},
        {"an entry whose program is missing is passed over for xdg-open",
         {nullptr, {kWebEntry, {user, web}, {"bin/xdg-open", opener}}},
         "launched @/bin/xdg-open|http://a/b c;rm -rf x"},
        {"nothing named: xdg-open", {nullptr, {{"bin/xdg-open", opener}}}, "launched @/bin/xdg-open|http://a/b c;rm -rf x"},
        {"no browser at all", {nullptr, {}}, "told Can Not Find Default Web Browser.|Error Starting Browser"},
    };
    // Each case runs in record mode, and a failure names the case.
    for (const auto& c : cases) EXPECT_EQ(run(c.desktop, "record", link).toStdString(), c.expected) << c.what;
}

// Start mode launches for real: a browser that starts prints nothing, and every failure gives the
// same message and title.
TEST(BrowserChoice, ABrowserThatCannotStartIsTold)
{
    const char* const told = "told Can Not Find Default Web Browser.|Error Starting Browser";
    const struct {
        const char* what;
        Desktop desktop;
        const char* expected;
    } cases[] = {
        {"an opener that finds no browser", {nullptr, {{"bin/xdg-open", "#!/bin/sh\necho 'no method available' >&2\nexit 3\n"}}}, told},
        {"an opener killed by a signal", {nullptr, {{"bin/xdg-open", "#!/bin/sh\nkill -KILL $$\n"}}}, told},
        {"an opener that starts the browser", {nullptr, {{"bin/xdg-open", "#!/bin/sh\nexit 0\n"}}}, ""},
        {"a desktop entry naming a missing program", {nullptr, {kWebEntry, {"config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=web.desktop\n"}}}, told},
    };
    // The link has no shell characters here, since these cases test the outcome of the start and
    // not the argument handling.
    for (const auto& c : cases) EXPECT_EQ(run(c.desktop, "start", QStringLiteral("http://a/b")).toStdString(), c.expected) << c.what;
}
