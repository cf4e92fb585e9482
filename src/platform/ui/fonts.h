#pragma once

#include <QFont>
#include <QString>

namespace qo::platform::ui {

// Font families the windows ask for by name; the system substitutes what it has, the font keeps the name.
namespace fontnames {
inline const QString MsSansSerif = QStringLiteral("MS Sans Serif");
inline const QString TimesNewRoman = QStringLiteral("Times New Roman");
inline const QString Arial = QStringLiteral("Arial");
inline const QString TrebuchetMs = QStringLiteral("Trebuchet MS");
} // namespace fontnames

// Maps the families the windows ask for onto metric-compatible free fonts where the system has them
// (Liberation Sans for MS Sans Serif and Arial, Liberation Serif for Times New Roman), so that texts
// fit the designed control sizes. Called once at program start.
void installFontSubstitutes();

// A font of the named family at a point size such as 8.25; family() gives back the requested name.
QFont makeFont(const QString& family, double points, bool bold = false);

// How much wider the font the system draws for `font` is than the font the windows were designed with
// (1 when they are alike, or when the designed font's metrics are not known). Two measures, the wider
// taken: the advance of the 52 Latin letters (the dialog manager's average character width) and of the
// ten digits (the amounts and dates of the grids), each at the font's size against the same string in
// the designed font (MS Sans Serif at its 8 pt bitmap size, Arial from its advance widths). Never below
// 1: a narrower substitute keeps the designed widths. Measured once per font and remembered.
double substituteWidthRatio(const QFont& font);

// A designed width that holds text in `font` (a grid's or a list's column) in pixels: the twips at the
// screen's resolution, widened by the font's substitute ratio, so that what the design fitted fits. The
// one place where such widths become pixels; designedTextTwips goes back (a width the user dragged).
int designedTextWidth(int twips, const QFont& font);
int designedTextTwips(int pixels, const QFont& font);

} // namespace qo::platform::ui
