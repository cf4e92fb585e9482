#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QKeyEvent;

namespace qo::platform::grid {

// What an Error handler answers: let the grid show its own message, or go on silently.
namespace dataresponse {
constexpr int Continue = 0;
constexpr int Display = 1;
} // namespace dataresponse

// Shift states of KeyDown, as bits: 1 Shift, 2 Ctrl, 4 Alt.
namespace shiftbits {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
} // namespace shiftbits

// The handlers a window attaches to a grid. Every handler runs synchronously; those with a cancel flag
// may refuse what is about to happen. Columns are 0-based positions in the grid's column list; rows
// are 0-based places among the grid's rows. Unset handlers are skipped.
struct GridEvents {
    std::function<void(int col, bool& cancel)> beforeColEdit;
    // A refusal keeps the cell in edit with the typed text.
    std::function<void(int col, const QVariant& oldValue, bool& cancel)> beforeColUpdate;
    std::function<void(int col)> afterColUpdate;
    std::function<void(int col)> change; // the text of the cell in edit changed
    std::function<void(int col)> afterColEdit;
    // May still change the row's values through the recordset.
    std::function<void(bool& cancel)> beforeUpdate;
    std::function<void()> afterUpdate;
    std::function<void()> beforeInsert;
    std::function<void()> afterInsert;
    std::function<void(bool& cancel)> beforeDelete;
    std::function<void()> afterDelete;
    std::function<void(int lastRow, int lastCol)> rowColChange;
    // The grouped columns changed (Grid::groupColumns() names them); the window sorts.
    std::function<void()> groupingChanged;
    // A saved layout has been applied (Grid::loadLayout()).
    std::function<void()> layoutReady;
    std::function<void(int col)> buttonClick;
    // Setting keyCode to 0 (keyAscii to 0) consumes the key.
    std::function<void(int& keyCode, int shift)> keyDown;
    std::function<void(int& keyAscii)> keyPress;
    std::function<void(int col)> headClick;
    std::function<void()> dblClick;
    std::function<void()> gotFocus;
    std::function<void()> lostFocus;
    // A data error: the code (see dataerr), the database's text, and the response (dataresponse).
    std::function<void(int dataError, const QString& text, int& response)> error;
};

// The old key code of a key (letters and digits as their upper-case character, Esc 27, Enter 13,
// Tab 9, Backspace 8, Delete 46, arrows 37-40, F1-F12 112-123, ...); 0 for keys without one.
int vbKeyCode(int qtKey);
// The shift bits of the modifiers.
int vbShift(Qt::KeyboardModifiers modifiers);
// The character a key press types as the old KeyPress saw it (Esc 27, Enter 13, Backspace 8,
// Tab 9); 0 when it types none.
int vbKeyAscii(const QKeyEvent& event);

} // namespace qo::platform::grid
