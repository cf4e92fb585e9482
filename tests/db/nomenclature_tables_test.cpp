// The nomenclature tables as their scripts build them: the column positions the editor and the other
// windows read, the shipped rows, and the invoice series seen under their second name.
#include "support/db_fixture.h"

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

class NomenclatureTables : public qo::test::DbFixture {};

// Keeps the recordset's field order, so comparing the result with a list checks positions as well
// as names: two swapped columns fail although both names are present.
QStringList fieldNames(const Recordset& rs) {
    QStringList out;
    for (const FieldInfo& f : rs.fields())
        out << f.name;
    return out;
}

TEST_F(NomenclatureTables, ColumnsInTheirPositionsAndShippedRows) {
    createDatabases();
    Connection common = open(QLatin1String(CommonDatabase));
    Connection company = open(QLatin1String(Company));
    struct Case {
        // Points at one of the two connections above, which outlive the list.
        Connection* db;
        const char* table;
        QStringList columns;
        int rows;
    };
    // The order inside each column list is part of the expectation, since readers go by position.
    // Numere_Facturi shows the first five columns of SeriiFacturi without Exemplu and
    // Ultimul_Numar, so a change to the series table can touch both entries.
    const QList<Case> cases = {
        {&common, "Tip_Operatiune", {"Cod_OP", "Descriere_OP", "Intrastat", "Raport_UE", "Non_Transfer"}, 4},
        {&common, "Rate_Schimb", {"Moneda", "Data_Curs", "Curs_Schimb"}, 0},
        {&common,
         "Package",
         {"Cod_Ambalaj", "Descriere_Ambalaj", "Descriere_Ambalaj_EN", "Greutate", "Lungime", "Latime",
          "Inaltime"},
         3},
        {&common,
         "Jurnale_TVA",
         {"Cod_Jurnal", "Descriere_Jurnal", "Vanzari", "Cumparari", "Coloana_Vanzari", "Coloana_Cumparari"},
         0},
        {&common, "REPORTS_SEL", {"REP_ID", "REP_DESCRIPTION", "REP_FORM"}, 5},
        {&company,
         "Furnizori",
         {"Cod_Partener", "Nume_Partener", "Adresa_Partener", "Cod_Postal_Partener", "Oras_Partener",
          "Tara_Partener", "Reg_No", "Cod_Tara_Partener", "Cod_Tara_Expeditie", "Tel_Partener",
          "Fax_Partener", "Persoana_Contact", "VAT_No", "Email", "Banca_Partener", "Cont_Partener",
          "Incoterms_COD"},
         0},
        {&company,
         "MA",
         {"Cod_MA_PF", "Denumire_RO", "Denumire_EN", "UM", "Cod_Vamal", "Greutate_Neta", "Pret_Unitar",
          "Tara_Origine", "PU_Materiale"},
         0},
        {&company,
         "SeriiFacturi",
         {"Seria", "Numar_Inceput", "Numar_Sfarsit", "Lungime", "SerieValida", "Exemplu", "Ultimul_Numar"},
         0},
        {&company,
         "Numere_Facturi",
         {"Seria", "Numar_Inceput", "Numar_Sfarsit", "Lungime", "SerieValida"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // A table name cannot be bound as a parameter, so it is joined to the text; SELECT * then
        // returns the columns in the order they were defined.
        auto rs = c.db->query(QStringLiteral("SELECT * FROM ") + QLatin1String(c.table));
        EXPECT_EQ(fieldNames(*rs), c.columns);
        EXPECT_EQ(rs->recordCount(), c.rows);
    }
    // Flags are check boxes; codes compare ignoring case.
    auto kinds = common.query(QStringLiteral("SELECT * FROM Tip_Operatiune WHERE Cod_OP = ?"),
                              {QStringLiteral("ue_nt")});
    // Stops here if the lower-case code finds no row, as the reads below need one.
    ASSERT_EQ(kinds->recordCount(), 1);
    // Positions count from 0 in the column list above: 2 is Intrastat and 4 is Non_Transfer.
    EXPECT_EQ(kinds->field(2).adoType, ado::Boolean);
    EXPECT_EQ(kinds->value(4).toInt(), 1);
    // Every shipped report has its chooser row, with the window that asks for its parameters.
    EXPECT_EQ(common
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Reports INNER JOIN REPORTS_SEL ON "
                                         "Reports.REP_ID = REPORTS_SEL.REP_ID WHERE REP_FORM IS NOT NULL"))
                  .toInt(),
              common.scalar(QStringLiteral("SELECT COUNT(*) FROM Reports")).toInt());
    // The counts above only show that the numbers agree; this ties one report to its exact window
    // name.
    EXPECT_EQ(
        common.scalar(QStringLiteral("SELECT REP_FORM FROM REPORTS_SEL WHERE REP_ID = 10001")).toString(),
        QStringLiteral("Frm_INTRASTAT"));
    // A new series is valid unless said otherwise; the settings dialog's query runs over the second name.
    company.execute(QStringLiteral("INSERT INTO SeriiFacturi (Seria, Numar_Inceput, Numar_Sfarsit, Lungime) "
                                   "VALUES ('AB', 1, 99, 3)"));
    // SerieValida was left out of the insert, so the row passes this filter only through the
    // column's default. Numar_Inceput is cast because the label is joined as text: 'AB', '-' and 1
    // give AB-1.
    auto series =
        company.query(QStringLiteral("SELECT Seria || '-' || CAST(Numar_Inceput AS VARCHAR(10)) AS \"SERIE\" "
                                     "FROM Numere_Facturi WHERE SerieValida <> 0"));
    ASSERT_EQ(series->recordCount(), 1);
    EXPECT_EQ(series->value(0).toString(), QStringLiteral("AB-1"));
    // Looked up under the second name, the column must still report its key flag and SeriiFacturi
    // as its base table.
    const FieldInfo* listed =
        company.catalogue().find(QStringLiteral("Numere_Facturi"), QStringLiteral("Seria"));
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->isKey);
    // Lower-cased first, so the check does not depend on the letter case in which the base table
    // is reported.
    EXPECT_EQ(listed->baseTable.toLower(), QStringLiteral("seriifacturi"));
}

} // namespace
