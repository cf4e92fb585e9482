/*
 * Exercises a document recordset (parent) and a lines recordset (child) tied together by Numar,
 * with a total column on the parent summed from the lines. Moving the parent reloads the child for
 * the new key, and saving or deleting a child row changes the total of the current parent row. The
 * tests drive one side and check the other, often against a direct query on the same connection,
 * so that pending values and stored ones are told apart. Edits still pending when a document is
 * left or read again are saved first, and a refused save stops the move.
 */
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/numbers/decimal.h"
#include "support/db_fixture.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace db = qo::platform::db;

namespace {

// Null is tested first because value() would turn it into a default Decimal, and a missing total
// could no longer be told from a number.
QString decimalText(const QVariant& v) {
    return v.isNull() ? QStringLiteral("Null") : v.value<qo::Decimal>().toString();
}

// Documents A (two lines) and B (none).
class HeaderLinesTest : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        conn = companyWithTables(QStringLiteral(
            "CREATE TABLE Doc (Numar VARCHAR(10) PRIMARY KEY, Client VARCHAR(20));"
            "CREATE TABLE DocLinii (Numar VARCHAR(10) NOT NULL, Poz INTEGER NOT NULL, "
            "Valoare NUMERIC(18,2), PRIMARY KEY (Numar, Poz));"
            "INSERT INTO Doc (Numar, Client) VALUES ('A', 'x'), ('B', 'y');"
            "INSERT INTO DocLinii (Numar, Poz, Valoare) VALUES ('A', 2, 2.20), ('A', 1, 1.10);"));
        // Total_Valoare is neither in the Doc table nor in the parent query; it exists only
        // through the last argument, which pairs it with the line column to sum.
        doc = db::HeaderLines::open(
            conn, {QStringLiteral("SELECT Numar, Client FROM Doc ORDER BY Numar"), {}},
            {QStringLiteral("SELECT Numar, Poz, Valoare FROM DocLinii"), {}, QStringLiteral("Poz")},
            {{QStringLiteral("Numar"), QStringLiteral("Numar")}},
            {{QStringLiteral("Total_Valoare"), QStringLiteral("Valoare")}});
    }

    QString total() const { return decimalText(doc->parent()->value(QStringLiteral("Total_Valoare"))); }

    // Declared before doc so that the connection outlives the recordsets opened on it.
    db::Connection conn;
    std::unique_ptr<db::HeaderLines> doc;
};

} // namespace

TEST_F(HeaderLinesTest, TotalsFollowEveryLineInsertUpdateAndDelete) {
    auto lines = doc->child();
    ASSERT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(lines->value(QStringLiteral("Poz")).toInt(), 1); // in the order asked for
    EXPECT_EQ(total(), QStringLiteral("3.30"));

    lines->addNew();
    EXPECT_EQ(lines->value(QStringLiteral("Numar")).toString(), QStringLiteral("A")); // from the parent
    lines->setValue(QStringLiteral("Poz"), 3);
    // The text uses a decimal comma and is read as 0.05, which takes the total from 3.30 to 3.35
    // on update().
    lines->setValue(QStringLiteral("Valoare"), QStringLiteral("0,05"));
    EXPECT_EQ(total(), QStringLiteral("3.30")); // a line counts once it is saved
    lines->update();
    EXPECT_EQ(total(), QStringLiteral("3.35"));

    lines->moveFirst();
    lines->setValue(QStringLiteral("Valoare"), 10);
    lines->update();
    EXPECT_EQ(total(), QStringLiteral("12.25"));

    // The last line is the added Poz 3, so 0.05 leaves the total.
    lines->moveLast();
    lines->deleteRow();
    EXPECT_EQ(total(), QStringLiteral("12.20"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM DocLinii")).toInt(), 2);

    // A document without lines has a Null total; the lines object stays the same.
    doc->parent()->moveNext();
    // Pointer equality matters: a caller may hold the lines recordset across parent moves, as this
    // test does with lines.
    EXPECT_EQ(doc->child(), lines);
    EXPECT_EQ(lines->recordCount(), 0);
    EXPECT_EQ(total(), QStringLiteral("Null"));
    doc->parent()->moveFirst();
    EXPECT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(total(), QStringLiteral("12.20"));
}

// The totals are kept as running sums adjusted by each stored line; after every kind of change they must
// equal the sum of the stored lines' values.
TEST_F(HeaderLinesTest, RunningTotalsAgreeWithTheStoredLinesAfterEveryChange) {
    auto lines = doc->child();
    // Recomputes the total from the table. The optional stays empty when no line has a value, so
    // the result is then Null and not 0, as the total column must be.
    const auto expected = [&] {
        std::optional<qo::Decimal> sum;
        auto rows = conn.query(
            QStringLiteral("SELECT Valoare FROM DocLinii WHERE Numar = 'A' AND Valoare IS NOT NULL"));
        for (; !rows->eof(); rows->moveNext()) {
            const auto d = qo::Decimal::fromVariant(rows->value(0));
            sum = sum ? *sum + *d : *d;
        }
        return sum ? QVariant::fromValue(*sum) : QVariant();
    };
    const auto check = [&](const char* step) {
        const QVariant want = expected();
        const QVariant have = doc->parent()->value(QStringLiteral("Total_Valoare"));
        if (want.isNull())
            EXPECT_TRUE(have.isNull()) << step;
        else
            EXPECT_TRUE(have.value<qo::Decimal>() == want.value<qo::Decimal>())
                << step << ": " << decimalText(have).toStdString();
    };
    // Adds positions 10 to 21 with values 0.25 to 11.25, which makes 14 lines with the two seeded
    // ones.
    for (int i = 0; i < 12; ++i) {
        lines->addNew();
        lines->setValue(QStringLiteral("Poz"), 10 + i);
        lines->setValue(QStringLiteral("Valoare"), QString(QString::number(i) + QStringLiteral(",25")));
        lines->update();
        check("added");
    }
    lines->moveFirst();
    // Cycles through three kinds of change: a value cleared to Null, a value written back
    // unchanged, and a value replaced by a negative one. Line index 2 (Poz 10), for example, goes
    // from 0.25 to -2.
    for (int i = 0; !lines->eof(); ++i, lines->moveNext()) {
        if (i % 3 == 0)
            lines->setValue(QStringLiteral("Valoare"), QVariant());
        else if (i % 3 == 1)
            lines->setValue(QStringLiteral("Valoare"), lines->value(QStringLiteral("Valoare")));
        else
            lines->setValue(QStringLiteral("Valoare"), -i);
        lines->update();
        check("changed");
    }
    // The first line was cleared by the loop. The cancelled 1000 must leave no trace in the sum,
    // and 7.5 is then added with no old value to subtract.
    lines->moveFirst();
    lines->setValue(QStringLiteral("Valoare"), 1000);
    lines->cancelUpdate();
    check("cancelled");
    lines->setValue(QStringLiteral("Valoare"), QStringLiteral("7,5"));
    lines->update();
    check("a cleared line given a value again");
    // The loop leaves 29.20 in unchanged lines and -26 in negative ones, so 3.20; the 7.5 makes it
    // 10.70. The last line still holds 11.25, and deleting it brings the total to -0.55.
    lines->moveLast();
    lines->deleteRow();
    check("deleted");
    // Reading again has to rebuild the sum from the rows; adding them to the sum already kept
    // would count them twice.
    lines->requery();
    check("read again");
    while (lines->recordCount() > 0) {
        lines->moveFirst();
        lines->deleteRow();
    }
    check("every line deleted");
    EXPECT_EQ(total(), QStringLiteral("Null"));
}

TEST_F(HeaderLinesTest, ANewDocumentStartsEmptyAndItsLinesTakeItsKey) {
    auto parent = doc->parent();
    parent->addNew();
    EXPECT_EQ(doc->child()->recordCount(), 0);
    EXPECT_EQ(total(), QStringLiteral("Null"));
    // The document is saved under its key before lines are added, since a new line copies Numar
    // from the parent row.
    parent->setValue(QStringLiteral("Numar"), QStringLiteral("C"));
    parent->update();

    auto lines = doc->child();
    lines->addNew();
    lines->setValue(QStringLiteral("Poz"), 1);
    lines->setValue(QStringLiteral("Valoare"), 4);
    lines->update();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Valoare FROM DocLinii WHERE Numar = 'C'")).toInt(), 4);
    // The 4 was set as an integer and shows two decimals after the save, like the NUMERIC(18,2)
    // column.
    EXPECT_EQ(total(), QStringLiteral("4.00"));
}

TEST_F(HeaderLinesTest, RequeryRunsBothAgainAndHandsOverTheNewLines) {
    // A second connection changes the tables without doc knowing, so only a requery can bring the
    // rows in.
    db::Connection other = open(QString::fromLatin1(Company));
    other.execute(
        QStringLiteral("INSERT INTO DocLinii (Numar, Poz, Valoare) VALUES ('A', 5, 0.70), ('B', 1, 1)"));
    other.execute(QStringLiteral("INSERT INTO Doc (Numar) VALUES ('0')"));
    doc->requery();
    EXPECT_EQ(doc->parent()->recordCount(), 3);
    // '0' sorts before 'A', so the parent now starts on a document without lines. A follows with
    // 1.10 + 2.20 + 0.70 = 4.00, then B with 1.00.
    EXPECT_EQ(doc->parent()->value(QStringLiteral("Numar")).toString(), QStringLiteral("0"));
    EXPECT_EQ(doc->child()->recordCount(), 0);
    doc->parent()->moveNext();
    EXPECT_EQ(doc->child()->recordCount(), 3);
    EXPECT_EQ(total(), QStringLiteral("4.00"));
    doc->parent()->moveNext();
    EXPECT_EQ(total(), QStringLiteral("1.00"));
}

TEST_F(HeaderLinesTest, AReadOnlyDocumentTakesNoEdits) {
    auto ro = db::HeaderLines::open(conn, {QStringLiteral("SELECT Numar FROM Doc"), {}},
                                    {QStringLiteral("SELECT Numar, Poz FROM DocLinii"), {}, {}},
                                    {{QStringLiteral("Numar"), QStringLiteral("Numar")}}, {}, true);
    EXPECT_FALSE(ro->parent()->isUpdatable());
    EXPECT_FALSE(ro->child()->isUpdatable());
    EXPECT_EQ(ro->child()->recordCount(), 2);
}

TEST_F(HeaderLinesTest, ALineTheDatabaseRefusesKeepsItsValuesAndTheDocumentInPlace) {
    // Ways of leaving or reloading the current document or its lines; all of them have to save the
    // pending line first and so run into the same refusal.
    const struct {
        const char* what;
        std::function<void()> leave;
    } cases[] = {
        {"next document", [&] { doc->parent()->moveNext(); }},
        {"last document", [&] { doc->parent()->moveLast(); }},
        {"new document", [&] { doc->parent()->addNew(); }},
        {"requery", [&] { doc->requery(); }},
        {"sort", [&] { doc->parent()->sort({QStringLiteral("Client")}); }},
        {"lines read again", [&] { doc->child()->requery(); }},
    };
    auto lines = doc->child();
    for (const auto& c : cases) {
        doc->parent()->moveFirst();
        lines->moveFirst();
        // The first line is Poz 1, so the change collides with the primary key (A, 2) when it is
        // saved; setValue itself raises nothing.
        lines->setValue(QStringLiteral("Poz"), 2); // the key of the other line of A
        EXPECT_EQ(qo::test::errorOf(c.leave), qo::err::ConstraintRefused) << c.what;
        EXPECT_EQ(doc->parent()->value(QStringLiteral("Numar")).toString(), QStringLiteral("A")) << c.what;
        EXPECT_EQ(lines->editMode(), db::EditMode::InProgress) << c.what;
        EXPECT_EQ(lines->value(QStringLiteral("Poz")).toInt(), 2) << c.what;
        // Drops the refused edit so that the next case starts from an unchanged line.
        lines->cancelUpdate();
    }
    // With nothing pending, the move that was refused in the first case goes through.
    doc->parent()->moveNext();
    EXPECT_EQ(lines->recordCount(), 0);
}

// Reading the lines or the documents again first saves what is being typed: a line changed or added and
// a document changed, each then found in the table and in the rows read again.
TEST_F(HeaderLinesTest, ReadingAgainSavesThePendingLineAndDocumentFirst) {
    auto lines = doc->child();
    lines->moveFirst();
    // No update() follows: the requery itself must store the 9.
    lines->setValue(QStringLiteral("Valoare"), 9);
    lines->requery();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Valoare FROM DocLinii WHERE Poz = 1")).toInt(), 9);
    EXPECT_EQ(lines->value(QStringLiteral("Valoare")).toInt(), 9);

    lines->addNew();
    lines->setValue(QStringLiteral("Poz"), 3);
    lines->setValue(QStringLiteral("Valoare"), 1);
    // A new line and a changed document are pending together, and one requery has to store both.
    // The total is then 9 + 2.20 + 1 = 12.20.
    doc->parent()->setValue(QStringLiteral("Client"), QStringLiteral("z"));
    doc->requery();
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM DocLinii WHERE Numar = 'A'")).toInt(), 3);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Client FROM Doc WHERE Numar = 'A'")).toString(),
              QStringLiteral("z"));
    EXPECT_EQ(lines->recordCount(), 3);
    EXPECT_EQ(total(), QStringLiteral("12.20"));
}

TEST_F(HeaderLinesTest, LinesThatCannotBeLoadedLeaveNoLinesOfTheDocumentBefore) {
    ASSERT_EQ(doc->child()->recordCount(), 2);
    // Renaming the table makes the lines query fail during the move. Unlike a refused save, this
    // error leaves the parent on B, and the child must be empty so that lines of A are not shown
    // under B.
    conn.execute(QStringLiteral("ALTER TABLE DocLinii RENAME TO DocLinii_Vechi"));
    EXPECT_NE(qo::test::errorOf([&] { doc->parent()->moveNext(); }), 0);
    EXPECT_EQ(doc->parent()->value(QStringLiteral("Numar")).toString(), QStringLiteral("B"));
    EXPECT_EQ(doc->child()->recordCount(), 0);

    // Once the lines can be read again, asking for them shows the current document's.
    conn.execute(QStringLiteral("ALTER TABLE DocLinii_Vechi RENAME TO DocLinii"));
    conn.execute(QStringLiteral("INSERT INTO DocLinii (Numar, Poz, Valoare) VALUES ('B', 1, 5)"));
    doc->child()->requery();
    ASSERT_EQ(doc->child()->recordCount(), 1);
    EXPECT_EQ(doc->child()->value(QStringLiteral("Numar")).toString(), QStringLiteral("B"));
}
