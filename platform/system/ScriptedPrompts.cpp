/*
 * Records every box and dialog request and answers them from FIFO scripts. Construction installs
 * the object and destruction reinstalls what was installed before, so nested instances unwind in
 * reverse order.
 */
#include "platform/system/ScriptedPrompts.h"

namespace zm {

ScriptedPrompts::ScriptedPrompts() : previous_(Prompts::installedPrompts())
{
    Prompts::install(this);
}

ScriptedPrompts::~ScriptedPrompts() { Prompts::install(previous_); }

int ScriptedPrompts::messageBox(const QString& text, int style, const QString& title)
{
    shown_.push_back({text, style, title});
    // A box is recorded even when no answer is scripted, and it then gets the default button for
    // its style.
    if (answers_.empty()) return defaultAnswer(style);
    const int a = answers_.front();
    answers_.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompts::nextFile(const FileDialogRequest& request)
{
    dialogs_.push_back(request);
    std::optional<QString> f;
    if (!files_.empty()) {
        // swap moves the scripted entry out; with an empty deque, f stays empty, which means a
        // cancel.
        f.swap(files_.front());
        files_.pop_front();
    }
    return f;
}

// Open and save dialogs share one script queue and one record, taken in call order.
std::optional<QString> ScriptedPrompts::openFile(const FileDialogRequest& request) { return nextFile(request); }

std::optional<QString> ScriptedPrompts::saveFile(const FileDialogRequest& request) { return nextFile(request); }

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const auto& s : shown_) out << s.text;
    return out;
}

}  // namespace zm
