#pragma once
// A tool bar of the control panel: push and check buttons at fixed places (toolBarButtons), so
// that every button of a bar shows at the bar's fixed width; nothing goes to an overflow menu.

#include <QWidget>
#include <vector>

class QAction;
class QToolButton;

namespace zm::control {

class PanelToolBar : public QWidget {
public:
    explicit PanelToolBar(QWidget* parent = nullptr);

    // A new button at the right end; the action is the button's state (key, picture, checked).
    QAction* addButton();
    const std::vector<QToolButton*>& buttons() const { return buttons_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeButtons();

    std::vector<QToolButton*> buttons_;
};

}  // namespace zm::control
