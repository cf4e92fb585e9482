#pragma once

#include "login/menu_requests.h"

#include <QString>

class QWidget;

namespace qo::platform::forms {
class Form;
}

// Writing the controls of a window the menu has just loaded. A control the window does not have is an
// error (424, "Object required"), as writing a missing member of a form is.
namespace qo::login::target {

using qo::platform::forms::Form;

QWidget* require(Form* form, const QString& control);
void setVisible(Form* form, const QString& control, bool visible);
void setCaption(Form* form, const QString& control, const QString& caption);

// The grid's column captions and widths (twips, "rest" taken from the grid's present width).
void setGridColumns(Form* form, const QString& grid, const QList<GridColumn>& columns);
// The description column wraps its text; every row gets the height (twips).
void setGridWrapAndRowHeight(Form* form, const QString& grid, int wrapColumn, int rowHeightTwips);

// A text box or combo that may be typed in: unlocked, enabled, green text on black.
void unlockEntry(Form* form, const QString& control);

} // namespace qo::login::target
