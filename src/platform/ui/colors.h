#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace qo::platform::ui {

// Colours arrive as OLE values 0x00BBGGRR (red in the low byte). A value whose high byte is 0x80 names a
// system colour by its index in the low byte; it is read from the palette.
QColor oleToQColor(quint32 ole, const QPalette& palette = QApplication::palette());

// The OLE value 0x00BBGGRR of a colour (alpha dropped).
quint32 qcolorToOle(const QColor& color);

// True for a system-colour value (high byte 0x80).
constexpr bool isSystemColor(quint32 ole) {
    return (ole & 0xFF000000u) == 0x80000000u;
}

// Colours the windows use by value.
namespace ole {
constexpr quint32 Black = 0x000000;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 LightCyan = 0xFFFFC0;  // RGB(192, 255, 255)
constexpr quint32 PaleYellow = 0xC0FFFF; // RGB(255, 255, 192)
constexpr quint32 Blue = 0xFF0000;       // RGB(0, 0, 255)
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Green = 0x00FF00;       // RGB(0, 255, 0)
constexpr quint32 Yellow = 0x00FFFF;      // RGB(255, 255, 0)
constexpr quint32 Cyan = 0xFFFF00;        // RGB(0, 255, 255)
constexpr quint32 Aqua = 0xFFFF80;        // RGB(128, 255, 255)
constexpr quint32 Purple = 0x800080;      // RGB(128, 0, 128)
constexpr quint32 Navy = 0x800000;        // RGB(0, 0, 128)
constexpr quint32 PaleGreen = 0xC0FFC0;   // RGB(192, 255, 192)
constexpr quint32 MintGreen = 0x80FF80;   // RGB(128, 255, 128)
constexpr quint32 LightRed = 0x8080FF;    // RGB(255, 128, 128)
constexpr quint32 Peach = 0xC0E0FF;       // RGB(255, 224, 192)
constexpr quint32 OrangeBrown = 0x0040C0; // RGB(192, 64, 0)
constexpr quint32 LightGrey = 0xE0E0E0;   // RGB(224, 224, 224)
constexpr quint32 ButtonFace = 0x8000000F;
constexpr quint32 WindowBackground = 0x80000005;
constexpr quint32 WindowText = 0x80000008;
constexpr quint32 ButtonText = 0x80000012;
constexpr quint32 Highlight = 0x8000000D;
constexpr quint32 HighlightText = 0x8000000E;
constexpr quint32 Menu = 0x80000004;
constexpr quint32 MenuText = 0x80000007;
constexpr quint32 GrayText = 0x80000011;
constexpr quint32 InfoText = 0x80000017;
constexpr quint32 InfoBackground = 0x80000018;
} // namespace ole

} // namespace qo::platform::ui
