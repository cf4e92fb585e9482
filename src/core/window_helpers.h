#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;

// The common behaviour of the windows: closing the other windows, selecting a field's text on entry,
// and the check-box buttons (two-state buttons drawn as push buttons) with their hover colours.
namespace qo::core {

// Unloads every loaded window whose name (ignoring case) is neither `first` nor `second`; their
// closing and unload handlers run before this returns. Failures and refusals are ignored: a window
// that refuses to close stays open.
void Close_Forms_Except(const QString& first, const QString& second);

// Selects the whole text of a line edit, an editable combo, a spin box or a multi-line edit (nothing
// when it is empty). Any other control is left alone.
void Select_All_Text(QWidget* control);

// The colours of a check-box button: black text on light cyan, swapped while the pointer is over it.
inline constexpr quint32 CheckButtonBack = 0xFFFFC0;
inline constexpr quint32 CheckButtonFore = 0x000000;

// A pointer move at (x, y) in the button's own pixels. Outside the button (x or y below 0 or beyond
// the width or height; the far edges count as inside) the button drops the hover and shows its normal
// colours; entering it takes the hover and swaps the colours; a move inside a hovered button changes
// nothing.
void Button_Hover(QAbstractButton* button, float x, float y, quint32 normalBack, quint32 normalFore);

// The first thing a check-box button's click handler calls. A pressed button is set released, which
// raises its click again at once: there this returns false and the handler performs its action (any
// modal window included). Back in the first click the hover is dropped, the normal colours come back
// and the result is true: the handler returns without acting. A released button: false, nothing changes.
bool Button_Reset(QAbstractButton* button);

// Makes a push button a check-box button: two states, bold 8.25 pt, black on light cyan, hover colours
// on pointer moves, and a click that runs `action` once (Button_Reset first). Failures of the action
// are reported for the button's window.
void Make_Check_Button(QPushButton* button, std::function<void()> action);

// Whether the button holds the hover (the pointer was last seen inside it).
bool Button_Holds_Hover(const QAbstractButton* button);

} // namespace qo::core
