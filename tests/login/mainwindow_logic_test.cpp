// Rules of the main window, the About box and the menu that need no window.
#include "core/reference_tables.h"
#include "login/form_background.h"
#include "login/main_window.h"
#include "login/menu_requests.h"
#include "login/menu_tree.h"
#include "login/program_version.h"
#include "platform/system/system_facts.h"

#include <gtest/gtest.h>

namespace qo::login {
namespace {

// Minor and revision are joined as text, with no separator, padding or trimming: 2.1.12 gives
// "2.112" and 3.0.7 keeps its zero minor as "3.07".
TEST(MainWindowRules, VersionDigitsJoinMinorAndRevision) {
    struct Case {
        int major, minor, revision;
        const char* digits;
    };
    for (const Case& c : {Case{2, 4, 0, "2.40"}, Case{2, 1, 12, "2.112"}, Case{2, 1, 10, "2.110"},
                          Case{3, 0, 7, "3.07"}, Case{3, 10, 0, "3.100"}}) {
        EXPECT_EQ(versionDigits({c.major, c.minor, c.revision}), QLatin1String(c.digits));
    }
    EXPECT_EQ(mainWindowCaption(QStringLiteral("2.40"), QStringLiteral("Alfa SRL")),
              QStringLiteral("Quorendo   versiunea  2.40  --  Alfa SRL"));
}

TEST(MainWindowRules, PictureAndLayoutFollowTheWorkArea) {
    EXPECT_TRUE(backgroundPicturePath(0).endsWith(QLatin1String("/System/Imagini/Background_1.bmp")));
    EXPECT_TRUE(backgroundPicturePath(201).endsWith(QLatin1String("/System/Imagini/Background_2.bmp")));

    // The height comes first, the width second. The image takes 9000 - 1700 = 7300 by 12000 - 50 =
    // 11950, the line lies 50 below it and ends at 12000 + 100, and the labels start 50 below the
    // line in steps of 250.
    const MainLayout l = mainLayout(9000, 12000);
    EXPECT_EQ(l.imageHeight, 7300);
    EXPECT_EQ(l.imageWidth, 11950);
    EXPECT_EQ(l.lineRight, 12100);
    EXPECT_EQ(l.lineY, 7350);
    EXPECT_EQ(l.label1Top, 7400);
    EXPECT_EQ(l.label2Top, 7650);
    EXPECT_EQ(l.label3Top, 7900);

    // The separator's right end does not fit 16 bits on the widest work area: that step alone fails.
    const MainLayout wide = mainLayout(9000, 32767);
    // 32767 + 100 = 32867 exceeds the 16-bit maximum of 32767, so this optional is empty, while
    // 32767 - 50 still fits.
    EXPECT_FALSE(wide.lineRight.has_value());
    EXPECT_EQ(wide.imageWidth, 32717);
}

TEST(AboutBoxRules, BevelColoursStopAtTheComponentLimits) {
    struct Case {
        int r, g, b, delta;
        QColor light, dark;
    };
    // Light adds delta to each component and dark subtracts it, held within 0 to 255: 250 + 35 =
    // 285 becomes 255, and 10 - 35 becomes 0.
    for (const Case& c : {Case{80, 0, 10, 35, QColor(115, 35, 45), QColor(45, 0, 0)},
                          Case{250, 0, 10, 35, QColor(255, 35, 45), QColor(215, 0, 0)}}) {
        const BevelColors colors = bevelColors(c.r, c.g, c.b, c.delta);
        EXPECT_EQ(colors.back, QColor(c.r, c.g, c.b));
        EXPECT_EQ(colors.light, c.light);
        EXPECT_EQ(colors.dark, c.dark);
    }
}

TEST(AboutBoxRules, OuterFrameRaisedInnerFrameSunk) {
    // The checks pick figures by index, so their order is part of the rule: a light outline
    // followed by two dark figures, then the inner outline with the colours reversed.
    const QList<BevelFigure> f = bevelFigures(100, 80);
    ASSERT_EQ(f.size(), 6);
    EXPECT_EQ(f[0].kind, BevelFigure::Kind::Outline);
    EXPECT_EQ(f[0].from, QPoint(2, 2));
    EXPECT_EQ(f[0].to, QPoint(98, 78));
    EXPECT_TRUE(f[0].light);
    EXPECT_EQ(f[1].from, QPoint(98, 2));
    EXPECT_EQ(f[1].to, QPoint(98, 79));
    EXPECT_FALSE(f[1].light);
    EXPECT_EQ(f[2].from, QPoint(1, 78));
    EXPECT_FALSE(f[2].light);
    EXPECT_EQ(f[3].kind, BevelFigure::Kind::Outline);
    EXPECT_EQ(f[3].to, QPoint(95, 75));
    EXPECT_FALSE(f[3].light);
    EXPECT_TRUE(f[4].light);
    EXPECT_EQ(f[5].from, QPoint(5, 75));
    EXPECT_TRUE(f[5].light);
}

TEST(MenuRequests, RestOfGridIsWhatTheFirstColumnAndTheMarginLeave) {
    const core::ReferenceList* tari = core::referenceList(QStringLiteral("tari"));
    ASSERT_NE(tari, nullptr);
    // The second column takes what is left: 11000 - 1500 - 600 of margin = 8900. The three fixed
    // widths of Tari_UE below add up to 6500 and are not stretched.
    EXPECT_EQ(core::resolvedWidths(tari->columns, 11000), (QList<int>{1500, 8900}));
    const core::ReferenceList* ue = core::referenceList(QStringLiteral("Tari_UE"));
    ASSERT_NE(ue, nullptr);
    EXPECT_EQ(core::resolvedWidths(ue->columns, 11000), (QList<int>{1500, 3500, 1500}));
}

TEST(MenuRequests, EveryItemOpeningTheEditorNamesItsKind) {
    int editorItems = 0;
    for (const MenuNode* n : menuCommands()) {
        if (n->target != QLatin1String("Frm_Actualizari_Generale"))
            continue;
        ++editorItems;
        EXPECT_NE(nomenclatureKindOf(n->control), 0) << n->control.toStdString();
    }
    // Without this count the loop would pass even if no item matched the target. A menu item added
    // for the editor needs the number raised as well as a kind of its own, since 0 means no kind.
    EXPECT_EQ(editorItems, 8);
    EXPECT_EQ(nomenclatureKindOf(QStringLiteral("Tari")), 0);
}

} // namespace
} // namespace qo::login
