#include "platform/db/connection.h"
#include "platform/db/criteria.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace db = qo::platform::db;

namespace {

// The company database with one catalogued table of three rows.
class RecordsetQuery : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        conn = companyWithTables(
            QStringLiteral("CREATE TABLE Linii (Id INTEGER PRIMARY KEY, Nume VARCHAR(30), "
                           "Suma DECIMAL(18,2), Data DATE, Activ FLAG NOT NULL DEFAULT 0);"));
        insert(1, QStringLiteral("Zeta"), 0.035, QDate(2024, 3, 15), 1);
        insert(2, QStringLiteral("alfa"), QVariant(), QDate(), 0);
        insert(3, QStringLiteral("Beta"), 1000.0, QDate(2024, 1, 2), 1);
    }

    void insert(int id, const QString& name, const QVariant& amount, QDate day, int active) {
        conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume, Suma, Data, Activ) VALUES (?, ?, ?, ?, ?)"),
                     {id, name, amount.isValid() ? amount : QVariant(QMetaType::fromType<double>()),
                      day.isValid() ? QVariant(day) : QVariant(QMetaType::fromType<QDate>()), active});
    }

    db::Connection conn;
};

QString decimalText(const QVariant& v) {
    return v.value<qo::Decimal>().toString();
}

} // namespace

TEST_F(RecordsetQuery, ValuesComeBackTypedByTheCatalogue) {
    auto rs = conn.query(QStringLiteral("SELECT Id, Nume, Suma, Data, Activ FROM Linii ORDER BY Id"));
    ASSERT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->field(2).adoType, db::ado::Numeric);
    EXPECT_EQ(rs->field(1).name, QStringLiteral("Nume"));
    EXPECT_EQ(decimalText(rs->value(QStringLiteral("suma"))), QStringLiteral("0.04"));
    EXPECT_EQ(rs->value(3), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(rs->value(4), QVariant(true));
    rs->moveNext();
    EXPECT_TRUE(rs->isNull(2));
    EXPECT_EQ(rs->value(2).metaType(), QMetaType::fromType<qo::Decimal>());
    EXPECT_EQ(rs->value(3).metaType().id(), QMetaType::QDate);
    EXPECT_EQ(rs->value(4), QVariant(false));
    rs->moveNext();
    EXPECT_EQ(decimalText(rs->value(2)), QStringLiteral("1000.00"));
}

TEST_F(RecordsetQuery, RequeryRunsAgainUnderTheSameSortAndFilter) {
    auto rs = conn.query(QStringLiteral("SELECT * FROM Linii WHERE Id > ?"), {0});
    rs->sort({QStringLiteral("NUME")});
    const auto active = db::Criterion::fromTyped(rs->field(QStringLiteral("Activ")), QStringLiteral("1"),
                                                 db::TextMatch::Contains, QLocale(QStringLiteral("ro_RO")));
    ASSERT_TRUE(active);
    rs->filter(*active);
    EXPECT_EQ(rs->recordCount(), 2);

    // The snapshot holds no lock: another connection writes while it is open.
    db::Connection other = open(QString::fromLatin1(Company));
    other.execute(QStringLiteral("INSERT INTO Linii (Id, Nume, Activ) VALUES (?, ?, ?)"),
                  {4, QStringLiteral("ALFA"), 1});
    EXPECT_EQ(rs->recordCount(), 2);

    rs->requery();
    EXPECT_EQ(rs->recordCount(), 3);
    QStringList names;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        names << rs->value(QStringLiteral("Nume")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("ALFA"), QStringLiteral("Beta"), QStringLiteral("Zeta")}));

    auto copy = rs->clone();
    EXPECT_EQ(copy->recordCount(), 4);
    EXPECT_EQ(copy->value(QStringLiteral("Nume")).toString(), QStringLiteral("Zeta"));
}

// A query text is prepared once and its result columns described once per connection; running it again
// must still follow a changed table and type columns without a declared type by this run's values.
TEST_F(RecordsetQuery, AQueryRunAgainFollowsTheTableAndThisRunsValues) {
    const QString all = QStringLiteral("SELECT * FROM Linii WHERE Id = ?");
    EXPECT_EQ(conn.query(all, {1})->fields().size(), 5);
    conn.execute(QStringLiteral("ALTER TABLE Linii ADD COLUMN Nota VARCHAR(10)"));
    conn.execute(QStringLiteral("UPDATE Linii SET Nota = 'n' WHERE Id = 1"));
    auto rs = conn.query(all, {1});
    ASSERT_EQ(rs->fields().size(), 6);
    EXPECT_EQ(rs->field(5).name.compare(QStringLiteral("Nota"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(rs->value(5).toString(), QStringLiteral("n"));

    const QString picked =
        QStringLiteral("SELECT CASE WHEN Id = 1 THEN Nume END AS Ales FROM Linii WHERE Id = ?");
    for (int round = 0; round < 2; ++round) {
        rs = conn.query(picked, {1});
        EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Zeta")) << round;
        rs = conn.query(picked, {2});
        EXPECT_TRUE(rs->isNull(0)) << round;
    }
    if (!onPostgres()) {
        // SQLite types an expression by its first value: a whole number here, a text there.
        const QString either =
            QStringLiteral("SELECT CASE WHEN Id = 1 THEN 7 ELSE 'x' END AS V FROM Linii WHERE Id = ?");
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(conn.query(either, {1})->value(0), QVariant(qint64(7))) << round;
            EXPECT_EQ(conn.query(either, {2})->value(0), QVariant(QStringLiteral("x"))) << round;
        }
    }
    // Closing the connection with its kept statements leaves it free to open again.
    conn.close();
    conn = open(QLatin1String(Company));
    EXPECT_EQ(conn.query(all, {1})->fields().size(), 6);
}

// A sum has no declared scale: it must keep its decimals on both engines, not come back rounded whole.
TEST_F(RecordsetQuery, ASumKeepsItsDecimals) {
    const QVariant total = conn.query(QStringLiteral("SELECT SUM(Suma) AS Total FROM Linii"))->value(0);
    EXPECT_NEAR(total.toDouble(), 1000.04, 0.006); // 0.035 is stored as 0.04 where the column keeps 2 places
}
