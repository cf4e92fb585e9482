/*
 * Computes WCAG contrast from the relative luminance of two colours, and sets the palette, font
 * substitutes and font for the whole application.
 */
#include "platform/ui/look.h"

#include "platform/ui/fonts.h"

#include <QApplication>
#include <QStyle>
#include <cmath>

namespace qo::platform::ui {

namespace {

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The added 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette withLegibleDisabledText(QPalette palette) {
    // On white this grey reaches a contrast of about 5.1.
    const QColor grey(0x6e, 0x6e, 0x6e);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, grey);
    return palette;
}

void applyProgramLook() {
    QApplication::setPalette(withLegibleDisabledText(QApplication::style()->standardPalette()));
    // Registered before the default font is set, so that font already resolves through the
    // substitutes.
    installFontSubstitutes();
    // Windows are designed for MS Sans Serif 8.25 pt, the default font of every control.
    QApplication::setFont(makeFont(fontnames::MsSansSerif, 8.25));
}

} // namespace qo::platform::ui
