#pragma once

#include <QString>

class QWidget;

namespace qo::platform::forms {
class Form;
}

// Writing the controls of a window the menu has just loaded. A control the window does not have is an
// error (424, "Object required"), as writing a missing member of a form is.
namespace qo::platform::forms::target {

QWidget* require(Form* form, const QString& control);
void setVisible(Form* form, const QString& control, bool visible);
void setCaption(Form* form, const QString& control, const QString& caption);

// A text box or combo that may be typed in: unlocked, enabled, green text on black.
void unlockEntry(Form* form, const QString& control);

} // namespace qo::platform::forms::target
