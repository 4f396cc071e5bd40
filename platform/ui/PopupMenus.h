#pragma once
// Pop-up menus go through one replaceable service, like message boxes: a QMenu at the pointer
// when a screen can show one, a scripted recorder in tests. The chosen item's index comes back
// after the menu has closed, so the caller runs its command before it goes on.

#include <QPoint>
#include <QString>

#include <deque>
#include <vector>

namespace zm {

struct PopupMenuItem {
    QString caption;  // with its "&" mnemonic; empty for a separator
    bool separator = false;
    bool enabled = true;
    bool checked = false;
};

struct PopupMenuRequest {
    QString title;
    std::vector<PopupMenuItem> items;
    int defaultItem = -1;  // drawn as the default (bold); -1 for none
    QPoint globalPos;
};

class PopupMenus {
public:
    virtual ~PopupMenus() = default;
    // The index of the chosen item, or -1 when the menu was dismissed.
    virtual int popup(const PopupMenuRequest& request) = 0;

    // The installed service, else QMenu on a real screen, else one that dismisses every menu.
    static PopupMenus& current();
    // Installs `menus` (not owned); nullptr goes back to the default.
    static void install(PopupMenus* menus);
};

// For tests: records every menu and answers from a script (-1 when it runs out). Installs
// itself for its lifetime and restores what was installed before.
class ScriptedPopupMenus : public PopupMenus {
public:
    ScriptedPopupMenus();
    ~ScriptedPopupMenus() override;
    ScriptedPopupMenus(const ScriptedPopupMenus&) = delete;
    ScriptedPopupMenus& operator=(const ScriptedPopupMenus&) = delete;

    int popup(const PopupMenuRequest& request) override;
    void choose(int index) { answers_.push_back(index); }
    const std::vector<PopupMenuRequest>& shown() const { return shown_; }

private:
    std::deque<int> answers_;
    std::vector<PopupMenuRequest> shown_;
    PopupMenus* previous_ = nullptr;
};

}  // namespace zm
