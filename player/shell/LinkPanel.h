#pragma once
// Panel 1 of the bookmark window's status line: a ZelPanel control (Zel3D) with a globe on it that
// acts as a flat button while a link is shown: raised under the pointer, inset while pressed, flat otherwise;
// releasing a button over it opens the link in a new browser.

#include "interfaces/Zel3D.h"
#include "player/shell/HostedControl.h"

#include <functional>

class QLabel;

namespace zm::player {

// The bevel a mouse event leaves on the panel, and whether it opens the link. `buttons` is the
// event's button code (for an up, the button released); `inside` the pointer's place over it.
struct LinkPanelStep {
    BevelType bevel;
    bool open = false;
    bool operator==(const LinkPanelStep&) const = default;
};
enum class LinkPanelMouse { Down, Move, Up, Leave };
LinkPanelStep linkPanelStep(LinkPanelMouse event, bool inside, int buttons);

class LinkPanel : public HostedControl {
public:
    explicit LinkPanel(QWidget* parent = nullptr);
    ~LinkPanel() override;

    bool created() const { return bool(panel_); }
    // The button behaviour holds only while a link is shown; the mouse does nothing otherwise.
    void setActive(bool urlShown) { active_ = urlShown; }
    bool active() const { return active_; }
    BevelType bevel() const;
    QWidget* panelWidget() const { return controlWidget(); }
    std::function<void()> clicked;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void mouse(LinkPanelMouse event, bool inside, int buttons);

    ComPtr<_ZelPanel> panel_;
    QLabel* globe_ = nullptr;  // a child of the panel's window
    bool active_ = false;
};

}  // namespace zm::player
