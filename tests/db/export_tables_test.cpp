// The export tables as their scripts build them: the calculation modes, the line and package columns,
// the register view, the cascades and the delete guard, and the line trigger with its per-connection
// suppression.
#include "export_fixture.h"

#include "support/error_of.h"

#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Checks what the database does by itself when plain SQL writes export rows: the values the line
// trigger computes, the rows that follow their header, the refused deletes and the sums in the
// register view. No calculation procedure is called here, so a computed value comes from the
// trigger or the view. Rows go in from the top down: a header, then its lines, then the packages,
// which need an existing line. Most statements use the fixture's company connection, and the
// suppression flag is state of that connection.
class ExportTables : public qo::test::ExportFixture {
protected:
    // The key repeats the line's number, date and position, so addLine for the same position comes
    // first. Nothing else tells two packages with the same label apart.
    void addPackage(int position, const char* label) {
        company.execute(QStringLiteral("INSERT INTO Factura_Export_Ambalare (Document_Numar, Document_Data, "
                                       "Pozitia, Cod_Ambalaj, Pachet_Principal, Eticheta_Pachet) "
                                       "VALUES ('E1', ?, ?, 'PAL', 1, ?)"),
                        {InvoiceDate, position, QString::fromLatin1(label)});
    }
    void addTotals() {
        company.execute(
            QStringLiteral("INSERT INTO Iesiri_Redistribuie_Total (Document_Numar, Document_Data, "
                           "Valoare_Transport) VALUES ('E1', ?, 12.345678)"),
            {InvoiceDate});
    }
};

TEST_F(ExportTables, CalculationModesInTheCommonDatabase) {
    // The modes are kept in the common database, so the fixture's company connection is not used.
    Connection common = open(QLatin1String(CommonDatabase));
    auto rs = common.query(QStringLiteral("SELECT * FROM Mod_Calcul ORDER BY Cod_Mod_Calcul"));
    ASSERT_EQ(rs->fieldCount(), 2);
    EXPECT_EQ(rs->field(0).name, QStringLiteral("Cod_Mod_Calcul"));
    QStringList codes;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        codes << rs->value(0).toString();
        EXPECT_FALSE(rs->value(1).toString().isEmpty());
    }
    // The codes are text and sort as text, which puts 12 between 1 and 2.
    EXPECT_EQ(codes, (QStringList{"1", "12", "2"}));
}

TEST_F(ExportTables, LineAndPackageColumnsStandWhereTheyAreRead) {
    // The table is empty at this point; only the column descriptions of the result are examined.
    auto lines = company.query(QStringLiteral("SELECT * FROM Factura_Export_Continut"));
    const QStringList names{"Document_Numar",
                            "Document_Data",
                            "Pozitia",
                            "Cod_MA_PF",
                            "Comanda",
                            "Comanda_Partener",
                            "Cod_MA_PF_Partener",
                            "Denumire",
                            "Denumire_1",
                            "UM",
                            "Cantitate",
                            "Pret_Unitar",
                            "Valoare",
                            "Tara_Origine",
                            "Cod_Vamal",
                            "HS_UM_Supl",
                            "UM_Supl",
                            "Cantitate_Supl",
                            "Net",
                            "Valoare_1",
                            "Valoare_2",
                            "Valoare_3",
                            "Valoare_4",
                            "Valoare_5",
                            "Mod_Calcul_Valoare",
                            "TVA",
                            "Net_Unitar",
                            "PretUnitar_Valuta_Cost",
                            "Valoare_Lei",
                            "Unitar_Valoare_2",
                            "Preluat",
                            "Valoare_Adaos_Lei",
                            "Valoare_Stat"};
    // Stops the test on a different count, because the loop below indexes the fields by the length
    // of the name list.
    ASSERT_EQ(lines->fieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(lines->field(i).name, names[i]) << i;
    EXPECT_EQ(lines->field("Pret_Unitar").scale, 12);
    EXPECT_EQ(lines->field("HS_UM_Supl").adoType, ado::Boolean);

    auto totals = company.query(QStringLiteral("SELECT Valoare_Transport FROM Iesiri_Redistribuie_Total"));
    // Six decimals are needed for an amount such as 12.345678 to be stored whole.
    EXPECT_EQ(totals->field(0).scale, 6);

    // Two packages alike are allowed, and the engine's row identity never shows among the twelve.
    addInvoice("5");
    addLine(1, "1", "10");
    addPackage(1, "P1");
    addPackage(1, "P1");
    auto packages = company.query(QStringLiteral("SELECT * FROM Factura_Export_Ambalare"));
    // A row identity that leaked into SELECT * would make this thirteen and could shift the
    // columns read by position.
    EXPECT_EQ(packages->fieldCount(), 12);
    EXPECT_EQ(packages->field(11).name, QStringLiteral("Greutate_Ambalaj"));
    EXPECT_EQ(packages->recordCount(), 2);
    // Of two rows alike, the one edited is the one written.
    packages->moveFirst();
    // The two rows have equal values in their visible columns, so the update cannot find its row
    // by comparing those. The sum tells the outcomes apart: 3 when one row was written, 6 when
    // both were.
    packages->setValue(QStringLiteral("Nr_Pachete"), dec("3"));
    packages->update();
    EXPECT_EQ(text(company.scalar(QStringLiteral("SELECT SUM(Nr_Pachete) FROM Factura_Export_Ambalare"))),
              QStringLiteral("3"));
    // Position 2 has no line, so the package is rejected with the same error number as the delete
    // of a closed header.
    EXPECT_EQ(test::errorOf([&] { addPackage(2, "P2"); }), qint32(-2147217873)) << "no such line";
}

TEST_F(ExportTables, RegisterColumnsAndSums) {
    company.execute(QStringLiteral(
        "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('B1', 'Cumparator Unu')"));
    addInvoice("4.9");
    // B1 is in the partner table and X is not, so the buyer's name is looked up while the
    // recipient's name has to come from the text stored on the header. The deduction is stored as
    // a negative number.
    company.execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Cod_Cumparator = 'B1', Cod_Destinatar = 'X', "
                       "Destinatar = 'Bloc destinatar', Adauga_valoare_1 = 10, "
                       "Adauga_valoare_3 = 5, Scade_valoare = -20"));
    addLine(1, "1", "100", "30");
    addLine(2, "2", "50.5", "0");
    // Both lines get 7, so the register's statistical sum is 14 whatever the lines are worth.
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare_Stat = 7"));
    // A second header without lines shows whether the view still lists it.
    addInvoice("5", QStringLiteral("1"), QStringLiteral("E2"));

    auto rs = company.query(QStringLiteral("SELECT * FROM Lista_FactEXP ORDER BY Document_Numar"));
    const QStringList names{"Document_Numar",    "Document_Data",
                            "Data_Livrarii",     "Tip_Operatiune",
                            "Nume_Destinatar",   "VAT_No_Destinatar",
                            "Nume_Cumparator",   "VAT_No_Cumparator",
                            "Scutit_TVA",        "SeIncaseaza",
                            "Cond_Livrare",      "Numar_Doc_Transport",
                            "AutoNumar",         "Moneda",
                            "Curs_Schimb",       "Anulata",
                            "Inchisa",           "Tip_Tranzactie",
                            "Mod_Calcul",        "Valoare_Valuta",
                            "Valoare_Materiale", "Valoare_Lei",
                            "Valoare_Stat",      "Moneda_Stat"};
    ASSERT_EQ(rs->fieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(rs->field(i).name, names[i]) << i;
    // Checked by type because the view has to pass the flags on as booleans and not as plain
    // numbers.
    for (const char* flag : {"Scutit_TVA", "SeIncaseaza", "Anulata", "Inchisa"})
        EXPECT_EQ(rs->field(QLatin1String(flag)).adoType, ado::Boolean) << flag;
    EXPECT_EQ(rs->field("Data_Livrarii").adoType, ado::Date);
    EXPECT_EQ(rs->field("Valoare_Valuta").adoType, ado::Numeric);
    EXPECT_EQ(rs->field("Valoare_Lei").scale, 2);

    // Two rows mean that the header without lines is not lost when the view adds up the lines.
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value("Nume_Cumparator").toString(), QStringLiteral("Cumparator Unu"));
    EXPECT_EQ(rs->value("Nume_Destinatar").toString(), QStringLiteral("Bloc destinatar"))
        << "unknown partner";
    // 100 + 50.5 from the lines, plus 10 and 5, plus the stored -20, makes 145.5.
    EXPECT_EQ(text(rs->value("Valoare_Valuta")), QStringLiteral("145.5")) << "lines, added and deducted sums";
    EXPECT_EQ(text(rs->value("Valoare_Materiale")), QStringLiteral("30"));
    // Only the lines count here, not the header's added and deducted sums: 100 x 4.9 = 490 and
    // 50.5 x 4.9 = 247.45. Mode 1 also leaves the materials of 30 out.
    EXPECT_EQ(text(rs->value("Valoare_Lei")), QStringLiteral("737.45"));
    EXPECT_EQ(text(rs->value("Valoare_Stat")), QStringLiteral("14"));
    EXPECT_EQ(rs->value("Moneda_Stat").toString(), QStringLiteral("RON"));
    rs->moveNext();
    // A sum over no lines is Null and not zero, so readers of the register have to cope with an
    // empty amount.
    for (const char* sum : {"Valoare_Valuta", "Valoare_Materiale", "Valoare_Lei", "Valoare_Stat"})
        EXPECT_EQ(text(rs->value(QLatin1String(sum))), QStringLiteral("Null")) << sum << " without lines";
}

TEST_F(ExportTables, DeletingAHeaderTakesItsLinesAndPackagesUnlessClosed) {
    addInvoice("5");
    addLine(1, "1", "10");
    addLine(2, "1", "20");
    addPackage(1, "P1");
    addTotals();
    EXPECT_EQ(text(company.scalar(QStringLiteral("SELECT Valoare_Transport FROM Iesiri_Redistribuie_Total"))),
              QStringLiteral("12.345678"));
    // A renumbered invoice keeps its lines, packages and amount under the new key.
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Document_Numar = 'E1-A'"));
    // MIN finds a row left behind, since E1 sorts before E1-A; a table that lost its rows would
    // give an empty text instead.
    for (const char* table :
         {"Factura_Export_Continut", "Factura_Export_Ambalare", "Iesiri_Redistribuie_Total"})
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT MIN(Document_Numar) FROM ") + QLatin1String(table))
                      .toString(),
                  QStringLiteral("E1-A"))
            << table;

    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1"));
    EXPECT_EQ(test::errorOf([&] { company.execute(QStringLiteral("DELETE FROM Factura_Export_Antet")); }),
              qint32(-2147217873));
    // The refusal undoes the whole statement: the header is still there and so are both lines,
    // none of them removed by the cascade.
    EXPECT_EQ(count("Factura_Export_Antet"), 1);
    EXPECT_EQ(count("Factura_Export_Continut"), 2);

    // Reopening the invoice is enough to lift the guard.
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 0"));
    // The key is written in lower case although E1-A is stored, so this delete also relies on
    // comparisons that ignore case.
    company.execute(QStringLiteral("DELETE FROM Factura_Export_Antet WHERE Document_Numar = 'e1-a'"));
    for (const char* table : {"Factura_Export_Antet", "Factura_Export_Continut", "Factura_Export_Ambalare",
                              "Iesiri_Redistribuie_Total"})
        EXPECT_EQ(count(table), 0) << table;
}

// The trigger values a new or changed line by its mode (the line's, else the header's) at the header's
// rate; a new line's statistical value stays for the completion to fill.
TEST_F(ExportTables, TriggerValuesLinesByTheirMode) {
    struct Case {
        const char* headerMode;
        const char* lineMode; // nullptr: blank
        const char* materials;
        const char* base;
        const char* lei;
    };
    // The fourth case has mode 2 without materials: the base falls back to the line's value of 100
    // instead of zero. The fifth shows the line's mode 12 winning over the header's 1, with 100 +
    // 30 = 130 and 130 x 4.9 = 637. In the last one neither has a mode and the result is that of
    // mode 1.
    const Case cases[] = {
        {"1", nullptr, "30", "100", "490"}, {"12", nullptr, "30", "130", "637"},
        {"2", nullptr, "30", "30", "147"},  {"2", nullptr, "0", "100", "490"},
        {"1", "12", "30", "130", "637"},    {"", nullptr, "30", "100", "490"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.headerMode) + "/" + (c.lineMode ? c.lineMode : "-"));
        // Takes the previous case's line along, so position 1 is free again.
        company.execute(QStringLiteral("DELETE FROM Factura_Export_Antet"));
        addInvoice("4.9", QString::fromLatin1(c.headerMode));
        // Written out here because addLine has no argument for the line's own mode.
        company.execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                       "Pozitia, Cantitate, Valoare, Valoare_2, Mod_Calcul_Valoare) "
                                       "VALUES ('E1', ?, 1, 1, 100, ?, ?)"),
                        {InvoiceDate, dec(c.materials),
                         c.lineMode ? QVariant(QString::fromLatin1(c.lineMode)) : QVariant(QString())});
        EXPECT_EQ(column("Valoare_1"), QStringList{QLatin1String(c.base)});
        EXPECT_EQ(column("Valoare_Lei"), QStringList{QLatin1String(c.lei)});
        EXPECT_EQ(column("Valoare_Stat"), QStringList{"Null"});
    }

    // A change moves the statistical value by as much as the value in lei; no rate, no lei.
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare_Stat = 500"));
    // The value in lei goes from 490 to 110 x 4.9 = 539; the difference of 49 moves the
    // statistical value from 500 to 549.
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 110"));
    EXPECT_EQ(column("Valoare_Lei"), QStringList{"539"});
    EXPECT_EQ(column("Valoare_Stat"), QStringList{"549"});
    company.execute(QStringLiteral("UPDATE Factura_Export_Antet SET Curs_Schimb = NULL"));
    // This change of the line makes the trigger compute with the missing rate. The base in
    // currency still follows to 120, while both lei values become Null.
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 120"));
    EXPECT_EQ(column("Valoare_1"), QStringList{"120"});
    EXPECT_EQ(column("Valoare_Lei"), QStringList{"Null"});
    EXPECT_EQ(column("Valoare_Stat"), QStringList{"Null"});
}

// The flag silences the trigger for the connection that set it only, and only until it is cleared.
TEST_F(ExportTables, SuppressionHoldsForTheFlaggingConnectionOnly) {
    addInvoice("4.9");
    addLine(1, "1", "100");
    // A second session on the same database, which never sets the flag itself.
    Connection other = open(QLatin1String(Company));

    company.setFlag(QLatin1String(SuppressFlag), true);
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 200"));
    // 490 is still 100 x 4.9; with the trigger running, the new value of 200 would have given 980.
    EXPECT_EQ(column("Valoare_Lei"), QStringList{"490"}) << "the flagging connection writes without it";
    addLine(2, "1", "100");
    // A line inserted under the flag has no value in lei at all, since nothing has computed one
    // yet.
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"490", "Null"}));

    other.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 300 WHERE Pozitia = 1"));
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"1470", "Null"})) << "another connection still fires it";

    company.setFlag(QLatin1String(SuppressFlag), false);
    company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 10 WHERE Pozitia = 2"));
    other.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Valoare = 20 WHERE Pozitia = 1"));
    // In position order: 20 x 4.9 = 98 written by the other connection and 10 x 4.9 = 49 by the
    // one that had been silenced.
    EXPECT_EQ(column("Valoare_Lei"), (QStringList{"98", "49"}));
}

} // namespace
