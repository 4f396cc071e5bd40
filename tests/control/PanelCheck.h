#pragma once
// Whether the viewing control's panel shows whole: every button of every shown bar visible inside
// its bar, the bars, lamp and tracker inside the panel, and the panel inside `outer` (the widget
// whose area must hold it: the control itself, or the window that hosts it). The control's
// children are found by their names, as a host's test sees them.

#include <QStringList>

class QWidget;

namespace zmtest {

// What is wrong, one line each; empty when the panel is whole.
QStringList panelFaults(const QWidget* control, const QWidget* outer);

}  // namespace zmtest
