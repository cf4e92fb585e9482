// The period line views: one row per document line with its document's columns, and edits and deletes
// made through them written to the line table by the line's key.
#include "support/db_fixture.h"

#include "platform/db/recordset.h"

#include <QDate>

using namespace qo;

namespace {

// Fixture for reading and writing through the two views. The tests change rows through a recordset
// over a view, then check the outcome with separate queries on the underlying tables, so a value
// held only in the recordset cannot pass for a stored one.
class LineViews : public test::DbFixture {
protected:
    // The databases must exist before the company connection is opened, and the base fixture is
    // set up ahead of both.
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company_ = open(QLatin1String(Company));
    }

    // Gives the first column of the first row, or an invalid QVariant when no row matches. That
    // converts to 0 or an empty string, so an expected 0 could not be told from a missing row.
    QVariant stored(const QString& sql, const QVariantList& params = {}) {
        const auto rs = company_.query(sql, params);
        return rs->eof() ? QVariant() : rs->value(0);
    }

    // Two purchase documents of one supplier, two lines in the first.
    void addPurchases() {
        for (const char* number : {"P1", "P2"})
            company_.execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                            "Document_Intern_Data, Cod_Furnizor, Moneda, Validat) VALUES "
                                            "(?, ?, ?, 'F1', 'EUR', 0)"),
                             {QLatin1String(number), QDate(2024, 6, 30), QDate(2024, 7, 2)});
        // Positions restart in each document: P1 has 1 and 2, P2 has 1 again. A line is therefore
        // identified by its document together with its position, not by the position alone.
        for (const auto& [number, position] : {std::pair{"P1", 1}, std::pair{"P1", 2}, std::pair{"P2", 1}})
            company_.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                            "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Denumire, "
                                            "Cantitate) VALUES (?, ?, ?, 'F1', ?, 'Surub', 1)"),
                             {QLatin1String(number), QDate(2024, 6, 30), QDate(2024, 7, 2), position});
    }

    // One export invoice at rate 5 and its two lines.
    void addInvoice() {
        company_.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                        "Data_Livrarii, Cod_Destinatar, Moneda, Curs_Schimb, Mod_Calcul, "
                                        "Inchisa) VALUES ('E1', ?, ?, 'C1', 'EUR', 5, '1', 0)"),
                         {QDate(2023, 8, 31), QDate(2023, 9, 1)});
        // Both lines start with the same value, 10, so a change that reached the wrong line would
        // show.
        for (int position : {1, 2})
            company_.execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, "
                                            "Document_Data, Pozitia, Denumire, Cantitate, Valoare) VALUES "
                                            "('E1', ?, ?, 'Masa', 1, 10)"),
                             {QDate(2023, 8, 31), position});
    }

    platform::db::Connection company_;
};

TEST_F(LineViews, TheViewsHoldTheirColumnsInOrder) {
    // No lines are added, since only the field list matters here. Positions count from 0, so field
    // 24 is the last of 25.
    const auto purchases = company_.query(QStringLiteral("SELECT * FROM Intrari_Toate"));
    ASSERT_EQ(purchases->fieldCount(), 25);
    EXPECT_EQ(purchases->field(9).name, QStringLiteral("Document_Pozitia"));
    EXPECT_EQ(purchases->field(24).name, QStringLiteral("Validat"));
    const auto exports = company_.query(QStringLiteral("SELECT * FROM FactExp_Toate"));
    ASSERT_EQ(exports->fieldCount(), 28);
    EXPECT_EQ(exports->field(3).name, QStringLiteral("Cod_Destinatar"));
    EXPECT_EQ(exports->field(15).name, QStringLiteral("Valoare_2"));
    EXPECT_EQ(exports->field(27).name, QStringLiteral("INCHISA"));
}

// An edit reaches only the line of its key; a delete removes that line and leaves the document.
TEST_F(LineViews, PurchaseLinesAreEditedAndDeletedByTheirKey) {
    addPurchases();
    // The sort makes the cursor moves predictable: moveLast() lands on position 2 and moveFirst()
    // on position 1.
    auto rs =
        company_.query(QStringLiteral("SELECT * FROM Intrari_Toate WHERE Document_Numar = 'P1' ORDER BY "
                                      "Document_Pozitia"));
    // The view's rows combine document and line columns, so the recordset is told which table
    // receives its updates and deletes before the first change.
    rs->setUniqueTable(QStringLiteral("Intrari_Continut"));
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    rs->setValue(QStringLiteral("Denumire"), QStringLiteral("Piulita"));
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT Denumire FROM Intrari_Continut WHERE Document_Numar = 'P1' AND "
                                    "Document_Pozitia = 2"))
                  .toString(),
              QStringLiteral("Piulita"));
    // Three lines began as Surub; renaming one leaves P1's first line and P2's only line.
    EXPECT_EQ(
        stored(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Denumire = 'Surub'")).toInt(), 2);

    rs->moveFirst();
    rs->deleteRow();
    EXPECT_EQ(
        stored(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = 'P1'")).toInt(),
        1);
    // Of three lines two remain, one of them in P1, so P2's line at the same position 1 survived
    // the delete.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")).toInt(), 2);
}

// A value changed through the view fires the export trigger: the base value and the value in lei follow.
TEST_F(LineViews, ExportLinesAreEditedThroughTheTriggerAndDeletedByTheirKey) {
    addInvoice();
    auto rs = company_.query(QStringLiteral("SELECT * FROM FactExp_Toate ORDER BY Pozitia"));
    rs->setUniqueTable(QStringLiteral("Factura_Export_Continut"));
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    rs->setValue(QStringLiteral("Valoare"), 12.5);
    rs->update();
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT Valoare_1 FROM Factura_Export_Continut WHERE Pozitia = 2")).toDouble(),
        12.5);
    // The invoice's rate is 5, so 12.5 becomes 12.5 × 5 = 62.5 in lei.
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT Valoare_Lei FROM Factura_Export_Continut WHERE Pozitia = 2"))
            .toDouble(),
        62.5);
    // The line that was not edited keeps its starting value.
    EXPECT_DOUBLE_EQ(
        stored(QStringLiteral("SELECT Valoare FROM Factura_Export_Continut WHERE Pozitia = 1")).toDouble(),
        10);

    rs->moveFirst();
    rs->deleteRow();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut")).toInt(), 1);
    // With a single line left, the query needs no condition; position 2 shows that the first line
    // was the one deleted.
    EXPECT_EQ(stored(QStringLiteral("SELECT Pozitia FROM Factura_Export_Continut")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")).toInt(), 1);
}

} // namespace
