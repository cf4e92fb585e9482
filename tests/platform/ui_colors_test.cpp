/*
 * Checks the conversions behind the look of the forms: OLE colour values to Qt colours, twips to
 * pixels, menu style sheets and fonts. Colours meet the menus in menuStyleSheet, which turns an
 * OLE value into style text, and in setMenuColor, which puts that text on a bar and on menus the
 * bar does not own. The default DPI of the twips functions comes from the environment, and the
 * tests count on 96.
 */
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/look.h"
#include "platform/ui/menus.h"
#include "platform/ui/twips.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace qo::platform::ui;

TEST(UiColors, OleValuesToColours) {
    // An OLE colour has red in its lowest byte and blue in the third, the reverse of the usual
    // notation: 0x123456 is red 0x56, green 0x34, blue 0x12. With the top bit set the low part is
    // an index into the system colours, and an index that names none gives black.
    const struct {
        quint32 ole;
        QColor color;
    } cases[] = {
        {0xFFFFC0, QColor(192, 255, 255)}, // light cyan
        {0xC0FFFF, QColor(255, 255, 192)}, // pale yellow
        {0xFF0000, QColor(0, 0, 255)},     // blue
        {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},
        {0x000000, QColor(0, 0, 0)},
        {0xFFFFFF, QColor(255, 255, 255)},
        {0x123456, QColor(0x56, 0x34, 0x12)},
        {0x80000019, QColor(Qt::black)}, // index 25 names no system colour
        {0x8000001F, QColor(Qt::black)},
        {0x800000FF, QColor(Qt::black)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(oleToQColor(c.ole), c.color) << std::hex << c.ole;
        // A system colour resolves to a plain colour and loses its index, so only plain values can
        // be converted back.
        if (!isSystemColor(c.ole)) {
            EXPECT_EQ(qcolorToOle(c.color), c.ole) << std::hex << c.ole;
        }
    }
}

TEST(UiColors, SystemColoursReadThePalette) {
    // Every role of every group a different colour, so that a wrong role or group shows.
    QPalette palette;
    // Starting at 1 keeps black out of the palette, and steps of 97 stay far below 24 bits, so no
    // two roles get the same colour.
    int n = 1;
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setColor(group, QPalette::ColorRole(role),
                             QColor::fromRgb(QRgb(0xFF000000u | quint32(n++ * 97))));

    using P = QPalette;
    // Index 17 is the one that reads the Disabled group. Some indexes share a role: 13 and 29 both
    // read Highlight, 4 and 30 both read Window.
    const struct {
        quint32 index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {15, P::Active, P::Button},      {5, P::Active, P::Base},       {8, P::Active, P::Text},
        {18, P::Active, P::ButtonText},  {13, P::Active, P::Highlight}, {14, P::Active, P::HighlightedText},
        {4, P::Active, P::Window},       {7, P::Active, P::WindowText}, {23, P::Active, P::ToolTipText},
        {24, P::Active, P::ToolTipBase}, {17, P::Disabled, P::Text},    {16, P::Active, P::Dark},
        {20, P::Active, P::Light},       {21, P::Active, P::Shadow},    {22, P::Active, P::Midlight},
        {26, P::Active, P::Link},        {29, P::Active, P::Highlight}, {30, P::Active, P::Window},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oleToQColor(0x80000000u | c.index, palette), palette.color(c.group, c.role)) << c.index;

    // Every index of a system colour reads the palette, none falls to black.
    for (quint32 index = 0; index <= 30; ++index) {
        if (index == 25)
            continue;
        // Since the palette above holds no black, black here would mean an index that was not
        // resolved.
        EXPECT_NE(oleToQColor(0x80000000u | index, palette), QColor(Qt::black)) << index;
    }
}

TEST(UiTwips, TwipsAndPixels) {
    // Results are rounded to the nearest pixel: at 96 DPI 7 / 15 = 0.47 gives 0 and 8 / 15 = 0.53
    // gives 1.
    const struct {
        int twips;
        double dpi;
        int pixels;
    } cases[] = {
        {15, 96, 1}, {1440, 96, 96}, {0, 96, 0}, {7, 96, 0}, {8, 96, 1}, {1440, 120, 120}, {12000, 96, 800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    EXPECT_EQ(pixelsToTwips(800, 96), 12000);
    EXPECT_EQ(pixelsToTwips(120, 120), 1440);
    // The tests run at 96 DPI.
    EXPECT_EQ(twipsToPixels(1440), 96);
    EXPECT_EQ(pixelsToTwips(96), 1440);
    // Position and size are converted by the same division: 150, 300, 1440 and 12000 twips divided
    // by 15.
    EXPECT_EQ(twipsToPixels(QRect(150, 300, 1440, 12000)), QRect(10, 20, 96, 800));
}

TEST(UiMenus, StyleSheetWithAndWithoutSubMenus) {
    const QString bar = menuStyleSheet(0xFFFFC0, false);
    EXPECT_TRUE(bar.startsWith(QStringLiteral("QMenuBar { background-color: #c0ffff; }")));
    EXPECT_FALSE(bar.contains(QStringLiteral("QMenu {")));
    const QString both = menuStyleSheet(0xFFFFC0, true);
    // The rules for sub menus are appended to the unchanged bar rules, so the shorter sheet is a
    // prefix of the longer one.
    EXPECT_TRUE(both.startsWith(bar));
    EXPECT_TRUE(both.contains(QStringLiteral("QMenu { background-color: #c0ffff;")));
    EXPECT_TRUE(both.contains(QStringLiteral("QMenu::item:selected")));
}

// A hovered item was white on pale yellow: every menu colour keeps its items readable and the selection
// visible.
TEST(UiMenus, ItemsStayReadableAndTheSelectionVisibleOnEveryColour) {
    for (quint32 ole : {0xC0FFFFu, 0xFFFFC0u, 0xFF0000u, 0x000000u, 0xFFFFFFu, 0xC68C30u, 0x8000000Fu}) {
        SCOPED_TRACE(QString::number(ole, 16).toStdString());
        // The three ratios must hold together for each colour, so one fixed selection colour would
        // not do: a blue selection would vanish on the blue menu 0xFF0000. The last value is a
        // system colour and is resolved through the palette first.
        const MenuColors c = menuColors(ole);
        EXPECT_GE(contrastRatio(c.text, c.background), 4.5);
        EXPECT_GE(contrastRatio(c.selectedText, c.selectedBackground), 3.0);
        EXPECT_GE(contrastRatio(c.selectedBackground, c.background), 1.5);
    }
}

TEST(UiMenus, NewColourReplacesTheOld) {
    QMenuBar bar;
    QMenu* child = bar.addMenu(QStringLiteral("Fisiere"));
    QMenu detached(QStringLiteral("Rapoarte"));
    // The bar shows this menu but does not become its parent, so the menu does not inherit the
    // bar's style sheet and needs one of its own.
    bar.addMenu(&detached);

    setMenuColor(&bar, 0xFFFFC0, true);
    EXPECT_EQ(bar.styleSheet(), menuStyleSheet(0xFFFFC0, true));
    EXPECT_TRUE(detached.styleSheet().startsWith(QStringLiteral("QMenu { background-color: #c0ffff;")));
    EXPECT_TRUE(child->styleSheet().isEmpty()); // inherits from the bar

    // Without sub menus the detached menu's own sheet has to be cleared, or it would keep the
    // previous colour.
    setMenuColor(&bar, 0xFF0000, false);
    EXPECT_EQ(bar.styleSheet(), menuStyleSheet(0xFF0000, false));
    EXPECT_TRUE(detached.styleSheet().isEmpty());

    EXPECT_EQ(setSystemMenuColor(0xC0FFFF), QColor(255, 255, 192));
}

TEST(UiFonts, FontsKeepTheRequestedFamily) {
    const struct {
        QString family;
        double points;
        bool bold;
    } cases[] = {
        {fontnames::MsSansSerif, 8.25, false},
        {fontnames::TimesNewRoman, 12, true},
        {fontnames::Arial, 9.75, false},
        {fontnames::TrebuchetMs, 10, true},
    };
    for (const auto& c : cases) {
        const QFont font = makeFont(c.family, c.points, c.bold);
        // family returns the requested name even where that font is not installed, so the test
        // does not depend on the machine's fonts.
        EXPECT_EQ(font.family(), c.family);
        // Sizes such as 8.25 need the fractional getter, as pointSize returns an integer.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
        EXPECT_EQ(font.bold(), c.bold);
    }
}
