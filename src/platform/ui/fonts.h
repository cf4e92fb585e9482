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

} // namespace qo::platform::ui
