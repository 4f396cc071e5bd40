#pragma once
// A Prompts service for tests: records every box and dialog and answers from a script.

#include "platform/system/Prompts.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace zm {

class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString text;
        int style = 0;
        QString title;
    };

    // Installs itself for its lifetime (RAII) and restores what was installed before.
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

    // Answers in order; when the script runs out a box gets its default button and a
    // dialog is cancelled.
    void answer(int result) { answers_.push_back(result); }
    void answerFile(std::optional<QString> path) { files_.push_back(std::move(path)); }

    const std::vector<Shown>& shown() const { return shown_; }
    QStringList texts() const;
    const std::vector<FileDialogRequest>& dialogs() const { return dialogs_; }
    void clear() { shown_.clear(); dialogs_.clear(); }

private:
    std::optional<QString> nextFile(const FileDialogRequest& request);

    std::deque<int> answers_;
    std::deque<std::optional<QString>> files_;
    std::vector<Shown> shown_;
    std::vector<FileDialogRequest> dialogs_;
    Prompts* previous_ = nullptr;
};

}  // namespace zm
