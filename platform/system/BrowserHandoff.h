#pragma once
// Hands a clicked web link to a browser: a running one by DDE ("Netscape", then "IExplore"),
// else the desktop's default browser, started directly with the link as its one argument.

#include "platform/system/ProgramLauncher.h"

#include <QString>
#include <functional>
#include <optional>

namespace zm {

class BrowserHandoff {
public:
    // A browser program that ends in failure within this time of its start did not start.
    static constexpr int kStartBoundMs = 10000;

    using Launcher = std::function<bool(const ProgramLauncher::Command&, QString* error)>;
    using StatusLine = std::function<void(const QString& text, bool repaint)>;

    explicit BrowserHandoff(StatusLine status = {});

    // The road for one link (the main window has dealt with its option and window state). Answers
    // what became of it: "dde:<service>", "browser:<program>", "refused" or "no browser".
    QString handOff(const QString& urlName);

    // A drive path becomes "file:///C|\..." and a share "file:///\\..." unless this machine maps it,
    // an absolute local path becomes a file URL; anything else comes back unchanged.
    static QString pathToFileUrl(const QString& path);
    // A link goes to a browser only as a web, file or mail address or a name without a scheme, and
    // never when it begins with "-" (a browser would take it as an option). Any other is refused
    // with a message.
    static bool acceptable(const QString& url);
    // True when the service took the activation (the URL was then sent).
    bool sendUrlByDde(const QString& service, const QString& url);
    // Starts the default browser with `target`; a message when there is none or it cannot start
    // (also when it ends in failure soon after the start, told then). True when started.
    bool openInDefaultBrowser(const QString& target);

    // The desktop's default browser as GIO finds it from the XDG defaults (the desktop's own
    // mimeapps list first; the http handler, else the HTML one), else xdg-open; nothing when
    // neither exists. Field codes are dropped.
    static std::optional<ProgramLauncher::Command> defaultBrowser();
    // The process-wide launcher (tests record instead of starting); empty restores the real one.
    static void setLauncher(Launcher launcher);

private:
    void status(const QString& text, bool repaint);

    StatusLine status_;
};

}  // namespace zm
