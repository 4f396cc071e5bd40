#pragma once
// Mouse and key values as the controls' events carry them: Button 1 left, 2 right, 4 middle;
// Shift 1 shift, 2 control, 4 alt; key codes of the virtual-key table.

#include "platform/automation/Dispatch.h"

#include <Qt>
#include <cstdint>

class QMouseEvent;

namespace zm::controls {

std::int16_t buttonCode(Qt::MouseButtons buttons);
std::int16_t shiftCode(Qt::KeyboardModifiers modifiers);
// The virtual-key code of a Qt key; 0 for a key without one.
std::int16_t keyCode(int qtKey);
// The arguments of a MouseDown, MouseMove or MouseUp event (Button, Shift, X, Y; X and Y in twips
// of the widget that got the event): the button pressed or released, or for a move the buttons held.
Args mouseArgs(const QMouseEvent& e, double tpp);

}  // namespace zm::controls
