/*
 * Chooses which Prompts service each call reaches: an installed one first, then the widget one
 * while a QApplication runs, else a console fallback. The fallback prints each box to stderr and
 * answers with the box's default button. defaultAnswer works out that button from the style bits.
 */
#include "platform/system/Prompts.h"

#include <QCoreApplication>
#include <cstdio>

namespace zm {

namespace {

// Without a display nothing can be asked: say it on stderr and take the default button.
class ConsolePrompts : public Prompts {
public:
    int messageBox(const QString& text, int style, const QString& title) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(title), qPrintable(text));
        return defaultAnswer(style);
    }
    // With no display, both dialogs report a cancel.
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
};

Prompts* installed = nullptr;
Prompts* widgetPrompts = nullptr;

}  // namespace

Prompts& Prompts::current()
{
    if (installed) return *installed;
    // inherits checks by class name, so a QCoreApplication or QGuiApplication on its own never
    // gets the widget dialogs.
    if (widgetPrompts && QCoreApplication::instance() && QCoreApplication::instance()->inherits("QApplication")) return *widgetPrompts;
    // Created on first use and kept for the rest of the process.
    static ConsolePrompts console;
    return console;
}

void Prompts::install(Prompts* p) { installed = p; }

Prompts* Prompts::installedPrompts() { return installed; }

void Prompts::setWidgetPrompts(Prompts* p) { widgetPrompts = p; }

int Prompts::defaultAnswer(int style)
{
    // Indexed by button set (0 OKOnly through 5 RetryCancel), the tables give the answer of the
    // first, second and third button; sets with fewer buttons repeat their last one, so YesNo with
    // DefaultButton3 gives vbNo.
    static const int first[] = {vbOK, vbOK, vbAbort, vbYes, vbYes, vbRetry};
    static const int second[] = {vbOK, vbCancel, vbRetry, vbNo, vbNo, vbCancel};
    static const int third[] = {vbOK, vbCancel, vbIgnore, vbCancel, vbNo, vbCancel};
    // The low three bits hold the button set, and the icon and default-button bits lie above them;
    // for example, vbYesNoCancel|vbQuestion|vbDefaultButton2 = 291 gives buttons 3 with bit 256
    // set, so the answer is second[3] = vbNo.
    const int buttons = style & 7;
    // The values 6 and 7 name no button set and answer OK.
    if (buttons > 5) return vbOK;
    // Button3 is tested first, so a style with both default bits set counts as the third button.
    if (style & vbDefaultButton3) return third[buttons];
    if (style & vbDefaultButton2) return second[buttons];
    return first[buttons];
}

int msgBox(const QString& text, int style, const QString& title)
{
    // An empty title becomes the application name, but only when an application object exists.
    const QString t = title.isEmpty() && QCoreApplication::instance() ? QCoreApplication::applicationName() : title;
    return Prompts::current().messageBox(text, style, t);
}

}  // namespace zm
