/*
 * Translates Qt mouse and key input into the control event codes. Button and shift flags are OR-ed
 * bit values, keys map to virtual-key numbers, and mouseArgs packs Button, Shift, X and Y for the
 * mouse events.
 */
#include "platform/ui/UserInput.h"

#include <QMouseEvent>

namespace zm::controls {

std::int16_t buttonCode(Qt::MouseButtons buttons)
{
    std::int16_t code = 0;
    // Flags combine, so left plus middle gives 5.
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

std::int16_t shiftCode(Qt::KeyboardModifiers modifiers)
{
    std::int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

std::int16_t keyCode(int k)
{
    // Qt's codes for letters and digits are their upper-case ASCII values, which equal the
    // virtual-key codes.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return static_cast<std::int16_t>(k);
    // F1 maps to 0x70 and F12 to 0x7B.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<std::int16_t>(0x70 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Return: case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Help: return 0x2F;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    default: return 0;
    }
}

Args mouseArgs(const QMouseEvent& e, double tpp)
{
    // For a press or release, e.button() is the one button that changed; for a move, buttons()
    // gives all buttons held.
    const Qt::MouseButtons buttons = e.type() == QEvent::MouseMove ? e.buttons() : Qt::MouseButtons(e.button());
    const QPointF p = e.position();
    // Pixel positions scale by tpp, so x 10 at 15 twips per pixel gives 150.
    return Args{Variant(buttonCode(buttons)), Variant(shiftCode(e.modifiers())), Variant(float(p.x() * tpp)), Variant(float(p.y() * tpp))};
}

}  // namespace zm::controls
