#pragma once

#include "platform/ui/colors.h"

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
// closing and unload handlers run before this returns. A window that refuses to close, or fails to,
// stays open and the walk goes on with the next one. True when none of the other windows is left:
// a command that opens a window after this opens it only then.
bool Close_Forms_Except(const QString& first, const QString& second);

// Selects the whole text of a line edit, an editable combo, a spin box or a multi-line edit (nothing
// when it is empty). Any other control is left alone.
void Select_All_Text(QWidget* control);

// The check-box buttons are the form toolkit's action buttons (ActionButton); these are the routines
// the windows call on them, working on any push button given that behaviour.

// The colours of a check-box button: black text on light cyan, swapped while the pointer is over it.
inline constexpr quint32 CheckButtonBack = platform::ui::ole::LightCyan;
inline constexpr quint32 CheckButtonFore = platform::ui::ole::Black;

// A pointer move at (x, y) in the button's own pixels. Outside the button (x or y below 0 or beyond
// the width or height; the far edges count as inside) the button drops the hover and shows its normal
// colours; entering it takes the hover and swaps the colours; a move inside a hovered button changes
// nothing.
void Button_Hover(QAbstractButton* button, float x, float y, quint32 normalBack, quint32 normalFore);

// The first thing a check-box button's click handler may call: true when the call only reset a button
// left pressed. An action button never stays pressed (it runs its action once per click and comes back
// released), so for it this is false and changes nothing. A two-state button found pressed is set
// released, which raises its click again at once (the handler acts there); back in the first click
// its normal colours come back and the result is true.
bool Button_Reset(QAbstractButton* button);

// Gives a push button the action-button behaviour: bold 8.25 pt, black on light cyan, hover colours,
// and a click that runs `action` exactly once and leaves the button released in its normal colours.
// Failures of the action are reported for the button's window.
void Make_Check_Button(QPushButton* button, std::function<void()> action);

// Whether the button holds the hover (the pointer was last seen inside it).
bool Button_Holds_Hover(const QAbstractButton* button);

} // namespace qo::core
