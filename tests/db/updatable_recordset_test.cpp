/*
 * Saves edited rows through recordsets and then checks what the tables really hold. SetUp fills a
 * small company database behind conn; a typical test reads rows with lines(), changes them with
 * setValue(), writes them with update(), deleteRow() or updateBatch(), and looks at the result
 * with stored(), which asks the database and not the recordset. Conflicts are made by opening a
 * second connection to the same database and reading through both before either one writes.
 * Refusals are checked by error number and by what the recordset still holds afterwards.
 */
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "support/db_fixture.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>

namespace db = qo::platform::db;

using qo::test::errorOf;

namespace {

// Comparing text makes the scale count: 7.00 and 7 are different strings. A variant that cannot
// convert to Decimal gives a default-constructed one, not an error.
QString decimalText(const QVariant& v) {
    return v.value<qo::Decimal>().toString();
}

// The company database with small catalogued tables: Linii (keyed), Antet + Detalii (joined by
// Id) and Pachete (no key).
class UpdatableRecordset : public qo::test::DbFixture {
protected:
    void SetUp() override {
        // The base comes first because the calls below, companyWithTables() and onPostgres(), rely
        // on its fixture.
        DbFixture::SetUp();
        conn = companyWithTables(
            QStringLiteral("CREATE TABLE Linii (Id INTEGER PRIMARY KEY, Nume VARCHAR(10) NOT NULL, "
                           "Suma NUMERIC(18,2), Data DATE, Activ FLAG NOT NULL DEFAULT 0, "
                           "Nota TEXT DEFAULT 'implicit', Mic SMALLINT);"
                           "CREATE TABLE Antet (Id INTEGER PRIMARY KEY, Descriere VARCHAR(30));"
                           "CREATE TABLE Detalii (Id INTEGER PRIMARY KEY, Text VARCHAR(30));"
                           "CREATE TABLE Pachete (Linie INTEGER, Eticheta VARCHAR(20));"));
        // GENERATED ALWAYS lets the server alone number the rows, so inserts into Pachete name
        // their columns and leave this one out.
        if (onPostgres()) // the row identity of a table without key, out of the catalogue
            conn.execute(QStringLiteral(
                "ALTER TABLE Pachete ADD COLUMN qo_row_id BIGINT GENERATED ALWAYS AS IDENTITY"));
        // Row 2 supplies the Null originals and row 3 an amount with more decimals than
        // NUMERIC(18,2) keeps. Nota and Mic are not listed, so Nota starts as 'implicit' and Mic
        // as Null. Many checks count on exactly these three rows.
        conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume, Suma, Data, Activ) VALUES "
                                    "(1, 'Unu', 10.5, '2024-03-15', 1), (2, 'Doi', NULL, NULL, 0), "
                                    "(3, 'Trei', 0.035, '2024-01-02', 1)"));
        conn.execute(QStringLiteral("INSERT INTO Antet (Id, Descriere) VALUES (1, 'antet')"));
        // The Id equals that of the Antet row, so the join on Id gives one row.
        conn.execute(QStringLiteral("INSERT INTO Detalii (Id, Text) VALUES (1, 'detaliu')"));
    }

    // Each call runs a new query and stands on Id 1; with the ORDER BY, position and Id agree for
    // the starting rows. Tests also use the column order by index: 1 is Nume, 6 is Mic.
    std::shared_ptr<db::Recordset> lines(db::Connection& c) {
        auto rs =
            c.query(QStringLiteral("SELECT Id, Nume, Suma, Data, Activ, Nota, Mic FROM Linii ORDER BY Id"));
        rs->moveFirst();
        return rs;
    }

    // Reads through conn whichever connection wrote, so a value still waiting in a recordset does
    // not show here.
    QVariant stored(const QString& sql, const QVariantList& params = {}) { return conn.scalar(sql, params); }

    db::Connection conn;
};

TEST_F(UpdatableRecordset, SameFieldSavedMeanwhileConflictsDifferentFieldsBothLand) {
    db::Connection other = open(QString::fromLatin1(Company));
    // Both must read before either writes. Read later, mine would take 'Altul' as its original and
    // there would be no conflict.
    auto mine = lines(conn);
    auto theirs = lines(other);
    ASSERT_TRUE(mine->isUpdatable());

    theirs->setValue(QStringLiteral("Nume"), QStringLiteral("Altul"));
    theirs->update();

    // A different field of the same row: keyed by Id and the original of Suma only.
    mine->setValue(QStringLiteral("Suma"), QStringLiteral("11,25"));
    mine->update();
    // The decimal comma of the text "11,25" was understood: the column holds 11.25.
    EXPECT_EQ(decimalText(stored(QStringLiteral("SELECT Suma FROM Linii WHERE Id = 1"))),
              QStringLiteral("11.25"));
    // Mine still held the old 'Unu' when it saved Suma; finding 'Altul' shows that the update
    // wrote the changed field only.
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 1")).toString(),
              QStringLiteral("Altul"));

    // The same field: the row is no longer as it was read.
    mine->setValue(QStringLiteral("Nume"), QStringLiteral("Al meu"));
    EXPECT_EQ(errorOf([&] { mine->update(); }), qo::err::OptimisticConflict);
    // A refused update keeps the edit open with the typed value, so the user's input is not lost.
    EXPECT_EQ(mine->editMode(), db::EditMode::InProgress);
    EXPECT_EQ(mine->value(QStringLiteral("Nume")).toString(), QStringLiteral("Al meu"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 1")).toString(),
              QStringLiteral("Altul"));

    // A row deleted meanwhile cannot be deleted again.
    theirs->moveLast();
    theirs->deleteRow();
    // The refused edit of row 1 is still open and is dropped before the cursor leaves the row.
    mine->cancelUpdate();
    mine->moveLast();
    EXPECT_EQ(errorOf([&] { mine->deleteRow(); }), qo::err::OptimisticConflict);
    // The refused delete takes nothing out of the recordset: it still has 3 rows while the table
    // has 2.
    EXPECT_EQ(mine->recordCount(), 3);
}

// A row another connection deleted is refused with the same number as one changed meanwhile, but its
// text says the row is gone, so the user knows to refresh; a row changed meanwhile keeps its own text.
TEST_F(UpdatableRecordset, RowDeletedMeanwhileSaysItNoLongerExists) {
    db::Connection other = open(QString::fromLatin1(Company));
    auto mine = lines(conn);
    auto theirs = lines(other);
    theirs->deleteRow(); // row 1
    // deleteRow() does not step on by itself: one moveNext() from the deleted row 1 reaches row 2.
    theirs->moveNext();
    theirs->setValue(QStringLiteral("Nume"), QStringLiteral("Altul"));
    theirs->update(); // row 2 changed

    // Keeps the whole ErrorInfo because the text matters here as well as the number. It is
    // returned by value, so it outlives the exception; an action that throws nothing gives a
    // default ErrorInfo.
    auto failure = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const qo::Error& e) {
            return e.info();
        }
        return qo::ErrorInfo{};
    };
    // A changed row must carry exactly this text, a deleted one only has to contain "no longer
    // exists".
    const QString changedText = qo::err::standardText(qo::err::OptimisticConflict);
    mine->setValue(QStringLiteral("Nume"), QStringLiteral("Al meu"));
    qo::ErrorInfo e = failure([&] { mine->update(); });
    EXPECT_EQ(e.number, qo::err::OptimisticConflict);
    EXPECT_TRUE(e.description.contains(QStringLiteral("no longer exists"))) << e.description.toStdString();
    EXPECT_EQ(mine->editMode(), db::EditMode::InProgress);
    EXPECT_EQ(mine->value(QStringLiteral("Nume")).toString(), QStringLiteral("Al meu"));
    // Ends the edit so that the delete is tried on a row with no change pending.
    mine->cancelUpdate();
    e = failure([&] { mine->deleteRow(); });
    EXPECT_EQ(e.number, qo::err::OptimisticConflict);
    EXPECT_TRUE(e.description.contains(QStringLiteral("no longer exists"))) << e.description.toStdString();

    // The refused delete left the cursor on row 1, so this is row 2, which still exists but has
    // another Nume.
    mine->moveNext();
    mine->setValue(QStringLiteral("Nume"), QStringLiteral("Al meu"));
    e = failure([&] { mine->update(); });
    EXPECT_EQ(e.number, qo::err::OptimisticConflict);
    EXPECT_EQ(e.description, changedText);
}

// In SQL a comparison with = NULL is never true, and a rounded 0.04 does not equal a stored 0.035.
// An update that looks for its row by original values has to cope with both.
TEST_F(UpdatableRecordset, OriginalsThatAreNullOrRoundedDecimalsStillFindTheRow) {
    auto rs = lines(conn);
    rs->moveNext(); // Suma and Data Null
    rs->setValue(QStringLiteral("Suma"), 7);
    rs->setValue(QStringLiteral("Data"), QStringLiteral("01.02.2024"));
    rs->update();
    rs->moveNext(); // 0.035 stored, read as 0.04 at the column's scale
    EXPECT_EQ(decimalText(rs->originalValue(QStringLiteral("Suma"))), QStringLiteral("0.04"));
    rs->setValue(QStringLiteral("Suma"), QStringLiteral("2,675"));
    EXPECT_EQ(decimalText(rs->value(QStringLiteral("Suma"))), QStringLiteral("2.675")); // reads back as set
    rs->update();
    EXPECT_EQ(decimalText(rs->value(QStringLiteral("Suma"))),
              QStringLiteral("2.68")); // as the column keeps it

    // A second query proves the values come from the table and not from the buffer of rs.
    auto fresh = lines(conn);
    fresh->moveNext();
    // The integer 7 comes back with the two decimals of the column.
    EXPECT_EQ(decimalText(fresh->value(QStringLiteral("Suma"))), QStringLiteral("7.00"));
    // The text "01.02.2024" is read day first: 1 February.
    EXPECT_EQ(fresh->value(QStringLiteral("Data")), QVariant(QDate(2024, 2, 1)));
    fresh->moveNext();
    EXPECT_EQ(decimalText(fresh->value(QStringLiteral("Suma"))), QStringLiteral("2.68"));
}

// Amounts such as 0.30 and -0.01 have no exact binary floating-point form, and 0.30 would also
// lose its final zero as a plain number. Row 1 is reused, so each save has to find what the one
// before it left.
TEST_F(UpdatableRecordset, DecimalsComeBackExactly) {
    auto rs = lines(conn);
    const QStringList cases{QStringLiteral("9999999999999.99"), QStringLiteral("-0.01"),
                            QStringLiteral("0.30"), QStringLiteral("123456.79")};
    for (const QString& text : cases) {
        rs->moveFirst();
        // Passes a Decimal, so no text is parsed by setValue(). The result of fromString() is
        // dereferenced directly, so every text in cases must be a valid decimal.
        rs->setValue(QStringLiteral("Suma"), QVariant::fromValue(*qo::Decimal::fromString(text)));
        rs->update();
        auto back = lines(conn);
        EXPECT_EQ(decimalText(back->value(QStringLiteral("Suma"))), text);
        rs->requery(); // the next save compares against what the table now holds
    }
}

// The check happens in setValue() itself: no update() is called before the errors are expected.
TEST_F(UpdatableRecordset, SetValueRefusesAtOnceAndKeepsTheValue) {
    auto rs = lines(conn);
    struct Case {
        const char* field;
        QVariant value;
        qint32 number;
    };
    // The limits come from the column types: NUMERIC(18,2) leaves 16 digits before the point and
    // the text has 17, SMALLINT ends at 32767, and February has no 31st day.
    const Case cases[] = {
        {"Nu_Exista", 1, qo::err::UnknownField},
        {"Nume", QStringLiteral("unsprezece!"), qo::err::FieldValue}, // 11 characters in VARCHAR(10)
        {"Id", QStringLiteral("abc"), qo::err::FieldValue},
        {"Suma", QStringLiteral("1,2,3"), qo::err::FieldValue},
        {"Suma", QStringLiteral("12345678901234567"), qo::err::FieldValue}, // beyond NUMERIC(18,2)
        {"Data", QStringLiteral("31.02.2024"), qo::err::FieldValue},
        {"Mic", 40000, qo::err::FieldValue}, // SMALLINT
        {"Activ", QStringLiteral("poate"), qo::err::FieldValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(errorOf([&] { rs->setValue(QString::fromLatin1(c.field), c.value); }), c.number);
    }
    // None of the refused values opened an edit, so there is nothing to cancel before the accepted
    // ones below.
    EXPECT_EQ(rs->editMode(), db::EditMode::None);
    EXPECT_EQ(rs->value(QStringLiteral("Nume")).toString(), QStringLiteral("Unu"));

    // Accepted values read back converted to the field's type; a long text has no limit.
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("zece chars"));
    rs->setValue(QStringLiteral("Activ"), 0);
    rs->setValue(QStringLiteral("Nota"), QString(500, QLatin1Char('n')));
    // An empty QVariant stands for Null; Mic allows it.
    rs->setValue(QStringLiteral("Mic"), QVariant());
    // The integer 0 was converted to the flag's own type, so it reads back as a bool.
    EXPECT_EQ(rs->value(QStringLiteral("Activ")), QVariant(false));
    EXPECT_TRUE(rs->isNull(6));
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT Activ FROM Linii WHERE Id = 1")).toInt(), 0);

    // Nothing to set without a current row.
    rs->moveLast();
    // One step past the last row leaves no current row.
    rs->moveNext();
    EXPECT_EQ(errorOf([&] { rs->setValue(1, QStringLiteral("x")); }), qo::err::NoCurrentRecord);
}

// Listing an unset field as Null in the INSERT would keep the column default from applying, so
// unset fields have to be left out and read back afterwards.
TEST_F(UpdatableRecordset, AnInsertListsOnlyTheFieldsSetAndReadsDefaultsBack) {
    auto rs = lines(conn);
    rs->addNew();
    EXPECT_EQ(rs->editMode(), db::EditMode::Add);
    // Positions count from 1: the new row comes after the three read ones.
    EXPECT_EQ(rs->absolutePosition(), 4);
    rs->setValue(QStringLiteral("Id"), 9);
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Nou"));
    rs->update();
    EXPECT_EQ(rs->editMode(), db::EditMode::None);
    // Neither Nota nor Activ was set; both values are the column defaults, fetched after the
    // insert.
    EXPECT_EQ(rs->value(QStringLiteral("Nota")).toString(), QStringLiteral("implicit"));
    EXPECT_EQ(rs->value(QStringLiteral("Activ")), QVariant(false));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Linii")).toInt(), 4);

    // The new row can be changed and deleted like any other.
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Nou 2"));
    // Works only if the recordset took over the key 9 and the stored values as the new row's
    // originals.
    rs->update();
    rs->deleteRow();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Linii")).toInt(), 3);
}

// In batch mode changes wait in the recordset until updateBatch() writes them all or none. One
// change, one delete and one insert with a duplicate key go in together.
TEST_F(UpdatableRecordset, ARefusedBatchLeavesTheDatabaseAsItWasAndKeepsThePendingValues) {
    auto rs = lines(conn);
    rs->setBatchMode(true);
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Schimbat"));
    // Accepts the row into the batch without writing: the table still says 'Unu' below.
    rs->update();
    rs->moveLast();
    rs->deleteRow();
    rs->addNew();
    rs->setValue(QStringLiteral("Id"), 2); // the key of a row that exists
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Dublura"));
    EXPECT_EQ(rs->pendingRowCount(), 2); // the new row is still being edited
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 1")).toString(),
              QStringLiteral("Unu"));

    EXPECT_EQ(errorOf([&] { rs->updateBatch(); }), qo::err::ConstraintRefused);
    // The change to row 1 was valid, yet it is undone together with the refused insert.
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 1")).toString(),
              QStringLiteral("Unu"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Linii")).toInt(), 3);
    // Changed row 1, deleted row 3 and the new row. The count rose from 2 because updateBatch()
    // first accepts the row still being edited.
    EXPECT_EQ(rs->pendingRowCount(), 3);
    EXPECT_EQ(rs->recordCount(), 3); // two rows left, one added

    // The cursor is still on the refused row, so correcting its key is enough to send the whole
    // batch again.
    rs->setValue(QStringLiteral("Id"), 4);
    rs->updateBatch();
    EXPECT_EQ(rs->pendingRowCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 1")).toString(),
              QStringLiteral("Schimbat"));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Linii WHERE Id = 3")).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 4")).toString(),
              QStringLiteral("Dublura"));
}

TEST_F(UpdatableRecordset, CancelBatchRestoresRowsAndDropsAdditions) {
    auto rs = lines(conn);
    rs->setBatchMode(true);
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("X"));
    rs->moveNext(); // accepts the change for the batch
    rs->deleteRow();
    rs->addNew();
    rs->setValue(QStringLiteral("Id"), 7);
    // Undoes all three kinds of change at once, including the added row whose edit is still open.
    rs->cancelBatch();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->pendingRowCount(), 0);
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("Nume")).toString(), QStringLiteral("Unu"));
    rs->updateBatch(); // nothing left to write
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Linii")).toInt(), 3);
}

TEST_F(UpdatableRecordset, AJoinWritesEachFieldToItsOwnTable) {
    auto rs = conn.query(QStringLiteral("SELECT Antet.Id, Antet.Descriere, Detalii.Text FROM Antet INNER "
                                        "JOIN Detalii ON Detalii.Id = Antet.Id"));
    // The comparison ignores case because PostgreSQL folds unquoted names to lower case.
    ASSERT_EQ(rs->field(2).baseTable.compare(QStringLiteral("Detalii"), Qt::CaseInsensitive), 0);
    rs->setValue(QStringLiteral("Descriere"), QStringLiteral("antet nou"));
    rs->setValue(QStringLiteral("Text"), QStringLiteral("detaliu nou"));
    // One call writes to two tables, each field going to the table it was read from.
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT Descriere FROM Antet WHERE Id = 1")).toString(),
              QStringLiteral("antet nou"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Text FROM Detalii WHERE Id = 1")).toString(),
              QStringLiteral("detaliu nou"));

    // A delete removes from the one table named for it.
    rs->setUniqueTable(QStringLiteral("Detalii"));
    rs->deleteRow();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Detalii")).toInt(), 0);
    // The Antet row of the same join survives the delete.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Antet")).toInt(), 1);
}

TEST_F(UpdatableRecordset, AViewWritesThroughToItsTable) {
    // The block after the view ties each view column to a table column, and KEY marks Cod, which
    // is Linii.Id, as the way to find the row.
    createTables(conn, QStringLiteral("CREATE VIEW Linii_Active AS SELECT Id AS Cod, Nume FROM Linii WHERE "
                                      "Activ <> 0;\n"
                                      "/*@view Linii_Active\n"
                                      "Cod INTEGER = Linii.Id KEY\n"
                                      "Nume VARCHAR(10) = Linii.Nume\n"
                                      "*/"));
    auto rs = conn.query(QStringLiteral("SELECT * FROM Linii_Active ORDER BY Cod"));
    // Rows 1 and 3 are active, row 2 is not; the last row is therefore Id 3.
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveLast();
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Prin view"));
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 3")).toString(),
              QStringLiteral("Prin view"));
    rs->addNew();
    rs->setValue(QStringLiteral("Cod"), 8);
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Opt"));
    rs->update();
    // Asks the table and not the view: Activ was not set and defaults to 0, so the new row falls
    // outside the view's condition.
    EXPECT_EQ(stored(QStringLiteral("SELECT Nume FROM Linii WHERE Id = 8")).toString(),
              QStringLiteral("Opt"));
    rs->moveFirst();
    rs->deleteRow();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Linii WHERE Id = 1")).toInt(), 0);
}

TEST_F(UpdatableRecordset, RowsOfATableWithoutKeyAreWrittenOneAtATime) {
    // The first two rows are equal in every column, so a search by values would match both; only
    // the engine's row identity tells them apart.
    conn.execute(
        QStringLiteral("INSERT INTO Pachete (Linie, Eticheta) VALUES (1, 'A'), (1, 'A'), (1, NULL)"));
    auto rs = conn.query(QStringLiteral("SELECT Linie, Eticheta FROM Pachete"));
    ASSERT_EQ(rs->fieldCount(), 2);
    rs->setValue(QStringLiteral("Eticheta"), QStringLiteral("B"));
    rs->update();
    // Exactly one of the twins changed: one 'A' and one 'B'.
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pachete WHERE Eticheta = 'A'")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pachete WHERE Eticheta = 'B'")).toInt(), 1);
    rs->moveLast();
    rs->setValue(QStringLiteral("Eticheta"), QStringLiteral("C")); // a Null original
    rs->update();
    // From the third row back to the second, the remaining 'A'; deleting it leaves 'B' and 'C'.
    rs->movePrevious();
    rs->deleteRow();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pachete")).toInt(), 2);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pachete WHERE Eticheta = 'A'")).toInt(), 0);
    rs->addNew();
    rs->setValue(0, 2);
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Pachete WHERE Linie = 2")).toInt(), 1);

    // All columns: the engine's row identity stays out of sight and still names the row.
    auto all = conn.query(QStringLiteral("SELECT * FROM Pachete ORDER BY Linie"));
    ASSERT_EQ(all->fieldCount(), 2);
    EXPECT_EQ(all->fieldIndex(QStringLiteral("qo_row_id")), -1);
    // The row added with Linie 2 sorts after those with Linie 1.
    all->moveLast();
    all->setValue(QStringLiteral("Eticheta"), QStringLiteral("D"));
    all->update();
    EXPECT_EQ(stored(QStringLiteral("SELECT Eticheta FROM Pachete WHERE Linie = 2")).toString(),
              QStringLiteral("D"));
    // The hidden identity does not surface in a detached copy either.
    EXPECT_EQ(all->detachedCopy()->fieldCount(), 2);
}

TEST_F(UpdatableRecordset, ReadOnlyAndExpressionRecordsetsRefuseWrites) {
    auto sum = conn.query(QStringLiteral("SELECT COUNT(*) AS N FROM Linii"));
    EXPECT_FALSE(sum->isUpdatable());
    // A count belongs to no stored column. The test asks only that some error is raised, not which
    // one.
    EXPECT_NE(errorOf([&] { sum->setValue(0, 1); }), 0);
    db::Connection reader = open(QString::fromLatin1(Company), true);
    // The same query is updatable through conn, so the refusal comes from how this connection was
    // opened.
    EXPECT_FALSE(lines(reader)->isUpdatable());
}

} // namespace
