#pragma once

class QLineEdit;

namespace qo::platform::forms {

// Limits what the user types into a line box to `length` characters (0 = no limit), and nothing else: a
// longer text set by code (a stored value the box shows) is shown and kept whole, and typing may shorten
// it but never lengthen it. Unlike QLineEdit::setMaxLength, which cuts every text it is given.
void limitTyping(QLineEdit* box, int length);

} // namespace qo::platform::forms
