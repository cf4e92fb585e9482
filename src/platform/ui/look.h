#pragma once

#include <QPalette>

namespace qo::platform::ui {

// The program's look, applied once at start by the program and by the tests that run on a real display:
// the Fusion style's palette with legible disabled text, the font substitutes and MS Sans Serif 8.25 pt
// as every control's default font.
void applyProgramLook();

// The palette with disabled text dark enough to read on the light backgrounds of the windows (Fusion's
// own disabled grey all but vanishes on light cyan and yellow).
QPalette withLegibleDisabledText(QPalette palette);

// WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

} // namespace qo::platform::ui
