// The menu-bar colour: translating OLE colours and painting the bar and its drop-down menus.
#include "core/menu_color.h"
#include "platform/core/error.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace qo::core;

namespace {

// The colour a menu bar paints at its right end, where no item stands.
QColor barColor(QMenuBar* bar) {
    bar->ensurePolished();
    const QImage img = bar->grab().toImage();
    return img.pixelColor(img.width() - 3, img.height() / 2);
}

// The colour a drop-down menu paints below its last item.
QColor menuColor(QMenu* menu) {
    menu->ensurePolished();
    menu->adjustSize();
    const QImage img = menu->grab().toImage();
    return img.pixelColor(img.width() / 2, img.height() - 3);
}

} // namespace

TEST(MenuColor, OleToRgb) {
    const QPalette pal = QApplication::palette();
    auto ole = [](const QColor& c) { return quint32(c.red() | c.green() << 8 | c.blue() << 16); };
    struct Case {
        const char* what;
        quint32 in;
        quint32 out;
    };
    const Case cases[] = {
        {"RGB unchanged", 0xC0FFFF, 0xC0FFFF},
        {"black", 0, 0},
        {"white", 0xFFFFFF, 0xFFFFFF},
        {"button face", 0x8000000F, ole(pal.color(QPalette::Active, QPalette::Button))},
        {"window background", 0x80000005, ole(pal.color(QPalette::Active, QPalette::Base))},
        {"menu", 0x80000004, ole(pal.color(QPalette::Active, QPalette::Window))},
        {"no such system colour", 0x800000FF, 0},
        {"unknown kind", 0x02C0FFFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ole_To_RGB(c.in), c.out) << c.what;
    EXPECT_NE(Ole_To_RGB(0x8000000F), 0u); // the palette's button face is no black
}

TEST(MenuColor, BarAndDropDownsTakeTheColour) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("Fisiere"));
    file->addAction(QStringLiteral("Iesire"));
    window.resize(400, 300);
    QMenuBar* bar = window.menuBar();
    const QColor paleYellow(255, 255, 192);
    const QColor blue(0, 0, 255);

    Set_Menu_Color(&window, 0xC0FFFF, true);
    EXPECT_EQ(barColor(bar), paleYellow);
    EXPECT_EQ(menuColor(file), paleYellow);

    // A new colour replaces the old at once; without the sub-menus flag the drop-down keeps its own.
    Set_Menu_Color(&window, 0xFF0000, false);
    EXPECT_EQ(barColor(bar), blue);
    EXPECT_NE(menuColor(file), blue);
    EXPECT_NE(menuColor(file), paleYellow);

    // A system colour resolves to the palette's colour.
    Set_Menu_Color(&window, 0x8000000F, true);
    EXPECT_EQ(menuColor(file), QApplication::palette().color(QPalette::Active, QPalette::Button));
}

TEST(MenuColor, WindowsWithoutMenuBarOrWithoutWindow) {
    QWidget plain;
    Set_Menu_Color(&plain, 0xC0FFFF, true); // nothing to paint, nothing raised
    Set_Menu_Color(static_cast<QWidget*>(nullptr), 0xC0FFFF, true);
    Set_System_Menu_Color(&plain, 0x8000000F);
    EXPECT_THROW(Set_System_Menu_Color(nullptr, 0xC0FFFF), qo::Error);
}
