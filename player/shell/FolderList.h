#pragma once
// The folder list for new bookmarks: a ComboText control created through the class registry and
// driven through its interface. Both the bookmark window and the options window show one.

#include "interfaces/Fieldbox.h"
#include "player/shell/HostedControl.h"

#include <functional>

namespace zm::player {

class FolderList : public HostedControl {
public:
    explicit FolderList(QWidget* parent = nullptr);
    ~FolderList() override;

    // False when the control library is missing; the list then stays empty.
    bool created() const { return bool(combo_); }
    int count() const;
    QString text(int index) const;
    QStringList entries() const;
    int listIndex() const;
    // Raises Changed before it returns, as the control does.
    void setListIndex(int index);
    // Replaces the entries; raises nothing.
    void setEntries(const QStringList& entries);
    _ComboText* control() const { return combo_.get(); }

    // The control's Click (the list was dropped from the caption) and Changed events.
    std::function<void()> clicked;
    std::function<void()> changed;

private:
    ComPtr<_ComboText> combo_;
};

}  // namespace zm::player
