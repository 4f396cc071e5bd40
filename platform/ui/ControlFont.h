#pragma once
// The Font property of the controls, as text (QFont::toString). Its default is the container's
// ambient font: the font the control's widget would inherit from its parent.

#include <QString>

class QWidget;

namespace zm::controls {

QString fontText(const QWidget* w);
QString ambientFontText(const QWidget* w);
// Sets the widget's font from its text; an empty or unreadable text leaves the font alone.
bool applyFontText(QWidget* w, const QString& text);

}  // namespace zm::controls
