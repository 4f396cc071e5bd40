/*
 * Places its tool buttons itself, without a Qt layout. Each added button is positioned at once,
 * and all of them are placed again on every resize, using the fixed boxes toolBarButtons gives for
 * the bar's current height.
 */
#include "control/PanelToolBar.h"

#include "control/PaneLayout.h"

#include <QAction>
#include <QToolButton>
#include <cmath>

namespace zm::control {

PanelToolBar::PanelToolBar(QWidget* parent) : QWidget(parent) {}

QAction* PanelToolBar::addButton()
{
    auto* action = new QAction(this);
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);  // flat, as the panel's bars are drawn
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFocusPolicy(Qt::NoFocus);
    buttons_.push_back(button);
    placeButtons();
    return action;
}

void PanelToolBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeButtons();
}

void PanelToolBar::placeButtons()
{
    const std::vector<Box> places = toolBarButtons(int(buttons_.size()), height());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Box& b = places[i];
        // The boxes are floored to whole pixels; the fixed 23 by 22 size passes through unchanged.
        buttons_[i]->setGeometry(int(std::floor(b.left)), int(std::floor(b.top)), int(b.width), int(b.height));
    }
}

}  // namespace zm::control
