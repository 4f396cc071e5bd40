#pragma once
// Message boxes, questions and file dialogs go through one replaceable service: real dialogs
// when a QApplication runs, a scripted recorder in tests, a non-interactive answer otherwise.

#include <QString>
#include <optional>

namespace zm {

// Message-box styles and answers with their usual numbers.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct FileDialogRequest {
    QString title;
    QString directory;
    QString fileName;
    // "Description|*.ext;*.ext2|Description|*.x" as the common dialog takes it.
    QString filter;
    int filterIndex = 1;
    // Appended (after a dot) to a typed name without an extension; empty for none.
    QString defaultExtension;
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // Returns one of MsgBoxResult. An empty title means the application's title.
    virtual int messageBox(const QString& text, int style, const QString& title) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;

    // The service in use: the installed one, else the widget one (when a QApplication runs and
    // the user-interface layer is loaded), else the non-interactive one.
    static Prompts& current();
    // Installs `p` (not owned); nullptr goes back to the default.
    static void install(Prompts* p);
    // What install() last put in place, or nullptr.
    static Prompts* installedPrompts();
    // Set by the user-interface layer when it loads.
    static void setWidgetPrompts(Prompts* p);

    // The answer a box gives when nobody can click: its default button.
    static int defaultAnswer(int style);
};

// Shorthand for Prompts::current().messageBox.
int msgBox(const QString& text, int style = vbOKOnly, const QString& title = {});

}  // namespace zm
