// The import structures as the database keeps them: a structure with column rows cannot be deleted, a
// renamed one takes its rows along, the view sets each column row beside its header, and the destination
// tables are listed per destination with their header flag.
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "platform/core/error.h"
#include "platform/db/recordset.h"

using namespace qo;

namespace {

// Gives each test one structure, Furnizor A, with two column rows, so a test can count rows
// without filtering out others.
class ImportSchema : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company_ = open(QLatin1String(Company));
        company_.execute(QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, "
                                        "Tip_Fisier, Structura, Delimitator, Column_Header, Format_Nr, "
                                        "SchemaIni_Name) VALUES ('Furnizor A', 'ACHIZITIE', 'TEXT', "
                                        "'DELIMITATA', ';', 1, 'RO', 'Format=Delimited(;)')"));
        // Column 1 feeds Document_Numar and column 2 Cod_Furnizor; the view test relies on this
        // order when it moves to the last row.
        for (int column : {1, 2})
            company_.execute(
                QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, "
                               "Numar_Coloana, Antet, Tabel_Destinatie, Dest_ColumnName, Format, "
                               "Marime_Maxima) VALUES ('Furnizor A', ?, 1, 'Intrari_Antet', ?, "
                               "'TEXT', 30)"),
                {column, column == 1 ? QStringLiteral("Document_Numar") : QStringLiteral("Cod_Furnizor")});
    }

    // Reads the first field of the row the query stands on, so the statement must return at least
    // one row. It serves for any whole number, not just for COUNT(*).
    int count(const QString& sql, const QVariantList& params = {}) {
        return company_.query(sql, params)->value(0).toInt();
    }

    platform::db::Connection company_;
};

TEST_F(ImportSchema, AStructureWithColumnRowsIsNotDeletedAndARenameTakesThemAlong) {
    // The name is a parameter because the same delete runs twice: refused for Furnizor A, accepted
    // for Furnizor B once its column rows are gone.
    const QString remove = QStringLiteral("DELETE FROM StructuraFisiereAntet WHERE Nume_Structura = ?");
    EXPECT_EQ(test::errorOf([&] { company_.execute(remove, {QStringLiteral("Furnizor A")}); }),
              err::ConstraintRefused);
    // No condition is needed, as the fixture stores a single header. The column rows are not
    // touched by this statement, so finding both under the new name shows that the database
    // renamed them.
    company_.execute(QStringLiteral("UPDATE StructuraFisiereAntet SET Nume_Structura = 'Furnizor B'"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereContinut WHERE Nume_Structura = "
                                   "'Furnizor B'")),
              2);
    // The column rows have to go first; while one of them names the structure, the delete below
    // would be refused.
    company_.execute(QStringLiteral("DELETE FROM StructuraFisiereContinut"));
    company_.execute(remove, {QStringLiteral("Furnizor B")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet")), 0);
}

TEST_F(ImportSchema, TheViewSetsEachColumnRowBesideItsHeader) {
    // Sorted by column number, so the last row is column 2 and its destination can be checked by
    // name.
    const auto rs = company_.query(
        QStringLiteral("SELECT * FROM StructuraPreluare WHERE Nume_Structura = ? ORDER BY Numar_Coloana"),
        {QStringLiteral("Furnizor A")});
    ASSERT_EQ(rs->recordCount(), 2);
    // Compared in order, so a moved column fails as well as a missing one. The fields up to
    // Caracter_Sfirsit describe the column row, those from Destinatia on its header.
    const QStringList expected = {QStringLiteral("Nume_Structura"),
                                  QStringLiteral("Numar_Coloana"),
                                  QStringLiteral("Dest_ColumnName"),
                                  QStringLiteral("Valoare_Implicita"),
                                  QStringLiteral("Marime_Maxima"),
                                  QStringLiteral("Format"),
                                  QStringLiteral("Antet"),
                                  QStringLiteral("Tabel_Destinatie"),
                                  QStringLiteral("Caracter_Inceput"),
                                  QStringLiteral("Caracter_Sfirsit"),
                                  QStringLiteral("Destinatia"),
                                  QStringLiteral("Tip_Fisier"),
                                  QStringLiteral("Structura"),
                                  QStringLiteral("Format_Nr"),
                                  QStringLiteral("Delimitator"),
                                  QStringLiteral("Column_Header"),
                                  QStringLiteral("SchemaIni_Name")};
    QStringList names;
    for (int i = 0; i < rs->fieldCount(); ++i)
        names << rs->field(i).name;
    EXPECT_EQ(names, expected);
    rs->moveLast();
    // The destination comes from the column row, the delimiter and the header flag below from the
    // structure's header: one row of the view carries both.
    EXPECT_EQ(rs->value(QStringLiteral("Dest_ColumnName")).toString(), QStringLiteral("Cod_Furnizor"));
    EXPECT_EQ(rs->value(QStringLiteral("Delimitator")).toString(), QStringLiteral(";"));
    EXPECT_EQ(rs->value(QStringLiteral("Column_Header")).toInt(), 1);
}

TEST_F(ImportSchema, DestinationTablesAreListedPerDestinationWithTheirHeaderFlag) {
    // The fixture adds nothing to this table; its rows come with the databases that
    // createDatabases makes.
    const auto rs =
        company_.query(QStringLiteral("SELECT * FROM Rizor_Udirorore.Cmb_Tabel WHERE Destinatia = "
                                      "? ORDER BY Tabel_Destinatie"),
                       {QStringLiteral("LIVRARE")});
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->field(0).name, QStringLiteral("Tabel_Destinatie"));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Factura_Export_Antet"));
    // The third field is the header flag: 1 for the table of invoice headers, 0 for the table of
    // lines that follows.
    EXPECT_EQ(rs->value(2).toInt(), 1);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Factura_Export_Continut"));
    EXPECT_EQ(rs->value(2).toInt(), 0);
}

// The editor's column rows select Antet twice; a row write names the column once, with the value of the
// later copy.
TEST_F(ImportSchema, ColumnRowsSelectingAntetTwiceAreWrittenOnce) {
    // Antet stands at index 4 and again at index 10, so the two copies can be given different
    // values below.
    const QString sql = QStringLiteral(
        "SELECT Nume_Structura, Numar_Coloana, Caracter_Inceput, Caracter_Sfirsit, Antet, Tabel_Destinatie, "
        "Dest_ColumnName, Format, Valoare_Implicita, Marime_Maxima, Antet FROM StructuraFisiereContinut "
        "WHERE Nume_Structura = ? ORDER BY Antet DESC, Numar_Coloana");
    auto rs = company_.query(sql, {QStringLiteral("Furnizor A")});
    // Both copies count as fields: ten different columns and the repeated one.
    ASSERT_EQ(rs->fieldCount(), 11);
    rs->addNew();
    rs->setValue(0, QStringLiteral("Furnizor A"));
    rs->setValue(1, 3);
    rs->setValue(4, 1);
    rs->setValue(5, QStringLiteral("Intrari_Continut"));
    rs->setValue(6, QStringLiteral("Cantitate"));
    // Index 4 holds 1 and this later copy 0. The stored 0 proves which of them the insert used.
    rs->setValue(10, 0);
    rs->update();
    // The statement selects Antet itself, so count returns the stored flag here and not a number
    // of rows.
    EXPECT_EQ(count(QStringLiteral("SELECT Antet FROM StructuraFisiereContinut WHERE Numar_Coloana = 3")), 0);
    // The set still stands on the row just added, so this write is an update of column 3 and not
    // another insert. Only the later copy is changed, and the row follows it.
    rs->setValue(10, 1);
    rs->update();
    EXPECT_EQ(count(QStringLiteral("SELECT Antet FROM StructuraFisiereContinut WHERE Numar_Coloana = 3")), 1);
}

} // namespace
