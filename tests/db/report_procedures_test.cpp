// The report catalogue's procedures and the report data procedures: what each returns, in which order,
// for a document or month that exists and for one that does not.
#include "export_fixture.h"
#include "purchase_fixture.h"
#include "support/db_fixture.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/report_procedures.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Runs a procedure as the report viewer does and gives its rows.
std::shared_ptr<Recordset> rowsOf(Connection& connection, const QString& name, const QVariantList& inputs) {
    // The command looks its procedure up by name through the connection, so the fixture must have
    // given the connection its procedures before this is called.
    Command cmd(connection, name, CommandKind::StoredProcedure);
    // The parameter list has to be there before values can be set by position, so this comes ahead
    // of the loop.
    cmd.refreshParameters();
    // Inputs go to positions 1, 2 and so on, in the order given; position 0 is not written here.
    // An empty list sets nothing, which is how a procedure without inputs is run.
    for (int i = 0; i < inputs.size(); ++i)
        cmd.setValue(i + 1, inputs[i]);
    cmd.execute();
    // A fatal ASSERT cannot be used in a function that returns a value, so this records the
    // failure and goes on. A caller that gets a result may rely on it being a recordset, even one
    // without rows.
    EXPECT_TRUE(cmd.recordset()) << name.toStdString();
    return cmd.recordset();
}

// A value as plain text: numbers without trailing zeros, "Null" for Null.
QString textOf(const QVariant& value) {
    // Null is told apart from an empty string: the query builder's test of MA expects empty
    // columns to come through here as empty text, not as "Null".
    if (platform::values::isEmptyOrNull(value))
        return QStringLiteral("Null");
    // Trailing zeros depend on a column's scale, so numbers are compared in normalized form:
    // 57.0000 and 57 both give "57". Text that is not a number, such as "E1", is given as it
    // stands.
    const auto d = Decimal::fromVariant(value);
    return d ? d->normalized().toString() : value.toString();
}

// One column of every row, each value as plain text.
QStringList columnOf(Recordset& rows, const char* name) {
    // The result has one entry for each row in the order the procedure returned them, so comparing
    // it with a list checks the values, the number of rows and their order at once.
    QStringList out;
    // The walk leaves the recordset past its last row. A test that reads single values afterwards
    // must call moveFirst again.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << textOf(rows.value(QString::fromLatin1(name)));
    return out;
}

// Reads the field descriptions and not the rows, so it works on an empty recordset too and leaves
// the cursor where it is.
QStringList names(const Recordset& rows) {
    QStringList out;
    for (const FieldInfo& f : rows.fields())
        out << f.name;
    return out;
}

// Every name of `expected` is a column of the rows.
void expectColumns(const Recordset& rows, const QStringList& expected) {
    // Checks presence alone: the order of the columns and any further ones do not matter. The
    // checks are not fatal, so one run reports each missing name.
    const QStringList have = names(rows);
    for (const QString& name : expected)
        EXPECT_TRUE(have.contains(name))
            << name.toStdString() << " missing from " << have.join(u',').toStdString();
}

// Runs the catalogue procedures on the common database, which holds the report tables. The
// procedures named by the catalogue rows are looked up in the registry but not run here.
class ReportCatalogue : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The databases must exist before the connection is opened on one of them.
        createDatabases();
        common = open(QLatin1String(CommonDatabase));
        common.setProcedures(registry);
        // Registering after setProcedures is enough, because the connection and the fixture share
        // one registry. The tests use the fixture's pointer to look up signatures.
        server::registerReportProcedures(*registry);
    }

    // Declared before the connection, so it is destroyed after it. Each test gets a new registry,
    // as the test framework builds a new fixture object for each test.
    std::shared_ptr<ProcedureRegistry> registry = std::make_shared<ProcedureRegistry>();
    Connection common;
};

TEST_F(ReportCatalogue, ShippedReportsByPositionAndTheirProceduresTakeTheCatalogueCounts) {
    // One row for each report checked: its number and what the catalogue must say of it. The
    // parameter count covers all inputs, not just the document's key: Rap_Factura_Export takes 3,
    // the invoice number and date and one more.
    const struct {
        int id;
        const char* name;
        const char* procedure;
        int parameters;
        int orientation;
        bool subReports;
        const char* form;
    } cases[] = {
        {1, "Factura_Export", "Rap_Factura_Export", 3, 1, false, "Frm_Export_Report"},
        {2, "Packing_List", "Rap_Packing_List", 3, 1, true, "Frm_Export_Report"},
        {101, "Nota_Receptie", "Rap_Intrari_Document", 4, 1, false, "Frm_Intrari_Report"},
        {102, "Taxare", "Rap_Intrari_Taxare", 4, 2, false, "Frm_Intrari_Report"},
        {10001, "Declaratie_Intrastat", "Rap_Intrastat_Declaratie", 5, 2, false, "Frm_INTRASTAT"},
    };
    for (const auto& c : cases) {
        // The checks below are the same for each report, so the trace tells which one failed.
        SCOPED_TRACE(c.name);
        const auto rs = rowsOf(common, QStringLiteral("Return_Report"), {c.id});
        ASSERT_EQ(rs->recordCount(), 1);
        rs->moveFirst();
        // Most checks below read by position, so the number of columns is part of what the
        // procedure promises. A column put in the middle would shift the later positions even if
        // the names stayed right.
        ASSERT_EQ(rs->fieldCount(), 15);
        EXPECT_EQ(rs->value(0).toInt(), c.id);
        EXPECT_EQ(rs->value(1).toString(), QLatin1String(c.name));
        EXPECT_NE(rs->value(3).toInt(), 0);
        EXPECT_EQ(rs->value(4).toString(),
                  QStringLiteral("$App.Path$/System/ReportDefinition/QO_Reports.xml"));
        EXPECT_EQ(rs->value(5).toString(), QStringLiteral("QO_Reports.xml"));
        EXPECT_EQ(rs->value(6).toString(), QLatin1String(c.procedure));
        EXPECT_EQ(rs->value(7).toInt(), c.parameters);
        EXPECT_EQ(rs->value(10).toInt(), 0); // the company connection
        EXPECT_EQ(rs->value(11).toInt(), c.orientation);
        EXPECT_EQ(rs->value(12).toInt(), 9); // A4
        EXPECT_FALSE(rs->value(13).toString().isEmpty());
        // Read as a flag: any value but 0 means that the report has sub-reports. Packing_List is
        // the one case here that does.
        EXPECT_EQ(rs->value(QStringLiteral("Exista_SUB_Reports")).toInt() != 0, c.subReports);
        // The procedure the row names takes as many parameters as the row binds.
        const Procedure* p = registry->find(QLatin1String(c.procedure));
        // Fatal, since the next line goes through the pointer. A catalogue row that names an
        // unregistered procedure stops here.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->signature.parameters.size(), c.parameters);
        // The form is read from the table itself and not from the procedure's row, so this checks
        // the shipped data directly.
        EXPECT_EQ(common.scalar(QStringLiteral("SELECT REP_FORM FROM REPORTS_SEL WHERE REP_ID = ?"), {c.id})
                      .toString(),
                  QLatin1String(c.form));
    }
}

TEST_F(ReportCatalogue, UnknownReportNumberGivesNoRow) {
    // Three kinds of bad number: one that no report has, text that is not a number, and Null. Each
    // must give an empty recordset and no error, both for the report and for its sub-reports.
    for (const QVariant& id : {QVariant(999), QVariant(QStringLiteral("abc")), QVariant()}) {
        EXPECT_EQ(rowsOf(common, QStringLiteral("Return_Report"), {id})->recordCount(), 0)
            << id.toString().toStdString();
        EXPECT_EQ(rowsOf(common, QStringLiteral("Return_Report_SUB"), {id})->recordCount(), 0);
    }
    // Report 1 exists but has no sub-reports, which looks the same to the caller as an unknown
    // number.
    EXPECT_EQ(rowsOf(common, QStringLiteral("Return_Report_SUB"), {1})->recordCount(), 0);
}

TEST_F(ReportCatalogue, PackingListSubReportRowByPositionAndByName) {
    const auto rs = rowsOf(common, QStringLiteral("Return_Report_SUB"), {2});
    ASSERT_EQ(rs->recordCount(), 1);
    // As with the report row, the columns up to 11 are read by position below, so their number is
    // fixed.
    ASSERT_EQ(rs->fieldCount(), 12);
    rs->moveFirst();
    EXPECT_EQ(rs->value(1).toInt(), 1);
    EXPECT_EQ(rs->value(2).toString(), QStringLiteral("Packing_List_Ambalaje"));
    EXPECT_TRUE(rs->isNull(6));
    EXPECT_EQ(rs->value(7).toString(), QStringLiteral("Rap_Packing_List_Ambalaje"));
    EXPECT_EQ(rs->value(8).toInt(), 3);
    EXPECT_TRUE(rs->isNull(9));
    EXPECT_TRUE(rs->isNull(10));
    EXPECT_EQ(rs->value(11).toInt(), 0);
    EXPECT_EQ(rs->value(QStringLiteral("SUB_LOCATIE")).toString(), QStringLiteral("Detail"));
    EXPECT_EQ(rs->value(QStringLiteral("SUB_NAME")).toString(), QStringLiteral("Ambalaje"));
    // Both procedures return a Pozitia column, and the link text names it on both sides. Renaming
    // the column in either procedure would break the link between a line and its packages.
    EXPECT_EQ(rs->value(QStringLiteral("Link_TEXT")).toString(), QStringLiteral("Pozitia=[Pozitia]"));
    // The name is taken from the row just read, so the check follows what the catalogue says, not
    // a name repeated in the test.
    const Procedure* p = registry->find(rs->value(7).toString());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->signature.parameters.size(), 3);
}

TEST_F(ReportCatalogue, SubReportsInAttachOrderAllOfThemAndGoneWithTheirReport) {
    // Just a number and a name are given, so what the procedures show for the other columns comes
    // from defaults, such as the file name checked below.
    common.execute(QStringLiteral("INSERT INTO Reports (REP_ID, REP_NAME) VALUES (500, 'Proba')"));
    // Stored out of order on purpose: rows returned in the order of insertion would give Sub_3
    // first, while sorting by SUB_Ordine gives Sub_1 to Sub_4.
    for (int order : {3, 1, 4, 2})
        common.execute(
            QStringLiteral("INSERT INTO REPORTS_SUB (REP_ID, SUB_Ordine, SUB_REP_NAME) VALUES (500, ?, ?)"),
            {order, QStringLiteral("Sub_%1").arg(order)});
    auto rs = rowsOf(common, QStringLiteral("Return_Report_SUB"), {500});
    EXPECT_EQ(columnOf(*rs, "SUB_REP_NAME"), (QStringList{"Sub_1", "Sub_2", "Sub_3", "Sub_4"}));
    // The inserts give no parameter count, and the procedure must then show 0 and not Null.
    EXPECT_EQ(columnOf(*rs, "SUB_SP_NrPar"), (QStringList{"0", "0", "0", "0"}));
    rs = rowsOf(common, QStringLiteral("Return_Report"), {500});
    rs->moveFirst();
    // The column is a flag and not a count: it is 1 although four sub-reports are stored.
    EXPECT_EQ(rs->value(QStringLiteral("Exista_SUB_Reports")).toInt(), 1);
    EXPECT_EQ(rs->value(4).toString(), QStringLiteral("QO_Reports.xml")); // no folder: the file name alone

    // The report alone is deleted. Nothing here deletes from REPORTS_SUB, so the database itself
    // must remove the four rows that belong to it.
    common.execute(QStringLiteral("DELETE FROM Reports WHERE REP_ID = 500"));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM REPORTS_SUB WHERE REP_ID = 500")).toInt(),
              0);
}

// ---------------------------------------------------------------------------------------------------
// Export invoice, packing list and its packages.

class ExportReports : public test::ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        addInvoice("5");
        // Three header amounts of both signs: together they add 10 + 2.5 - 5 = 7.5 to the value of
        // the lines. Adauga_valoare_2 is not set here, so the total must cope without it.
        company.execute(
            QStringLiteral("UPDATE Factura_Export_Antet SET VAT_No_Cumparator = 'DE111', "
                           "Cumparator = 'Kunde GmbH', Adauga_valoare_1 = 10, Adauga_valoare_3 = 2.5, "
                           "Scade_valoare = -5, Info_Ambalare = 'Paletizat'"));
        // Lines written out of position order.
        addLine(2, "3", "300", "0", "30.5");
        addLine(1, "1", "100.25", "0", "12");
        // Runs once both lines are stored. The 19 is the rate behind the TVA the tests expect:
        // 100.25 x 0.19 = 19.0475 and 300 x 0.19 = 57.
        call(QStringLiteral("Iesiri_Calcul_Valori"),
             {QStringLiteral("E1"), InvoiceDate, QStringLiteral("1"), dec("19"), 0});
        // Another invoice of the same day that no report of E1 may show.
        addInvoice("5", QStringLiteral("1"), QStringLiteral("E2"));
        // The same date means that the number alone separates the two invoices. If this line
        // leaked into E1, its quantity would go from 4 to 11 and its lines from 400.25 to 1100.25.
        company.execute(
            QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                           "Cantitate, Valoare) VALUES ('E2', ?, 1, 7, 700)"),
            {InvoiceDate});
    }

    // Adds one package row for a line of an invoice. A main value of 1 marks a main package, 0 one
    // that is not; count and weight are given as text and turned into exact decimals.
    void addPackage(const char* number, int position, const char* kind, int main, const char* label,
                    const char* count, const char* weight) {
        company.execute(
            QStringLiteral("INSERT INTO Factura_Export_Ambalare (Document_Numar, Document_Data, Pozitia, "
                           "Cod_Ambalaj, Pachet_Principal, Eticheta_Pachet, Nr_Pachete, "
                           "Greutate_Ambalaj) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {QLatin1String(number), InvoiceDate, position, QLatin1String(kind), main, QLatin1String(label),
             dec(count), dec(weight)});
    }

    std::shared_ptr<Recordset> report(const char* name, const QVariantList& key) {
        // The key holds the invoice number and date. The empty text fills the third parameter that
        // each of these procedures takes.
        return rowsOf(company, QLatin1String(name), key + QVariantList{QString()});
    }
};

TEST_F(ExportReports, InvoiceLinesInPositionOrderWithTheHeaderAndTotalsOnEveryRow) {
    const auto rs = report("Rap_Factura_Export", {QStringLiteral("E1"), InvoiceDate});
    EXPECT_EQ(columnOf(*rs, "Pozitia"), (QStringList{"1", "2"}));
    EXPECT_EQ(columnOf(*rs, "Valoare"), (QStringList{"100.25", "300"}));
    EXPECT_EQ(columnOf(*rs, "TVA"), (QStringList{"19.0475", "57"}));
    EXPECT_EQ(columnOf(*rs, "Document_Numar"), (QStringList{"E1", "E1"}));
    EXPECT_EQ(columnOf(*rs, "VAT_No_Cumparator"), (QStringList{"DE111", "DE111"}));
    EXPECT_EQ(columnOf(*rs, "Cumparator"), (QStringList{"Kunde GmbH", "Kunde GmbH"}));
    // The columns read above left the recordset past its end.
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("Document_Data")).toDate(), InvoiceDate);
    const struct {
        const char* column;
        const char* expected;
    } totals[] = {
        {"Total_Cantitate", "4"},   {"Total_Net", "42.5"},    {"Total_Linii", "400.25"},
        {"Total_Valuta", "407.75"}, {"Total_TVA", "76.0475"}, {"Total_Cu_TVA", "483.7975"},
    };
    // Each total stands on both rows with the same value, so a report can print it from whichever
    // row it is on.
    for (const auto& t : totals)
        EXPECT_EQ(columnOf(*rs, t.column), (QStringList{t.expected, t.expected})) << t.column;
    expectColumns(*rs, {"Data_Livrarii", "Moneda", "Vanzator", "Destinatar", "Cond_Livrare", "Proc_TVA",
                        "Adauga_desc_1", "Scade_desc", "Cod_MA_PF", "Denumire", "Denumire_1", "UM",
                        "Cantitate", "Pret_Unitar", "Cod_Vamal", "Tara_Origine"});
}

TEST_F(ExportReports, InvoiceKeyAsTypedTextAndKeysThatNameNoInvoice) {
    // A date given as ISO text finds the same invoice as the date value does, with its two lines.
    EXPECT_EQ(
        report("Rap_Factura_Export", {QStringLiteral("E1"), QStringLiteral("2024-02-10")})->recordCount(), 2);
    // Text that cannot be read as a date is an error, unlike an empty date, which below just finds
    // no invoice.
    EXPECT_THROW(report("Rap_Factura_Export", {QStringLiteral("E1"), QStringLiteral("nu e data")}), Error);
    // The number and the date are both part of the key: E1 with the date one day later names no
    // invoice, even though the number exists.
    const struct {
        const char* what;
        QVariantList key;
    } cases[] = {
        {"unknown number", {QStringLiteral("E9"), InvoiceDate}},
        {"another date", {QStringLiteral("E1"), InvoiceDate.addDays(1)}},
        {"no date", {QStringLiteral("E1"), QString()}},
    };
    for (const auto& c : cases) {
        for (const char* procedure :
             {"Rap_Factura_Export", "Rap_Packing_List", "Rap_Packing_List_Ambalaje"}) {
            const auto rs = report(procedure, c.key);
            EXPECT_EQ(rs->recordCount(), 0) << c.what << " " << procedure;
            // The columns are there all the same, for a report that shows no rows.
            EXPECT_GE(rs->fieldIndex(QStringLiteral("Document_Numar")), 0) << c.what << " " << procedure;
        }
    }
}

TEST_F(ExportReports, InvoiceWithoutLinesGivesItsHeaderOnce) {
    addInvoice("5", QStringLiteral("1"), QStringLiteral("E3"));
    company.execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Adauga_valoare_1 = 10 WHERE Document_Numar = 'E3'"));
    // The header must not be lost for want of lines: it gives one row with the line columns Null.
    // The sum over no lines is 0 and not Null, so Total_Valuta is still 0 + 10 = 10.
    const auto rs = report("Rap_Factura_Export", {QStringLiteral("E3"), InvoiceDate});
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(columnOf(*rs, "Pozitia"), QStringList{"Null"});
    EXPECT_EQ(columnOf(*rs, "Total_Linii"), QStringList{"0"});
    EXPECT_EQ(columnOf(*rs, "Total_Valuta"), QStringList{"10"});
}

TEST_F(ExportReports, PackingListAndEachLinesPackages) {
    addPackage("E1", 2, "CUT", 0, "P1", "4", "0.5");
    addPackage("E1", 1, "PAL", 1, "P1", "0", "25");
    addPackage("E1", 2, "PAL", 1, "P2", "2", "20");
    addPackage("E2", 1, "SAC", 1, "X", "9", "1");

    auto rs = report("Rap_Packing_List", {QStringLiteral("E1"), InvoiceDate});
    EXPECT_EQ(columnOf(*rs, "Pozitia"), (QStringList{"1", "2"}));
    EXPECT_EQ(columnOf(*rs, "Info_Ambalare"), (QStringList{"Paletizat", "Paletizat"}));
    EXPECT_EQ(columnOf(*rs, "Total_Net"), (QStringList{"42.5", "42.5"}));
    // Main packages only count (a main row stored with 0 counts 0 here); every package weighs.
    EXPECT_EQ(columnOf(*rs, "Total_Pachete"), (QStringList{"2", "2"}));
    // Weights are added as stored, not multiplied by the number of packages: 0.5 + 25 + 20 = 45.5.
    EXPECT_EQ(columnOf(*rs, "Total_Greutate_Ambalaje"), (QStringList{"45.5", "45.5"}));
    expectColumns(*rs,
                  {"Document_Numar", "Document_Data", "Cumparator", "Destinatar", "Cantitate", "Denumire"});

    rs = report("Rap_Packing_List_Ambalaje", {QStringLiteral("E1"), InvoiceDate});
    EXPECT_EQ(columnOf(*rs, "Pozitia"), (QStringList{"1", "2", "2"}));
    EXPECT_EQ(columnOf(*rs, "Cod_Ambalaj"), (QStringList{"PAL", "PAL", "CUT"}));
    EXPECT_EQ(columnOf(*rs, "Eticheta_Pachet"), (QStringList{"P1", "P2", "P1"}));
    EXPECT_EQ(columnOf(*rs, "Descriere_Ambalaj"), (QStringList{"Palet EUR", "Palet EUR", "Cutie carton"}));
    // A stored 0 is shown as it is here, the same value that adds nothing to Total_Pachete.
    EXPECT_EQ(columnOf(*rs, "Nr_Pachete"), (QStringList{"0", "2", "4"}));
    expectColumns(*rs, {"Document_Numar", "Document_Data", "Cod_MA_PF", "Descriere_Ambalaj_EN",
                        "Pachet_Principal", "Lungime", "Latime", "Inaltime", "Greutate_Ambalaj"});
}

// ---------------------------------------------------------------------------------------------------
// Reception note and taxation sheet.

class PurchaseReports : public test::PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        company.execute(
            QStringLiteral("UPDATE Furnizori SET Oras_Partener = 'Wien' WHERE Cod_Partener = 'S1'"));
        addDocument("5", "0");
        addLine(2, "2", "200", dec("9"), "20");
        addLine(1, "1", "50.5", QVariant(), "5");
        call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
        company.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_Taxe = 12, Valoare_Altele = 1, "
                                       "Valoare_TVA = 60 WHERE Document_Pozitia = 2"));
        // A second document of the supplier that the reports of F1 leave out.
        addDocument("5", "0", 0, QStringLiteral("F2"));
    }

    std::shared_ptr<Recordset> report(const char* name, const QVariantList& key) {
        // The key already fills all four parameters, so nothing is appended as it is for the
        // export reports.
        return rowsOf(company, QLatin1String(name), key);
    }
};

TEST_F(PurchaseReports, ReceptionNoteLinesWithTheDocumentAndItsSupplier) {
    const auto rs = report("Rap_Intrari_Document", keyAnd({}));
    EXPECT_EQ(columnOf(*rs, "Document_Pozitia"), (QStringList{"1", "2"}));
    EXPECT_EQ(columnOf(*rs, "Valoare_Valuta"), (QStringList{"50.5", "200"}));
    // The document's rate is 5: 50.5 x 5 = 252.5 and 200 x 5 = 1000, which also gives Total_Lei
    // 1252.5.
    EXPECT_EQ(columnOf(*rs, "Valoare_Lei"), (QStringList{"252.5", "1000"}));
    EXPECT_EQ(columnOf(*rs, "Document_Numar"), (QStringList{"F1", "F1"}));
    EXPECT_EQ(columnOf(*rs, "Nume_Partener"), (QStringList{"Furnizor Unu", "Furnizor Unu"}));
    EXPECT_EQ(columnOf(*rs, "Oras_Partener"), (QStringList{"Wien", "Wien"}));
    EXPECT_EQ(columnOf(*rs, "Total_Valuta"), (QStringList{"250.5", "250.5"}));
    EXPECT_EQ(columnOf(*rs, "Total_Lei"), (QStringList{"1252.5", "1252.5"}));
    EXPECT_EQ(columnOf(*rs, "Total_Net"), (QStringList{"25", "25"}));
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("Document_Data")).toDate(), DocDate);
    // The document's date and its reception date are both part of the key and differ here, so a
    // report that swapped them would fail.
    EXPECT_EQ(rs->value(QStringLiteral("Document_Intern_Data")).toDate(), ReceptionDate);
    expectColumns(*rs, {"Document_Intern_Numar",
                        "Cod_Furnizor",
                        "Adresa_Partener",
                        "Tara_Partener",
                        "VAT_No_Vanzator",
                        "Tip_Document",
                        "Moneda",
                        "Curs_Schimb",
                        "Doc_Transport",
                        "Transportator",
                        "Auto_Nr",
                        "DV_Numar",
                        "DV_Data",
                        "Observatii",
                        "Validat",
                        "Cod_MA_PF",
                        "Denumire",
                        "UM",
                        "Cantitate",
                        "PretUnitar_Valuta",
                        "PretUnitar_Valuta_Cost",
                        "Net",
                        "Cod_Vamal",
                        "Tara_Origine",
                        "Total_Cantitate"});
}

TEST_F(PurchaseReports, TaxationSheetWithTheStoredAdditionalCostAndTheTaxTotals) {
    // Stores an additional cost of 20 EUR at a rate of 5, which the sheet must show as 100 lei in
    // all. The taxes set in the set-up have to come through this call unchanged, as the totals
    // below rely on them.
    call(QStringLiteral("Intrari_Redistribuie_Transport"),
         keyAnd({dec("20"), QStringLiteral("EUR"), dec("5"), 2}));
    const auto rs = report("Rap_Intrari_Taxare", keyAnd({}));
    EXPECT_EQ(columnOf(*rs, "Document_Pozitia"), (QStringList{"1", "2"}));
    EXPECT_EQ(columnOf(*rs, "Proc_TVA_Linie"), (QStringList{"Null", "9"}));
    EXPECT_EQ(columnOf(*rs, "Proc_TVA"), (QStringList{"19", "19"}));
    EXPECT_EQ(columnOf(*rs, "Valoare_Transport"), (QStringList{"20", "20"}));
    EXPECT_EQ(columnOf(*rs, "Valoare_Transport_Moneda"), (QStringList{"EUR", "EUR"}));
    EXPECT_EQ(columnOf(*rs, "Total_Adaos_Lei"), (QStringList{"100", "100"}));
    EXPECT_EQ(columnOf(*rs, "Total_Taxe"), (QStringList{"12", "12"}));
    EXPECT_EQ(columnOf(*rs, "Total_TVA"), (QStringList{"60", "60"}));
    EXPECT_EQ(columnOf(*rs, "Total_Taxare"), (QStringList{"73", "73"}));
    expectColumns(*rs,
                  {"Document_Numar", "Document_Data", "Nume_Partener", "Val_desc_1", "Val_1", "Val_3",
                   "Factura_TVA", "Valoare_Transport_Curs", "Valoare_Adaos_Lei", "Valoare_Stat", "Proc_Taxe",
                   "Proc_Altele", "Valoare_TVA", "Total_Valuta", "Total_Lei", "Total_Stat", "Total_Altele"});

    // Without a stored cost the cost columns are Null.
    call(QStringLiteral("Intrari_Redistribuie_Transport"),
         keyAnd({dec("0"), QStringLiteral("EUR"), dec("5"), 2}));
    // The report is run again, because the earlier recordset was read before the cost was set to
    // 0. A cost of 0 counts as none stored, so the sheet shows Null and not 0.
    EXPECT_EQ(columnOf(*report("Rap_Intrari_Taxare", keyAnd({})), "Valoare_Transport"),
              (QStringList{"Null", "Null"}));
}

TEST_F(PurchaseReports, KeysThatNameNoDocument) {
    // Each key spoils one part of F1's key and keeps the other three: the supplier, the reception
    // date, the number, and the document's date left empty. A procedure that ignored one of the
    // parts would find F1.
    const QVariantList wrong[] = {
        {QStringLiteral("F1"), DocDate, ReceptionDate, QStringLiteral("S2")},
        {QStringLiteral("F1"), DocDate, DocDate, QStringLiteral("S1")},
        {QStringLiteral("F9"), DocDate, ReceptionDate, QStringLiteral("S1")},
        {QStringLiteral("F1"), QString(), ReceptionDate, QStringLiteral("S1")},
    };
    for (const char* procedure : {"Rap_Intrari_Document", "Rap_Intrari_Taxare"}) {
        const Procedure* p = registry->find(QLatin1String(procedure));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->signature.parameters.size(), 4);
        for (const QVariantList& key : wrong)
            EXPECT_EQ(report(procedure, key)->recordCount(), 0)
                << procedure << " " << key.value(0).toString().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------
// The printed declaration.

class DeclarationReport : public test::ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        // The company's name is kept in another database, so the table is named with its database.
        // The report has to bring the name in from there.
        company.execute(QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal, Nume_Firma) "
                                       "VALUES ('RO123', 'Firma Test SRL')"));
        // Position 2 is stored first. The values are chosen for rounding: a fraction below one
        // half, one above, exactly one half, and a net weight below 1.
        addItem("O", "3", 2, "84713000", "1000.4", "0.3");
        addItem("O", "3", 1, "85171300", "250.6", "12.5");
        addItem("I", "3", 1, "22030001", "99", "5"); // the other flow
        addItem("O", "4", 1, "22030001", "77", "5"); // the next month
    }

    void addItem(const char* flow, const char* month, int position, const char* code, const char* value,
                 const char* net) {
        // One value goes into both the fiscal and the statistical column. The country is stored in
        // small letters so that the report's capitals can be told from the stored text.
        company.execute(QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, "
                                       "Tara_Dest, Val_Fiscala, Val_Stat, Net, Nat_Tranz) "
                                       "VALUES (?, 'RO123', '2024', ?, ?, ?, 'de', ?, ?, ?, '1.1')"),
                        {QLatin1String(flow), QLatin1String(month), position, QLatin1String(code), dec(value),
                         dec(value), dec(net)});
    }

    std::shared_ptr<Recordset> declaration(const QVariantList& month) {
        return rowsOf(company, QStringLiteral("Rap_Intrastat_Declaratie"), month);
    }
};

TEST_F(DeclarationReport, MonthRowsAsDeclaredWithTheDeclarationHeader) {
    // The month is asked for as "03" while the items are stored with "3", so months must match as
    // numbers and not as text. The last input is the declaration's version, which no item stores.
    const auto rs = declaration({QStringLiteral("O"), QStringLiteral("RO123"), QStringLiteral("2024"),
                                 QStringLiteral("03"), QStringLiteral("C")});
    EXPECT_EQ(columnOf(*rs, "Pozitia"), (QStringList{"1", "2"}));
    EXPECT_EQ(columnOf(*rs, "Cod_NC"), (QStringList{"85171300", "84713000"}));
    // The values as the declaration file carries them: whole, at least 1; countries in capitals.
    EXPECT_EQ(columnOf(*rs, "Val_Fiscala"), (QStringList{"251", "1000"}));
    // A half is rounded up, so 12.5 gives 13 and not the even 12. 0.3 would round to 0 and is
    // raised to the least value, 1.
    EXPECT_EQ(columnOf(*rs, "Net"), (QStringList{"13", "1"}));
    EXPECT_EQ(columnOf(*rs, "Tara_Dest"), (QStringList{"DE", "DE"}));
    EXPECT_EQ(columnOf(*rs, "Nume_Firma"), (QStringList{"Firma Test SRL", "Firma Test SRL"}));
    EXPECT_EQ(columnOf(*rs, "Flux"), (QStringList{"Expedieri", "Expedieri"}));
    EXPECT_EQ(columnOf(*rs, "Versiune"), (QStringList{"C", "C"}));
    EXPECT_EQ(columnOf(*rs, "Versiune_Text"),
              (QStringList{"Declaratie de corectie", "Declaratie de corectie"}));
    expectColumns(*rs, {"TIP", "Cod_Fiscal", "Anul", "Luna", "Descriere", "Tara_Orig", "Tara_Exp", "Val_Stat",
                        "Cantitate", "Cod_UMS", "Val_UMS", "Nat_Tranz", "Incoterms", "Mod_Transp", "VAT_Tara",
                        "VAT_ID"});

    // The year and month may be given as numbers too. The other flow holds one item, and the flow
    // and version texts change with the inputs.
    const auto arrivals =
        declaration({QStringLiteral("I"), QStringLiteral("RO123"), 2024, 3, QStringLiteral("N")});
    EXPECT_EQ(columnOf(*arrivals, "Cod_NC"), QStringList{"22030001"});
    EXPECT_EQ(columnOf(*arrivals, "Flux"), QStringList{"Introduceri"});
    EXPECT_EQ(columnOf(*arrivals, "Versiune_Text"), QStringList{"Declaratie noua"});
}

TEST_F(DeclarationReport, MonthsThatHoldNoItems) {
    const Procedure* p = registry->find(QStringLiteral("Rap_Intrastat_Declaratie"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->signature.parameters.size(), 5);
    // A company without items, a year without items, a year that is not a number, and an empty
    // month. The last two give no rows and no error, unlike the bad date of the export invoice.
    const QVariantList months[] = {
        {QStringLiteral("O"), QStringLiteral("RO999"), QStringLiteral("2024"), QStringLiteral("3"),
         QStringLiteral("N")},
        {QStringLiteral("O"), QStringLiteral("RO123"), QStringLiteral("2023"), QStringLiteral("3"),
         QStringLiteral("N")},
        {QStringLiteral("O"), QStringLiteral("RO123"), QStringLiteral("abc"), QStringLiteral("3"),
         QStringLiteral("N")},
        {QStringLiteral("O"), QStringLiteral("RO123"), QStringLiteral("2024"), QString(),
         QStringLiteral("N")},
    };
    for (const QVariantList& month : months) {
        const auto rs = declaration(month);
        EXPECT_EQ(rs->recordCount(), 0)
            << month.value(1).toString().toStdString() << " " << month.value(2).toString().toStdString();
        // The columns, even one worked out from an input such as Flux, must be there when no row
        // is.
        EXPECT_GE(rs->fieldIndex(QStringLiteral("Flux")), 0);
    }
}

} // namespace

namespace {

// The query builder's two catalogue procedures on a company database.
class QueryBuilderCatalogue : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        // Opened on the company database, where the catalogue fixture above uses the common one;
        // the same set of procedures is registered for both.
        company = open(QLatin1String(Company));
        company.setProcedures(registry);
        server::registerReportProcedures(*registry);
    }

    // Takes a variant and not a string so that a test can pass Null as the table's name.
    std::shared_ptr<Recordset> fieldsOf(const QVariant& table) {
        return rowsOf(company, QStringLiteral("Return_Nume_Field_Tabel"), {table});
    }

    std::shared_ptr<ProcedureRegistry> registry = std::make_shared<ProcedureRegistry>();
    Connection company;
};

TEST_F(QueryBuilderCatalogue, TablesAndViewsOfTheCompanyAlphabeticalInCatalogueSpelling) {
    const auto rs = rowsOf(company, QStringLiteral("Return_Nume_Tabele"), {});
    EXPECT_EQ(names(*rs), QStringList{"TableName"});
    const QStringList tables = columnOf(*rs, "TableName");
    // Compared with case, so each name must come back spelled as in the catalogue. Lista_Intrari
    // is a view, which shows that views are listed beside tables.
    for (const char* name : {"MA", "Intrari_Antet", "Factura_Export_Continut", "Lista_Intrari", "INTRASTAT"})
        EXPECT_TRUE(tables.contains(QLatin1String(name))) << name;
    // Tables that the query builder must not offer. Compared without case here, so that none slips
    // through in another spelling.
    for (const char* name : {"Versiune_Schema", "qo_columns", "Firme", "Tari"})
        EXPECT_FALSE(tables.contains(QLatin1String(name), Qt::CaseInsensitive)) << name;
    // SQLite keeps this prefix for its own internal tables.
    for (const QString& t : tables)
        EXPECT_FALSE(t.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) << t.toStdString();
    // Sorts a copy by the same rule and compares. Two names of one SQLite database cannot differ
    // by case alone, so ignoring case leaves no ties and the expected order is definite.
    QStringList sorted = tables;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(tables, sorted);
}

TEST_F(QueryBuilderCatalogue, ColumnsInTableOrderWithTheirLettersAndSizes) {
    // The second spelling has small letters and a space at the end. It must find the same table,
    // and the TableName column must still say MA.
    for (const char* asked : {"MA", "ma "}) {
        SCOPED_TRACE(asked);
        const auto rs = fieldsOf(QLatin1String(asked));
        EXPECT_EQ(names(*rs), (QStringList{"FieldName", "DataType", "TableName", "Tip_Coloana", "Semn",
                                           "DescSemn", "Valoare", "Afiseaza", "Marime"}));
        EXPECT_EQ(columnOf(*rs, "FieldName"),
                  (QStringList{"Cod_MA_PF", "Denumire_RO", "Denumire_EN", "UM", "Cod_Vamal", "Greutate_Neta",
                               "Pret_Unitar", "Tara_Origine", "PU_Materiale"}));
        EXPECT_EQ(columnOf(*rs, "DataType"), (QStringList{"T", "T", "T", "T", "T", "N", "N", "T", "N"}));
        // For text the size is the declared length. For numbers it is the total of digits, so
        // NUMERIC(18,4) gives 18.
        EXPECT_EQ(columnOf(*rs, "Marime"),
                  (QStringList{"30", "250", "250", "10", "8", "18", "18", "2", "18"}));
        EXPECT_EQ(columnOf(*rs, "TableName"), QStringList(9, QStringLiteral("MA")));
        // Entry 5 is Greutate_Neta; the declared type is passed on in full, with its scale. If the
        // list were too short, value would give an empty string and the check would fail without a
        // crash.
        EXPECT_EQ(columnOf(*rs, "Tip_Coloana").value(5), QStringLiteral("NUMERIC(18,4)"));
        // These columns are there for the query builder to fill in, so they start as empty text
        // and not as Null.
        for (const char* empty : {"Semn", "DescSemn", "Valoare"})
            EXPECT_EQ(columnOf(*rs, empty), QStringList(9, QString())) << empty;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            EXPECT_TRUE(rs->value(QStringLiteral("Afiseaza")).toBool());
        // Column 7 is Afiseaza. The check is on its declared type, because a value that merely
        // converts to true could also be a number.
        EXPECT_EQ(rs->field(7).adoType, ado::Boolean);
    }
    // A date and a flag; a long text.
    const auto header = fieldsOf(QStringLiteral("Intrari_Antet"));
    // Finds the row of one column by its name, which moves the cursor there, and joins its type
    // letter and size: Document_Data gives "D/10".
    auto row = [&](const char* column) -> QString {
        EXPECT_TRUE(
            header->find([&](const Row& r) { return r.value(0).toString() == QLatin1String(column); }, true))
            << column;
        return textOf(header->value(1)) + QLatin1Char('/') + textOf(header->value(8));
    };
    EXPECT_EQ(row("Document_Data"), QStringLiteral("D/10"));
    EXPECT_EQ(row("Validat"), QStringLiteral("B/1"));
}

TEST_F(QueryBuilderCatalogue, AnEmptyOrUnknownNameGivesNoRowAndNoError) {
    // Three forms of no name, one name that does not exist, and three tables that exist but are
    // hidden from the list of tables. Asking for a hidden table by name must not reveal its
    // columns.
    const QVariant names[] = {QString(),
                              QStringLiteral(" "),
                              QVariant(),
                              QStringLiteral("Nu_Exista"),
                              QStringLiteral("Versiune_Schema"),
                              QStringLiteral("qo_columns"),
                              QStringLiteral("Firme")};
    for (const QVariant& name : names) {
        SCOPED_TRACE(name.toString().toStdString());
        const auto rs = fieldsOf(name);
        EXPECT_EQ(rs->recordCount(), 0);
        // The same nine columns as for a known table, so a caller can bind to them without
        // checking first for rows.
        EXPECT_EQ(rs->fieldCount(), 9);
    }
}

} // namespace
