// Export lines typed into the laid-out grid over the company database's lines and stored through the
// line rules: the column numbers meet the lines query's fields, and what the rules wrote reaches the table.
#include "exports/export_lines_format.h"
#include "exports/line_rules.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "support/db_fixture.h"

#include <QDate>

namespace qo::test {
namespace {

namespace col = exports::line_column;

// Takes one invoice line from typed cells to the stored row and reads it back. The query below
// supplies the fields that the grid binds to, and their order has to match the line_column numbers
// used for typing. Once the grid is bound and formatted, its two events are wired to the line
// rules: a cell change triggers the recalculation, and the row update triggers the completion and
// check. That wiring has to be in place before the first value is typed, since the test calls the
// rules nowhere else.
const QString LinesQuery = QStringLiteral(
    "SELECT Document_Numar,Document_Data,Pozitia,Cod_MA_PF,Comanda,Comanda_Partener,Cod_MA_PF_Partener,"
    "Denumire,Denumire_1,UM,Cantitate,Pret_Unitar,Valoare,Tara_Origine,Cod_Vamal,HS_UM_Supl,UM_Supl,"
    "Cantitate_Supl,Net,Valoare_1,Valoare_2,Valoare_3,Valoare_4,Valoare_5,Mod_Calcul_Valoare,TVA,Net_Unitar,"
    "PretUnitar_Valuta_Cost,Valoare_Lei,Unitar_Valoare_2 FROM Factura_Export_Continut "
    "WHERE Document_Numar = ? AND Document_Data = ? ORDER BY Pozitia");
const QDate InvoiceDate(2024, 2, 10);

class ExportLinesStore : public DbFixture {};

TEST_F(ExportLinesStore, ALineTypedIntoTheGridIsStoredAsTheRulesLeftIt) {
    createDatabases();
    platform::db::Connection company = open(QLatin1String(Company));
    company.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                   "Data_Livrarii, Moneda, Curs_Schimb, Mod_Calcul, Proc_TVA) "
                                   "VALUES ('E1', ?, ?, 'EUR', 5, '12', 19)"),
                    {InvoiceDate, InvoiceDate});
    // The editor's connection, on which the lines' trigger stays silent.
    company.setFlag(QStringLiteral("suppress_update_fact_exp"), true);
    // No line has been inserted for E1, so the recordset starts empty and row 0 of the grid is the
    // row for a new line.
    auto lines = company.query(LinesQuery, {QStringLiteral("E1"), InvoiceDate});

    platform::grid::Grid grid;
    grid.setRecordset(lines);
    exports::Format_Lines_Grid(grid, 1);
    ASSERT_EQ(grid.gridColumnCount(), 31);
    // The query selects 30 fields while the grid has 31 columns, so the loop is bounded by
    // col::Count, which also indexes the recordset's fields.
    for (int c = 0; c < col::Count; ++c)
        EXPECT_EQ(grid.gridColumn(c).dataField.compare(lines->fields().at(c).name, Qt::CaseInsensitive), 0)
            << "column " << c << " shows " << lines->fields().at(c).name.toStdString();

    exports::GridLineCells cells(grid);
    grid.events().afterColUpdate = [&](int c) { exports::Recalculate_Line_Cell(cells, c); };
    // The rules receive the grid's own cancel flag by reference, so they can refuse the row while
    // commitRow is running.
    grid.events().beforeUpdate = [&](bool& cancel) {
        exports::Complete_And_Check_Line(cells, QStringLiteral("12"), cancel);
    };
    ASSERT_TRUE(grid.setCurrentCell(0, col::Document_Numar));
    // Pret_Unitar, Net_Unitar, Valoare_1, UM and Tara_Origine are deliberately not typed, so their
    // stored values cannot be mere echoes of input. HS_UM_Supl is 0 although a supplementary unit
    // and quantity follow it.
    const QList<QPair<int, QVariant>> typed = {{col::Document_Numar, QStringLiteral("E1")},
                                               {col::Document_Data, InvoiceDate},
                                               {col::Pozitia, 1},
                                               {col::Cod_MA_PF, QStringLiteral("A1")},
                                               {col::Cantitate, 3},
                                               {col::Valoare, 10},
                                               {col::Net, 2},
                                               {col::Valoare_2, 5},
                                               {col::Cod_Vamal, QStringLiteral("84713000")},
                                               {col::HS_UM_Supl, 0},
                                               {col::UM_Supl, QStringLiteral("KG")},
                                               {col::Cantitate_Supl, 7}};
    for (const auto& [c, v] : typed)
        ASSERT_TRUE(grid.setCellValue(c, v)) << c;
    ASSERT_TRUE(grid.commitRow()) << dialogs().lines().join(u'\n').toStdString();

    auto stored = company.query(QStringLiteral(
        "SELECT UM, Tara_Origine, HS_UM_Supl, UM_Supl, Cantitate_Supl, Pret_Unitar, Net_Unitar, Valoare_1, "
        "Mod_Calcul_Valoare, PretUnitar_Valuta_Cost FROM Factura_Export_Continut WHERE Document_Numar = "
        "'E1'"));
    ASSERT_FALSE(stored->eof());
    // Normalizing drops trailing zeros, so a column that keeps 15.0000 still compares equal to 15.
    // A value that is no decimal gives "?", which fails the comparison instead of dereferencing an
    // empty optional.
    auto exact = [&](const char* field) {
        const auto d = Decimal::fromVariant(stored->value(QLatin1String(field)));
        return d ? d->normalized().toString() : QStringLiteral("?");
    };
    EXPECT_EQ(stored->value(QStringLiteral("UM")).toString(), "BUC");
    EXPECT_EQ(stored->value(QStringLiteral("Tara_Origine")).toString(), "RO");
    EXPECT_EQ(stored->value(QStringLiteral("HS_UM_Supl")).toInt(), 0);
    // KG and 7 were typed, but with HS_UM_Supl at 0 both have to reach the table as null.
    EXPECT_TRUE(stored->value(QStringLiteral("UM_Supl")).isNull());
    EXPECT_TRUE(stored->value(QStringLiteral("Cantitate_Supl")).isNull());
    // The quotients as the engine keeps them (the column's decimals or 15 significant digits).
    EXPECT_TRUE(exact("Pret_Unitar").startsWith(QLatin1String("3.333333")))
        << exact("Pret_Unitar").toStdString();
    // Net 2 over quantity 3 gives 0.666..., as Valoare 10 over 3 gives 3.333... above. Comparing a
    // prefix keeps the rounding of the last digit out of the test.
    EXPECT_TRUE(exact("Net_Unitar").startsWith(QLatin1String("0.66666666666")))
        << exact("Net_Unitar").toStdString();
    // Valoare 10 plus Valoare_2 5.
    EXPECT_EQ(exact("Valoare_1"), "15");
    EXPECT_EQ(stored->value(QStringLiteral("Mod_Calcul_Valoare")).toString(), "12");
    EXPECT_EQ(exact("PretUnitar_Valuta_Cost"), "0");
    EXPECT_TRUE(dialogs().records().isEmpty());
}

} // namespace
} // namespace qo::test
