/*
 * Translates Qt keyboard input into Visual Basic style numbers: a key code, a mask of shift bits
 * and a character code. The three functions keep no state and are independent of one another. Keys
 * or text without a translation give 0.
 */
#include "platform/grid/grid_events.h"

#include <QKeyEvent>

namespace qo::platform::grid {

int vbKeyCode(int qtKey) {
    // Qt numbers these keys by their ASCII capitals and digits, so Key_A is already 65 and passes
    // through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Relies on Qt numbering the function keys consecutively: F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; it shares Tab's code.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return 0;
    }
}

int vbShift(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= shiftbits::Shift;
    if (modifiers & Qt::ControlModifier)
        bits |= shiftbits::Ctrl;
    if (modifiers & Qt::AltModifier)
        bits |= shiftbits::Alt;
    return bits;
}

int vbKeyAscii(const QKeyEvent& event) {
    // These keys are answered before the modifier test below, so Ctrl+Enter still gives 13.
    switch (event.key()) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return 0;
    const QChar c = text.at(0);
    // The result is a UTF-16 unit, not limited to ASCII.
    return c.isPrint() ? int(c.unicode()) : 0;
}

} // namespace qo::platform::grid
