/*
 * Converts between twips (1440 to the inch) and pixels, both ways rounded to the nearest whole
 * number. A round trip can therefore shift a value: at 96 DPI 100 twips give 7 pixels, which go
 * back to 105 twips.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace qo::platform::ui {

double logicalDpi() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = app->primaryScreen()) {
            const double dpi = screen->logicalDotsPerInch();
            if (dpi > 0)
                return dpi;
        }
    }
    return 96.0;
}

int twipsToPixels(int twips, double dpi) {
    return int(std::lround(double(twips) * dpi / 1440.0));
}

int twipsToPixels(int twips) {
    return twipsToPixels(twips, logicalDpi());
}

QRect twipsToPixels(const QRect& twips) {
    // Read once, so that all four numbers are converted at the same resolution.
    const double dpi = logicalDpi();
    return QRect(twipsToPixels(twips.x(), dpi), twipsToPixels(twips.y(), dpi),
                 twipsToPixels(twips.width(), dpi), twipsToPixels(twips.height(), dpi));
}

int pixelsToTwips(int pixels, double dpi) {
    return int(std::lround(double(pixels) * 1440.0 / dpi));
}

int pixelsToTwips(int pixels) {
    return pixelsToTwips(pixels, logicalDpi());
}

} // namespace qo::platform::ui
