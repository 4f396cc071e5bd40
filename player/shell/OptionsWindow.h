#pragma once
// The options window "Zelmarin Options": twelve check boxes over the control's ten options, the
// "BookInsert" button and OpenURLOnClick, the folder list for new bookmarks, OK, Cancel, Apply and
// "Book&marks...". Apply puts the boxes into effect; Cancel and the close box restore what was in
// effect when the window was prepared.

#include "platform/automation/Dispatch.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;

namespace zm::player {

class FolderList;
class PlayerWindow;

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    explicit OptionsWindow(PlayerWindow* main);

    void beforeShow();
    void apply();
    void cancel();
    void checksClick(int index);
    // The folder list copied from the bookmark window's (entries and selection).
    void refreshComboText(const QStringList& entries, int selected);
    std::function<void(int)> folderChosen;  // the bookmark window's list follows
    std::function<void()> openBookmarks;

    QCheckBox* check(int index) const { return checks_[index]; }
    QPushButton* applyButton() const { return apply_; }
    // Boxes of the main window's toggles, set from the tool bar without showing the window.
    void setCheck(int index, bool on);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool inEffect(int index) const;
    void updateApplyButton();

    PlayerWindow* main_;
    std::array<QCheckBox*, 12> checks_{};
    std::array<bool, 12> saved_{};
    bool savedOpenUrlCheck_ = true;
    FolderList* folders_ = nullptr;
    bool filling_ = false;  // the copy from the bookmark window is not a choice
    QPushButton* apply_ = nullptr;
    bool closingByProgram_ = false;
};

}  // namespace zm::player
