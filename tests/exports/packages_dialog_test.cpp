// The packages of one export invoice line: the row save's completion and checks, the package-code and
// label look-ups with their pick lists, the delete question, rows the database refuses and closing.
#include "exports/frm_ambalare_export.h"
#include "packages_support.h"

#include "platform/forms/form_registry.h"
#include "server/common_procedures.h"

#include <QLabel>
#include <QPushButton>

namespace qo::test {
namespace {

namespace col = exports::package_column;
namespace dialogs = platform::dialogs;
using exports::Frm_Ambalare_Export;
using platform::grid::Grid;

class PackagesDialog : public PackagesFixture {
protected:
    // Opens the window on a line of EXP1 as the lines grid's packages button does, shown modeless.
    Frm_Ambalare_Export* openLine(int position, const QString& article = QStringLiteral("A1")) {
        auto& s = core::shared();
        s.Export_Line_Filter = exports::Export_Key_Filter(QStringLiteral("EXP1"), InvoiceDate)
                                   .numberEquals(QStringLiteral("Pozitia"), position);
        auto* w =
            platform::forms::registry().load<Frm_Ambalare_Export>(QLatin1String(Frm_Ambalare_Export::Name));
        if (!w)
            return nullptr;
        w->setControlValue(QStringLiteral("TXT_DocumentNumar"), QStringLiteral("EXP1"));
        w->setControlValue(QStringLiteral("TXT_DocumentData"), DateText);
        w->setControlValue(QStringLiteral("TXT_DocumentPozitia"), QString::number(position));
        w->setControlValue(QStringLiteral("TXT_Cod_MAPF"), article);
        w->setControlValue(QStringLiteral("TXT_Denumire"), QStringLiteral("Surub"));
        platform::forms::registry().show(w);
        QApplication::processEvents();
        grid = w->grid();
        return w;
    }
    // Starts a new row on the new-row line with the values written as typed, without column events.
    void newRow(const QList<QPair<int, QVariant>>& cells) {
        ASSERT_TRUE(grid->setCurrentCell(newRowLine(*grid), col::Cod_Ambalaj));
        for (const auto& [c, v] : cells)
            ASSERT_TRUE(grid->setCellValue(c, v)) << c;
    }
    QString status(Frm_Ambalare_Export* w) const {
        return w->control<QLabel>(QStringLiteral("Lbl_Mesaj"))->text();
    }

    Grid* grid = nullptr;
};

// Each row takes the line's key and article; counts and sizes left blank are stored as 0, a main row's
// count of 0 as 1, any other count as typed.
TEST_F(PackagesDialog, ARowStoredTakesTheLineAndItsDefaults) {
    ASSERT_NE(openLine(2), nullptr);
    const struct {
        int main;
        QVariant count;
        const char* stored;
    } cases[] = {
        {1, QVariant(), "2 A1 CUT 1 M1 1 0 0 0 0"}, {1, 0, "2 A1 CUT 1 M2 1 0 0 0 0"},
        {1, 3, "2 A1 CUT 1 M3 3 0 0 0 0"},          {0, QVariant(), "2 A1 CUT 0 M4 0 0 0 0 0"},
        {0, 5, "2 A1 CUT 0 M5 5 0 0 0 0"},
    };
    int k = 0;
    for (const auto& c : cases) {
        const QString label = QStringLiteral("M%1").arg(++k);
        QList<QPair<int, QVariant>> cells{{col::Cod_Ambalaj, QStringLiteral("CUT")},
                                          {col::Pachet_Principal, c.main},
                                          {col::Eticheta_Pachet, label}};
        if (!c.count.isNull())
            cells.append({col::Nr_Pachete, c.count});
        newRow(cells);
        ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
        EXPECT_EQ(stored().filter(QStringLiteral(" ") + label + QStringLiteral(" ")),
                  QStringList{QString::fromLatin1(c.stored)});
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// The first blank of the package code and the label is named, critical, titled "EROARE"; the row stays
// in edit until Esc twice drops it.
TEST_F(PackagesDialog, ARowWithoutCodeOrLabelIsRefusedNamingTheFirstBlank) {
    ASSERT_NE(openLine(1), nullptr);
    const struct {
        QList<QPair<int, QVariant>> cells;
        const char* message;
    } cases[] = {
        {{{col::Nr_Pachete, 2}}, "Cod Ambalaj  -  Obligatoriu de completat !"},
        {{{col::Cod_Ambalaj, QStringLiteral("CUT")}},
         "Eticheta (Marcaj) Pachet Principal  -  Obligatoriu de completat !"},
        {{{col::Eticheta_Pachet, QStringLiteral("P1")}}, "Cod Ambalaj  -  Obligatoriu de completat !"},
    };
    for (const auto& c : cases) {
        dialogs().clear();
        newRow(c.cells);
        EXPECT_FALSE(grid->commitRow());
        ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(u'\n').toStdString();
        EXPECT_EQ(dialogs().records()[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
        EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
        EXPECT_TRUE(grid->rowChanged());
        QTest::keyClick(grid, Qt::Key_Escape);
        QTest::keyClick(grid, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(grid->rowChanged());
        EXPECT_EQ(grid->recordset()->recordCount(), 0);
    }
    EXPECT_TRUE(stored().isEmpty());
}

// A typed package code brings the package's weight and sizes over what was typed; a code not found is
// reported and the pick list of all packages takes its place.
TEST_F(PackagesDialog, APackageCodeBringsItsSizesAndAnUnknownOneOpensThePackages) {
    auto* w = openLine(1);
    ASSERT_NE(w, nullptr);
    newRow({{col::Lungime, 999}, {col::Greutate_Ambalaj, 999}});
    const int row = grid->currentRowNumber();
    typeCell(*grid, row, col::Cod_Ambalaj, QStringLiteral("pal"));
    EXPECT_EQ(grid->cellValue(col::Cod_Ambalaj).toString(), QStringLiteral("PAL"));
    EXPECT_EQ(textOf(grid->cellValue(col::Greutate_Ambalaj)), QStringLiteral("25"));
    EXPECT_EQ(textOf(grid->cellValue(col::Lungime)), QStringLiteral("120"));
    EXPECT_EQ(textOf(grid->cellValue(col::Latime)), QStringLiteral("80"));
    EXPECT_EQ(textOf(grid->cellValue(col::Inaltime)), QStringLiteral("15"));
    EXPECT_EQ(status(w), QStringLiteral("VALOARE GASITA: PAL : Palet EUR"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    QStringList offered;
    withPickList(
        [&](const QStringList& rows) {
            offered = rows;
            return 0; // CUT
        },
        [&] { typeCell(*grid, row, col::Cod_Ambalaj, QStringLiteral("XX")); });
    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[0].startsWith(QStringLiteral("CUT Cutie carton")));
    EXPECT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].text, QStringLiteral("NU GASESC : XX"));
    EXPECT_EQ(grid->cellValue(col::Cod_Ambalaj).toString(), QStringLiteral("CUT"));
    EXPECT_EQ(textOf(grid->cellValue(col::Lungime)), QStringLiteral("60"));
    EXPECT_TRUE(status(w).startsWith(QStringLiteral("VALOARE GASITA: CUT")));
}

// A non-main row's label must be a saved main label of the invoice, of any line; a main row's label is
// free, and ticking the flag after typing a label looks nothing up.
TEST_F(PackagesDialog, ANonMainLabelIsLookedUpAmongTheInvoicesMainLabels) {
    storePackage(QStringLiteral("EXP1"), 3, QStringLiteral("B2"), QStringLiteral("PAL"), 1,
                 QStringLiteral("P1"), 1);
    storePackage(QStringLiteral("EXP1"), 3, QStringLiteral("B2"), QStringLiteral("CUT"), 0,
                 QStringLiteral("P1"), 4);
    storePackage(QStringLiteral("EXP2"), 1, QStringLiteral("A1"), QStringLiteral("PAL"), 1,
                 QStringLiteral("Q7"), 1);
    auto* w = openLine(1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(grid->recordset()->recordCount(), 0) << "only the rows of line 1";

    newRow({{col::Cod_Ambalaj, QStringLiteral("CUT")}});
    const int row = grid->currentRowNumber();
    typeCell(*grid, row, col::Eticheta_Pachet, QStringLiteral("P1"));
    EXPECT_EQ(status(w), QStringLiteral("VALOARE GASITA: P1 : PAL"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    // Another invoice's main label is not offered; the list holds this invoice's only.
    QStringList offered;
    withPickList(
        [&](const QStringList& rows) {
            offered = rows;
            return 0;
        },
        [&] { typeCell(*grid, row, col::Eticheta_Pachet, QStringLiteral("Q7")); });
    EXPECT_EQ(offered, QStringList{QStringLiteral("P1 PAL")});
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("NU GASESC : Q7")});
    EXPECT_EQ(grid->cellValue(col::Eticheta_Pachet).toString(), QStringLiteral("P1"));
    ASSERT_TRUE(grid->commitRow());

    // A main row: any label, no look-up, and its button does nothing.
    dialogs().clear();
    newRow({{col::Cod_Ambalaj, QStringLiteral("PAL")}, {col::Pachet_Principal, 1}});
    typeCell(*grid, grid->currentRowNumber(), col::Eticheta_Pachet, QStringLiteral("P1"));
    w->packageRows()->ButtonClick(col::Eticheta_Pachet);
    ASSERT_TRUE(grid->commitRow());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reference::Frm_CautareTabele::Name)), nullptr);
}

TEST_F(PackagesDialog, TickingTheMainFlagAfterTheLabelLooksNothingUp) {
    auto* w = openLine(1);
    ASSERT_NE(w, nullptr);
    newRow({{col::Cod_Ambalaj, QStringLiteral("PAL")}, {col::Eticheta_Pachet, QStringLiteral("NOU")}});
    const int row = grid->currentRowNumber();
    ASSERT_TRUE(grid->setCurrentCell(row, col::Pachet_Principal));
    QTest::keyClick(grid, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_TRUE(w->packageRows()->mainRow());
    ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("1 A1 PAL 1 NOU 1 0 0 0 0")});
}

TEST_F(PackagesDialog, OnlyYesDeletesARow) {
    storePackage(QStringLiteral("EXP1"), 1, QStringLiteral("A1"), QStringLiteral("PAL"), 1,
                 QStringLiteral("P1"), 1);
    ASSERT_NE(openLine(1), nullptr);
    for (auto answer : {dialogs::Answer::No, dialogs::Answer::Cancel, dialogs::Answer::Yes}) {
        dialogs().clear();
        dialogs().reply(answer);
        ASSERT_TRUE(grid->setCurrentCell(0, col::Cod_Ambalaj));
        grid->deleteCurrentRow();
        ASSERT_EQ(dialogs().records().size(), 1);
        EXPECT_EQ(dialogs().records()[0].text, QStringLiteral("Stergeti inregistrarea ?"));
        EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Question);
        EXPECT_EQ(stored().size(), answer == dialogs::Answer::Yes ? 0 : 1);
    }
}

// A line position the invoice does not have: the database refuses the row, the grid's error shows the
// built message and the row stays in edit.
TEST_F(PackagesDialog, ARowTheDatabaseRefusesIsReportedAndStaysInEdit) {
    server::registerCommonProcedures();
    ASSERT_NE(openLine(9), nullptr);
    newRow({{col::Cod_Ambalaj, QStringLiteral("PAL")},
            {col::Pachet_Principal, 1},
            {col::Eticheta_Pachet, QStringLiteral("P1")}});
    EXPECT_FALSE(grid->commitRow());
    ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
    EXPECT_TRUE(dialogs().records()[0].text.startsWith(QStringLiteral("Eroare nr: 6001\r\n")))
        << dialogs().lines().join(u'\n').toStdString();
    EXPECT_TRUE(grid->rowChanged());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(PackagesDialog, OkClosesAndClearsTheLineFilter) {
    auto* w = openLine(1);
    ASSERT_NE(w, nullptr);
    w->control<QPushButton>(QStringLiteral("CmdOK"))->click();
    QApplication::processEvents();
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(Frm_Ambalare_Export::Name)), nullptr);
    EXPECT_TRUE(core::shared().Export_Line_Filter.isEmpty());
}

} // namespace
} // namespace qo::test
