#pragma once
// Whether the control panel shows whole: every button of every shown bar visible inside its
// bar, the bars, lamp and tracker inside the panel, and the panel inside `outer` (the widget
// whose area must hold it: the control, or a window that hosts it).

#include <QStringList>

class QWidget;

namespace zm::control {
class ZelmarinView;
}

namespace zmtest {

// What is wrong, one line each; empty when the panel is whole.
QStringList panelFaults(const zm::control::ZelmarinView* view, const QWidget* outer);

}  // namespace zmtest
