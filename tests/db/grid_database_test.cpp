// A grid over a table of the company database: rows written when left, refusals of the database
// reported as data errors with the row kept pending.
#include "platform/grid_support.h"
#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/grid.h"

#include <gtest/gtest.h>

namespace db = qo::platform::db;

namespace qo::test {
namespace {

// Two seeded rows put the new-row line at row index 2. The grid works on rs while codes() runs its
// own query, so a test can tell a value still pending in the grid from one the table holds.
class GridDatabase : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        conn = companyWithTables(QStringLiteral(
            "CREATE TABLE Tari (Id INTEGER PRIMARY KEY, Cod VARCHAR(3) NOT NULL UNIQUE, Denumire "
            "VARCHAR(30));"
            "INSERT INTO Tari VALUES (1, 'RO', 'Romania');"
            "INSERT INTO Tari VALUES (2, 'DE', 'Germania');"));
        rs = conn.query(QStringLiteral("SELECT Id, Cod, Denumire FROM Tari ORDER BY Id"));
        host.grid->setAllowAddNew(true);
        host.grid->setRecordset(rs);
        host.show();
    }

    QStringList codes() {
        auto check = conn.query(QStringLiteral("SELECT Cod FROM Tari ORDER BY Id"));
        QStringList out;
        for (check->moveFirst(); !check->eof(); check->moveNext())
            out << check->value(0).toString();
        return out;
    }

    // Members are destroyed in reverse order, so the grid in host goes before the recordset it
    // shows and the connection behind that.
    db::Connection conn;
    std::shared_ptr<db::Recordset> rs;
    GridHost host;
};

TEST_F(GridDatabase, RefusedRowIsReportedAndStaysPendingUntilCorrected) {
    host.at(2, 0);
    host.type(QStringLiteral("3"));
    host.key(Qt::Key_Tab, Qt::NoModifier);
    host.grid->setCurrentCell(2, 1);
    host.type(QStringLiteral("RO")); // the code is taken
    host.key(Qt::Key_Up);
    // The log ends at Error 6001: without AfterUpdate or a second RowColChange, the write has
    // failed and the cursor has not moved. The two Change 1 entries are the two letters of RO.
    EXPECT_EQ(joined(host.log),
              joined({"BeforeColEdit 0", "BeforeInsert", "Change 0", "BeforeColUpdate 0 Null",
                      "AfterColUpdate 0", "AfterColEdit 0", "RowColChange 2 0", "BeforeColEdit 1", "Change 1",
                      "Change 1", "BeforeColUpdate 1 Null", "AfterColUpdate 1", "AfterColEdit 1",
                      "BeforeUpdate", "Error 6001"}));
    EXPECT_EQ(host.grid->currentRowNumber(), 2);
    EXPECT_TRUE(host.grid->rowChanged());
    EXPECT_EQ(codes(), QStringList({"RO", "DE"}));

    // With the log cleared, indexOf below finds the BeforeUpdate of the second attempt and not
    // that of the refused one.
    host.log.clear();
    host.key(Qt::Key_F2);
    // The cell still holds the refused RO, so two Backspaces empty it before FR is typed.
    host.key(Qt::Key_Backspace);
    host.key(Qt::Key_Backspace);
    host.type(QStringLiteral("FR"));
    host.key(Qt::Key_Up);
    // AfterInsert is expected here because the refused row is still a new one; the refusal must
    // not turn it into an edit of a stored row.
    EXPECT_EQ(host.log.mid(host.log.indexOf(QStringLiteral("BeforeUpdate"))),
              QStringList({"BeforeUpdate", "AfterUpdate", "AfterInsert", "RowColChange 2 1"}));
    EXPECT_EQ(codes(), QStringList({"RO", "DE", "FR"}));
}

TEST_F(GridDatabase, ChangedRowIsWrittenWhenLeftAndDeletesGoAtOnce) {
    host.grid->setAllowDelete(true);
    host.at(0, 2);
    // Typing without F2 replaces the text Romania, so the stored value is just Ro.
    host.type(QStringLiteral("Ro"));
    // Down writes row 0 and makes row 1 (DE) current, which is the row Delete removes further
    // down.
    host.key(Qt::Key_Down);
    auto names = conn.query(QStringLiteral("SELECT Denumire FROM Tari WHERE Id = 1"));
    EXPECT_EQ(names->value(0).toString(), "Ro");

    host.log.clear();
    host.key(Qt::Key_Delete);
    EXPECT_EQ(joined(host.log), joined({"BeforeDelete", "AfterDelete", "RowColChange 1 2"}));
    EXPECT_EQ(codes(), QStringList({"RO"}));
}

// A delete the database refuses (a partner still names the country) is data error 6005 with its
// explanation, and the row stays.
TEST_F(GridDatabase, DeleteRefusedByTheDatabaseIsDataError6005AndTheRowStays) {
    createTables(conn, QStringLiteral("CREATE TABLE Parteneri (Id INTEGER PRIMARY KEY, Tara INTEGER NOT NULL "
                                      "REFERENCES Tari (Id) ON DELETE RESTRICT);"
                                      "INSERT INTO Parteneri VALUES (1, 1);"));
    host.grid->setAllowDelete(true);
    host.grid->setCurrentCell(0, 1);
    host.log.clear();
    host.key(Qt::Key_Delete);
    EXPECT_TRUE(host.log.contains(QStringLiteral("Error 6005"))) << joined(host.log);
    EXPECT_FALSE(host.log.contains(QStringLiteral("AfterDelete")));
    EXPECT_EQ(codes(), QStringList({"RO", "DE"}));
    // This count comes from the recordset the grid shows, so the row has to survive there as well
    // as in the table.
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(host.grid->cellValue(1).toString(), QStringLiteral("RO"));
}

// Code writes into the new-row line (a look-up filling the cells of a typed code) add one row, not one a
// cell.
TEST_F(GridDatabase, WritesIntoTheNewRowLineAddOneRow) {
    ASSERT_TRUE(host.grid->setCurrentCell(2, 0));
    EXPECT_TRUE(host.grid->setCellValue(0, 3));
    EXPECT_TRUE(host.grid->setCellValue(1, QStringLiteral("FR"))) << joined(host.log);
    EXPECT_TRUE(host.grid->setCellValue(2, QStringLiteral("Franta")));
    // Two seeded rows plus one make 3; a row added per write would make 5. The count is taken
    // before Up leaves the row.
    EXPECT_EQ(rs->recordCount(), 3);
    host.key(Qt::Key_Up);
    EXPECT_EQ(codes(), QStringList({"RO", "DE", "FR"}));
}

} // namespace
} // namespace qo::test
