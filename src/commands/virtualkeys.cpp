/*
 * Translates Qt keys and modifiers into the codes and mask that KeyboardHandler works with. The
 * two functions are independent and stateless, and 0 stands for "no key" in one and "no modifier"
 * in the other.
 */
#include "commands/virtualkeys.h"

namespace tellora {

qint16 virtualKeyFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return vk::kBack;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::kReturn;
    case Qt::Key_Escape:
        return vk::kEscape;
    case Qt::Key_Space:
        return vk::kSpace;
    case Qt::Key_PageUp:
        return vk::kPrior;
    case Qt::Key_PageDown:
        return vk::kNext;
    case Qt::Key_End:
        return vk::kEnd;
    case Qt::Key_Home:
        return vk::kHome;
    case Qt::Key_Left:
        return vk::kLeft;
    case Qt::Key_Up:
        return vk::kUp;
    case Qt::Key_Right:
        return vk::kRight;
    case Qt::Key_Down:
        return vk::kDown;
    case Qt::Key_R:
        return vk::kR;
    case Qt::Key_F11:
        return vk::kF11;
    case Qt::Key_F12:
        return vk::kF12;
    case Qt::Key_Plus:
        return vk::kAdd;
    case Qt::Key_Minus:
        return vk::kSubtract;
    default:
        break;
    }
    // Both numberings run consecutively from F1 to F10, so the offset carries over: F5 becomes 112
    // + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F10)
        return qint16(vk::kF1 + (qtKey - Qt::Key_F1));
    return 0;
}

qint16 shiftMaskFromQt(Qt::KeyboardModifiers modifiers)
{
    qint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= shiftmask::kShift;
    if (modifiers & Qt::ControlModifier)
        mask |= shiftmask::kCtrl;
    if (modifiers & Qt::AltModifier)
        mask |= shiftmask::kAlt;
    // Ctrl+Shift gives 2 + 1 = 3. Dropping the keypad flag keeps Ctrl with a keypad key equal to
    // plain Ctrl.
    return mask;
}

} // namespace tellora
