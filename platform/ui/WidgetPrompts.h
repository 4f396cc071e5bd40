#pragma once
// The Prompts service of a running QApplication: QMessageBox and QFileDialog.

#include "platform/system/Prompts.h"

namespace zm {

class WidgetPrompts : public Prompts {
public:
    int messageBox(const QString& text, int style, const QString& title) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

    // "Desc|*.a;*.b|Desc2|*.c" -> "Desc (*.a *.b);;Desc2 (*.c)".
    static QString qtFilter(const QString& commonDialogFilter);
};

}  // namespace zm
