#pragma once

#include <QRect>

namespace qo::platform::ui {

// Twips to pixels at the logical DPI of the primary screen (96 when there is none): 15 twips a pixel at
// 96 DPI. Used alike for sizes, widths, row heights and margins.
int twipsToPixels(int twips);
int twipsToPixels(int twips, double dpi);

// Pixels to twips at the logical DPI of the primary screen.
int pixelsToTwips(int pixels);
int pixelsToTwips(int pixels, double dpi);

// A designed rectangle (left, top, width, height in twips) in pixels; initial geometry only.
QRect twipsToPixels(const QRect& twips);

// The logical DPI in force (96 when there is no screen).
double logicalDpi();

} // namespace qo::platform::ui
