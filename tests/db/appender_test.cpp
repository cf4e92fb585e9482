/*
 * Adds rows to a small table through db::Appender and reads them back with SQL, to pin down what a
 * row holds when columns are unset, values are refused or the engine rejects it. Each test sets
 * fields by name, calls append() and compares the stored row as one text joined with "|". The
 * fixture opens the connection and creates the table before each test. Fields set but not appended
 * live in the appender, so a test that reuses one depends on append() or clear() to start the next
 * row empty.
 */
#include "platform/core/error.h"
#include "platform/db/appender.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/decimal.h"
#include "support/db_fixture.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

namespace db = qo::platform::db;

using qo::test::errorOf;

namespace {

class AppenderTest : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // Each column serves a case: the key for duplicates, Nume for its five-character limit,
        // Cantitate and Nota for defaults, and Data for a column with no default, which must read
        // Null.
        conn = companyWithTables(QStringLiteral(
            "CREATE TABLE Randuri (Id INTEGER PRIMARY KEY, Nume VARCHAR(5) NOT NULL, "
            "Cantitate NUMERIC(18,3) DEFAULT 7, Data DATE, Nota VARCHAR(20) DEFAULT 'implicit');"));
    }
    QString rowText(const QString& sql, const QVariantList& params = {}) {
        auto rs = conn.query(sql, params);
        // Any count but one is returned as text instead of failing here, so the caller's
        // comparison shows how many rows were found.
        if (rs->recordCount() != 1)
            return QStringLiteral("rows: %1").arg(rs->recordCount());
        rs->moveFirst();
        QStringList parts;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            // The exact type is checked as well, because other values can also convert to Decimal.
            // Normalizing drops the trailing zeros of the column's three decimals, so 2.500 reads
            // "2.5".
            parts.append(v.isNull() ? QStringLiteral("Null")
                         : v.canConvert<qo::Decimal>() && v.userType() == qMetaTypeId<qo::Decimal>()
                             ? v.value<qo::Decimal>().normalized().toString()
                             : v.toString());
        }
        return parts.join(QLatin1Char('|'));
    }
    db::Connection conn;
};

TEST_F(AppenderTest, UnsetColumnsKeepTheirDefaultsAndEachRowStartsEmpty) {
    // Table and column names are given in another case than in the CREATE statement ("randuri",
    // "ID") and must still be found.
    db::Appender rows(conn, QStringLiteral("randuri"));
    rows.setValue(QStringLiteral("ID"), 1);
    rows.setValue(QStringLiteral("Nume"), QStringLiteral("unu"));
    rows.setValue(QStringLiteral("Cantitate"), 2.5);
    rows.append();
    // Cantitate is left unset on this row. It must get the default 7, not the 2.5 of the row
    // before.
    rows.setValue(QStringLiteral("Id"), 2);
    rows.setValue(QStringLiteral("Nume"), QStringLiteral("doi"));
    rows.setValue(QStringLiteral("Nota"), QStringLiteral("scris"));
    rows.append();
    EXPECT_EQ(rowText(QStringLiteral("SELECT Nume, Cantitate, Data, Nota FROM Randuri WHERE Id = 1")),
              QStringLiteral("unu|2.5|Null|implicit"));
    EXPECT_EQ(rowText(QStringLiteral("SELECT Nume, Cantitate, Nota FROM Randuri WHERE Id = 2")),
              QStringLiteral("doi|7|scris"));
}

TEST_F(AppenderTest, RefusedValuesRaiseAsTheRecordsetDoesAndLeaveTheFieldAsItWas) {
    db::Appender rows(conn, QStringLiteral("Randuri"));
    rows.setValue(QStringLiteral("Id"), 1);
    rows.setValue(QStringLiteral("Nume"), QStringLiteral("unu"));
    EXPECT_EQ(errorOf([&] { rows.setValue(QStringLiteral("Lipsa"), 1); }), qo::err::UnknownField);
    EXPECT_EQ(errorOf([&] { rows.setValue(QStringLiteral("Cantitate"), QStringLiteral("12,5x")); }),
              qo::err::FieldValue);
    // Six characters for a column of five. The refusal comes from setValue, before any append, and
    // "unu" must remain in the field.
    EXPECT_EQ(errorOf([&] { rows.setValue(QStringLiteral("Nume"), QStringLiteral("sase66")); }),
              qo::err::FieldValue);
    EXPECT_EQ(rows.value(QStringLiteral("Nume")).toString(), QStringLiteral("unu"));
    rows.append();
    EXPECT_EQ(rowText(QStringLiteral("SELECT Nume, Cantitate FROM Randuri WHERE Id = 1")),
              QStringLiteral("unu|7"));
}

TEST_F(AppenderTest, EngineRefusalRaisesAndASavepointKeepsTheOtherRows) {
    db::Appender rows(conn, QStringLiteral("Randuri"));
    db::Transaction all(conn);
    // The second 1 breaks the primary key. Of three attempts two rows remain, which is the count
    // expected at the end.
    for (int id : {1, 1, 2}) {
        // Nested in the outer transaction, it acts as a savepoint. When append() throws, commit()
        // is skipped and leaving the loop body undoes this row alone.
        db::Transaction one(conn);
        // Starts the row empty whatever became of the append before it, since a refused one may
        // leave its values behind.
        rows.clear();
        rows.setValue(QStringLiteral("Id"), id);
        rows.setValue(QStringLiteral("Nume"), QStringLiteral("x"));
        try {
            rows.append();
            one.commit();
        } catch (const qo::Error& e) {
            EXPECT_EQ(e.number(), qo::err::ConstraintRefused);
        }
    }
    all.commit();
    EXPECT_EQ(rowText(QStringLiteral("SELECT COUNT(*) FROM Randuri")), QStringLiteral("2"));
}

TEST_F(AppenderTest, RowsAddedThroughTheArticleViewGoToItsTable) {
    db::Appender articles(conn, QStringLiteral("MA_PF"));
    // The appender is opened on the view but writes to the table under it, so the row is read back
    // from MA.
    EXPECT_EQ(articles.targetTable().toUpper(), QStringLiteral("MA"));
    articles.setValue(QStringLiteral("Cod_MA_PF"), QStringLiteral("A1"));
    articles.setValue(QStringLiteral("Denumire_EN"), QStringLiteral("XXXXX"));
    articles.append();
    EXPECT_EQ(rowText(QStringLiteral("SELECT Denumire_EN, Greutate_Neta FROM MA WHERE Cod_MA_PF = 'A1'")),
              QStringLiteral("XXXXX|0"));
    // An unknown name is refused by the constructor, before any value can be set.
    EXPECT_EQ(errorOf([&] { db::Appender(conn, QStringLiteral("Nicaieri")); }), qo::err::SourceTableMissing);
}

} // namespace
