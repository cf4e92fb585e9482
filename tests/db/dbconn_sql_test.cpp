// Statements on both engines: the column catalogue, refusals, transactions, the portable functions,
// connection flags, time-outs and LIKE.
#include "support/db_fixture.h"

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/decimal.h"
#include "server/schema_runner.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

using qo::test::errorOf;

namespace {

// A portable script as later subsystems write them: a table with every portable type and a view
// declaring its columns, one of them an expression.
const char* const ProbeScript = R"(
CREATE TABLE Proba_Serii (
    Seria CODE(10) NOT NULL,
    Numar_Inceput INTEGER NOT NULL,
    Valoare NUMERIC(18,2),
    Data_Emiterii DATE,
    SerieValida FLAG DEFAULT 0,
    Mic SMALLINT,
    Nota TEXT,
    Imagine BLOB,
    PRIMARY KEY (Seria, Numar_Inceput)
);

CREATE VIEW Proba_Vedere AS
    SELECT Seria, Numar_Inceput, Valoare, SerieValida,
           Seria || '-' || CAST(Numar_Inceput AS VARCHAR(10)) AS SERIE
    FROM Proba_Serii;
/*@view Proba_Vedere
Seria = Proba_Serii.Seria KEY
Numar_Inceput = Proba_Serii.Numar_Inceput KEY
Valoare = Proba_Serii.Valoare
SerieValida = Proba_Serii.SerieValida
SERIE VARCHAR(30)
*/
)";

// Runs SQL through Connection and checks that both engines give the same field descriptions,
// values, error numbers and transaction behaviour. SetUp gives each test its databases and a
// connection to the company one; tests that need typed columns then call addProbe, which applies a
// script and inserts one row. Column descriptions come from the catalogue that applyScript fills,
// so tables made with plain executeScript serve the tests that look only at values and errors.
// Companies are reached as Rizor_Udirorore.Firme over the same connection, and the counts allow
// for the one row, code 0, that the scripts ship.
class DbSqlTest : public qo::test::DbFixture {
protected:
    void SetUp() override {
        // The base class prepares the server first; createDatabases and open both build on it.
        DbFixture::SetUp();
        createDatabases();
        conn = open(QLatin1String(Company));
    }
    // Goes through applyScript, not executeScript, because the portable types and the @view block
    // have to be worked into the catalogue. The row is chosen for its edges: an amount with more
    // decimals than its column, a leap day, and bytes that include 0x00 and 0xff.
    void addProbe() {
        server::applyScript(conn, server::SchemaScript{900, QStringLiteral("0900_proba.sql"),
                                                       QString::fromUtf8(ProbeScript)});
        conn.execute(
            QStringLiteral(
                "INSERT INTO Proba_Serii (Seria, Numar_Inceput, Valoare, Data_Emiterii, SerieValida, "
                "Mic, Nota, Imagine) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{QStringLiteral("AB"), 7, QVariant::fromValue(*Decimal::fromString(u"0.035")),
                         QDate(2024, 2, 29), true, 3, QStringLiteral("text lung"),
                         QByteArray("\x00\x01\xff", 3)});
    }
    // Opened again for each test, and replaced within the last one, which closes it on purpose.
    Connection conn;
};

TEST_F(DbSqlTest, FieldsCarryCatalogueTypesAndSpelling) {
    addProbe();
    struct Case {
        const char* sql;
        const char* field;
        int adoType;
        int size;
        int scale;
        bool key;
    };
    // The sizes follow the type: the declared length for text, one more than the precision for
    // NUMERIC (18 gives 19), and 2147483647 for unbounded text and bytes. Both columns of the
    // composite primary key count as keys. The SERIE row takes its type from the @view block,
    // since an expression has no base column to ask.
    const Case cases[] = {
        {"SELECT * FROM Proba_Serii", "Seria", ado::VarChar, 10, 0, true},
        {"SELECT * FROM Proba_Serii", "Numar_Inceput", ado::Integer, 4, 0, true},
        {"SELECT * FROM Proba_Serii", "Valoare", ado::Numeric, 19, 2, false},
        {"SELECT * FROM Proba_Serii", "Data_Emiterii", ado::Date, 16, 0, false},
        {"SELECT * FROM Proba_Serii", "SerieValida", ado::Boolean, 2, 0, false},
        {"SELECT * FROM Proba_Serii", "Mic", ado::SmallInt, 2, 0, false},
        {"SELECT * FROM Proba_Serii", "Nota", ado::LongVarChar, 2147483647, 0, false},
        {"SELECT * FROM Proba_Serii", "Imagine", ado::LongVarBinary, 2147483647, 0, false},
        {"SELECT * FROM Proba_Vedere", "SERIE", ado::VarChar, 30, 0, false},
        {"SELECT * FROM Proba_Vedere", "SerieValida", ado::Boolean, 2, 0, false},
        {"SELECT seria, valoare FROM proba_vedere", "Valoare", ado::Numeric, 19, 2, false},
        {"SELECT * FROM Rizor_Udirorore.Firme", "DataBaseName", ado::VarChar, 50, 0, false},
        {"SELECT * FROM Rizor_Udirorore.Firme", "ValoareStatistica", ado::Boolean, 2, 0, false},
        {"SELECT * FROM Rizor_Udirorore.Firme", "Antet", ado::LongVarBinary, 2147483647, 0, false},
        {"SELECT Cod_Fiscal AS \"CF\" FROM Rizor_Udirorore.Firme", "CF", ado::VarChar, 30, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.field);
        auto rs = conn.query(QString::fromUtf8(c.sql));
        const int i = rs->fieldIndex(QString::fromUtf8(c.field));
        // Stops the test here, as a negative index must not reach field() below.
        ASSERT_GE(i, 0);
        const FieldInfo& f = rs->field(i);
        // A query written in lower case still yields "Valoare", while an explicit alias such as CF
        // is kept as given and still has the type and key flag of its base column.
        EXPECT_EQ(f.name, QString::fromUtf8(c.field)); // the catalogue's spelling on both engines
        EXPECT_EQ(f.adoType, c.adoType);
        EXPECT_EQ(f.definedSize, c.size);
        EXPECT_EQ(f.scale, c.scale);
        EXPECT_EQ(f.isKey, c.key);
    }
    // A view column maps to its base table for write-back; SELECT * keeps the declared order.
    auto view = conn.query(QStringLiteral("SELECT * FROM Proba_Vedere"));
    EXPECT_EQ(view->field(QStringLiteral("Valoare")).baseTable, QStringLiteral("Proba_Serii"));
    // Positions count from zero, so the expression, fifth in the view, is field 4.
    EXPECT_EQ(view->field(4).name, QStringLiteral("SERIE"));
    // Pins the number of columns in Firme; a script that adds one has to change this number too.
    EXPECT_EQ(conn.query(QStringLiteral("SELECT * FROM Rizor_Udirorore.Firme"))->fieldCount(), 34);
}

// A view of a later script takes the columns of a table an earlier script made, its base named in
// another letter case; a script whose text changed after it was applied runs its new text.
TEST_F(DbSqlTest, LaterViewsFindEarlierTablesAndAChangedScriptRunsItsNewText) {
    addProbe();
    server::SchemaScript script{
        901, QStringLiteral("0901_vedere.sql"),
        QStringLiteral(
            "CREATE VIEW Proba_V2 AS SELECT Valoare, Seria FROM Proba_Serii;\n"
            "/*@view Proba_V2\nValoare = PROBA_SERII.valoare\nSeria = proba_serii.SERIA KEY\n*/\n")};
    server::applyScript(conn, script);
    auto rs = conn.query(QStringLiteral("SELECT * FROM Proba_V2"));
    const FieldInfo& value = rs->field(QStringLiteral("Valoare"));
    EXPECT_EQ(value.adoType, ado::Numeric);
    EXPECT_EQ(value.scale, 2);
    // The base is reported in the spelling of the table's own script, not the capitals used in the
    // view's declaration.
    EXPECT_EQ(value.baseTable, QStringLiteral("Proba_Serii"));
    EXPECT_EQ(value.baseColumn, QStringLiteral("Valoare"));
    EXPECT_EQ(rs->field(QStringLiteral("Seria")).definedSize, 10);
    EXPECT_TRUE(rs->field(QStringLiteral("Seria")).isKey);

    // The same object is altered in place and applied again. Anything kept from its first run
    // would create Proba_V2 a second time, which fails, instead of Proba_Alta.
    script.number = 902;
    script.name = QStringLiteral("0902_alta.sql");
    script.text = QStringLiteral("CREATE TABLE Proba_Alta (Suma NUMERIC(12,3));");
    server::applyScript(conn, script);
    EXPECT_EQ(conn.query(QStringLiteral("SELECT * FROM Proba_Alta"))->field(0).scale, 3);
    EXPECT_EQ(server::schemaVersion(conn), 902);
}

// Scripts applied in a row with the catalogue kept between them: a view finds the columns of a table
// an earlier script made again, and those a script changed in qo_columns itself.
TEST_F(DbSqlTest, ScriptsInARowSeeTheCatalogueAsTheEarlierOnesLeftIt) {
    // One object serves all the calls below, so it has to follow each change a script makes; a
    // stale entry would give a later view wrong columns.
    server::KnownCatalogue known;
    int number = 900;
    auto apply = [&](const char* text) {
        // Raised before use, so the five scripts run as 901 to 905, each above the one before.
        ++number;
        server::applyScript(
            conn,
            server::SchemaScript{number, QStringLiteral("%1_proba.sql").arg(number), QString::fromUtf8(text)},
            &known);
    };
    auto scaleOf = [&](const char* view) {
        return conn.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(view)))
            ->field(QStringLiteral("A"))
            .scale;
    };
    apply("CREATE TABLE Proba_T (A NUMERIC(10,2), B INTEGER);\n"
          "CREATE VIEW Proba_V1 AS SELECT A FROM Proba_T;\n/*@view Proba_V1\nA = Proba_T.A\n*/\n");
    // Proba_T comes back with scale 4 in place of 2 and without column B.
    apply("DROP VIEW Proba_V1;\nDROP TABLE Proba_T;\nCREATE TABLE Proba_T (A NUMERIC(12,4));\n");
    apply("CREATE VIEW Proba_V2 AS SELECT A FROM Proba_T;\n/*@view Proba_V2\nA = Proba_T.A\n*/\n");
    // Changes the catalogue by hand, with no CREATE statement that could announce it to the kept
    // copy.
    apply("UPDATE qo_columns SET scale = 1 WHERE object_name = 'Proba_T';\n");
    apply("CREATE VIEW Proba_V3 AS SELECT A FROM Proba_T;\n/*@view Proba_V3\nA = Proba_T.A\n*/\n");
    // V2 was made while the scale was 4 and keeps it after the later update, so a view's columns
    // are settled when its script runs. V3, made after the update, takes 1. A stale copy would
    // give 2 and 4 instead.
    EXPECT_EQ(scaleOf("Proba_V2"), 4);
    EXPECT_EQ(scaleOf("Proba_V3"), 1);
    // The first Proba_T had rows for A and B. Only A may remain, so dropping or remaking a table
    // must clear its old rows.
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM qo_columns WHERE object_name = 'Proba_T'")).toInt(),
        1);
}

TEST_F(DbSqlTest, ValuesComeBackInTheirStorageTypes) {
    addProbe();
    auto rs =
        conn.query(QStringLiteral("SELECT * FROM Proba_Vedere v JOIN Proba_Serii s ON s.Seria = v.Seria"));
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("SERIE")).toString(), QStringLiteral("AB-7"));
    auto all = conn.query(QStringLiteral("SELECT * FROM Proba_Serii WHERE Seria = ? AND Data_Emiterii = ?"),
                          {QStringLiteral("ab"), QDate(2024, 2, 29)});
    ASSERT_EQ(all->recordCount(), 1); // codes compare ignoring case; a bound date matches its day
    // 0.035 went into a NUMERIC(18,2) column, so it must come back rounded up to 0.04 on both
    // engines.
    EXPECT_EQ(all->value(QStringLiteral("Valoare")).value<Decimal>(), *Decimal::fromString(u"0.04"));
    EXPECT_EQ(all->value(QStringLiteral("Data_Emiterii")).toDate(), QDate(2024, 2, 29));
    // Checks the type itself, since an integer 1 would also pass the toBool() test on the next
    // line.
    EXPECT_EQ(all->value(QStringLiteral("SerieValida")).metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(all->value(QStringLiteral("SerieValida")).toBool());
    EXPECT_EQ(all->value(QStringLiteral("Imagine")).toByteArray(), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(all->value(QStringLiteral("Nota")).toString() == QStringLiteral("text lung"));
    // Columns outside the catalogue get the driver's type and the label as written.
    auto count = conn.query(QStringLiteral("SELECT COUNT(*) AS \"Numar\" FROM Proba_Serii"));
    EXPECT_EQ(count->field(0).name, QStringLiteral("Numar"));
    EXPECT_EQ(count->value(0).toInt(), 1);
}

TEST_F(DbSqlTest, IntegrityRefusalsGiveTheConstraintNumber) {
    // NOT NULL stands beside PRIMARY KEY because SQLite otherwise accepts a null in a text key.
    conn.executeScript(
        QStringLiteral("CREATE TABLE T_Parinte (Cod VARCHAR(10) NOT NULL PRIMARY KEY);"
                       "CREATE TABLE T_Copil (Cod VARCHAR(10) NOT NULL REFERENCES T_Parinte (Cod),"
                       " Cant INTEGER CHECK (Cant > 0));"
                       "INSERT INTO T_Parinte (Cod) VALUES ('A');"));
    struct Case {
        const char* what;
        const char* sql;
        QVariantList params;
    };
    // Each row breaks one rule only. In the check case the parent A exists, so just the amount 0
    // offends against Cant > 0; in the missing parent case the amount 1 is valid and just B is
    // unknown. The last one repeats the shipped code 0 in the common database.
    const Case cases[] = {
        {"duplicate key", "INSERT INTO T_Parinte (Cod) VALUES (?)", {QStringLiteral("A")}},
        {"missing parent", "INSERT INTO T_Copil (Cod, Cant) VALUES (?, ?)", {QStringLiteral("B"), 1}},
        {"null key", "INSERT INTO T_Parinte (Cod) VALUES (?)", {QVariant()}},
        {"check", "INSERT INTO T_Copil (Cod, Cant) VALUES (?, ?)", {QStringLiteral("A"), 0}},
        {"common key", "INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal) VALUES (?)", {QStringLiteral("0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] { conn.execute(QString::fromUtf8(c.sql), c.params); }), err::ConstraintRefused);
    }
    try {
        conn.execute(QStringLiteral("INSERT INTO T_Parinte (Cod) VALUES (?)"), {QStringLiteral("A")});
    } catch (const Error& e) {
        EXPECT_FALSE(e.description().isEmpty()); // the driver's own text
    }
    // A missing table is no integrity refusal, so it must carry the general number instead.
    EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("SELECT * FROM Nu_Exista_Tabela")); }),
              err::EngineError);
}

TEST_F(DbSqlTest, TransactionsCommitRollBackAndNest) {
    // Codes starting with R belong to rows that must be rolled back, those starting with K to rows
    // that must stay.
    const QString insert = QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal) VALUES (?)");
    auto count = [&] {
        return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Rizor_Udirorore.Firme")).toInt();
    };
    {
        Transaction tx(conn);
        conn.execute(insert, {QStringLiteral("R1")});
        conn.execute(insert, {QStringLiteral("R2")});
    } // not committed: rolled back
    // Only the shipped company is left, as the destructor undid R1 and R2.
    EXPECT_EQ(count(), 1);
    {
        Transaction outer(conn);
        conn.execute(insert, {QStringLiteral("K1")});
        {
            Transaction inner(conn);
            // The inner transaction is a savepoint of the outer one, so its rollback takes R3 away
            // and leaves K1 alone.
            EXPECT_TRUE(inner.isSavepoint());
            conn.execute(insert, {QStringLiteral("R3")});
            inner.rollback();
        }
        {
            Transaction inner(conn);
            conn.execute(insert, {QStringLiteral("K2")});
            inner.commit();
        }
        // K2 becomes permanent only here; the inner commit merely releases its savepoint.
        outer.commit();
    }
    EXPECT_EQ(conn.transactionDepth(), 0);
    // The shipped row, K1 and K2 make three.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = 'R3'"))
            .toInt(),
        0);
    // A failed statement inside a transaction leaves it usable after rolling back.
    {
        // PostgreSQL rejects further statements in a transaction after one has failed, until it is
        // rolled back. The end of this block does that, and the insert of K3 below shows the
        // connection works again.
        Transaction tx(conn);
        EXPECT_EQ(errorOf([&] { conn.execute(insert, {QStringLiteral("0")}); }), err::ConstraintRefused);
    }
    conn.execute(insert, {QStringLiteral("K3")});
    EXPECT_EQ(count(), 4);
}

TEST_F(DbSqlTest, PortableFunctionsAgreeOnBothEngines) {
    // qo_mdy reads month, day, year, so 02-29-2024 is the leap day. The month 13 must give null
    // rather than an error.
    auto row = conn.query(
        QStringLiteral("SELECT qo_year(?) AS an, qo_month(?) AS luna, qo_mdy(?) AS d1, qo_mdy(?) AS d2"),
        {QDate(2024, 11, 3), QDate(2024, 11, 3), QStringLiteral("02-29-2024"), QStringLiteral("13-01-2024")});
    EXPECT_EQ(row->value(0).toInt(), 2024);
    EXPECT_EQ(row->value(1).toInt(), 11);
    // Only the first ten characters count, so a time part after the date does not matter.
    EXPECT_EQ(row->value(2).toString().left(10), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(row->isNull(3));
}

TEST_F(DbSqlTest, FlagsBelongToTheirConnection) {
    const QString read = QStringLiteral("SELECT qo_flag('suppress_update_fact_exp')");
    // A second session on the same database, to show that a flag set on one is not seen by the
    // other.
    Connection other = open(QLatin1String(Company));
    EXPECT_EQ(conn.scalar(read).toInt(), 0);
    conn.setFlag(QStringLiteral("suppress_update_fact_exp"), true);
    EXPECT_EQ(conn.scalar(read).toInt(), 1);
    EXPECT_EQ(other.scalar(read).toInt(), 0);
    conn.setFlag(QStringLiteral("suppress_update_fact_exp"), false);
    EXPECT_EQ(conn.scalar(read).toInt(), 0);
    // A name holding a quote and a semicolon must be refused with an error.
    EXPECT_NE(errorOf([&] { conn.setFlag(QStringLiteral("x'); DROP TABLE Firme; --"), true); }), 0);
}

TEST_F(DbSqlTest, LongStatementsTimeOut) {
    conn.setCommandTimeout(1);
    // COUNT(*) has to see all two billion rows before it can return one, so the limit is reached
    // inside the query and not while rows are being fetched.
    const QString endless = QStringLiteral("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r "
                                           "WHERE n < 2000000000) SELECT COUNT(*) FROM r");
    EXPECT_EQ(errorOf([&] { conn.query(endless); }), err::Timeout);
    // Raised again so that the next statement is judged on the session's health, not on the short
    // limit.
    conn.setCommandTimeout(30);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT 1")).toInt(), 1); // the session survives
}

TEST_F(DbSqlTest, LikeTakesUserTextLiterallyAndIgnoresCase) {
    const QString insert =
        QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal, Nume_Firma) VALUES (?, ?)");
    conn.execute(insert, {QStringLiteral("1"), QStringLiteral("Alfa_Beta 100%")});
    conn.execute(insert, {QStringLiteral("2"), QStringLiteral("AlfaXBeta 1000")});
    conn.execute(insert, {QStringLiteral("3"), QStringLiteral("O'Brien SRL")});
    struct Case {
        QString text;
        bool before, after;
        QStringList codes;
    };
    // Each text would find too much or too little if handled wrongly. With "_" as a wildcard,
    // "alfa_" would also find AlfaXBeta; with "%" as one, "100%" would also find the name ending
    // in 1000. The two flags say on which side other text may stand: "beta" with nothing allowed
    // before it finds no company, though two names contain it.
    const Case cases[] = {
        {QStringLiteral("alfa_"), false, true, {QStringLiteral("1")}},
        {QStringLiteral("100%"), true, false, {QStringLiteral("1")}},
        {QStringLiteral("ALFA"), false, true, {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("o'brien"), false, true, {QStringLiteral("3")}},
        {QStringLiteral("beta"), false, true, {}},
    };
    // The clause comes from the dialect because the engines differ over letter case in LIKE. The
    // pattern is bound as a value, so the quote in "o'brien" needs no doubling.
    const QString sql = QStringLiteral("SELECT Cod_Fiscal FROM Rizor_Udirorore.Firme WHERE ") +
                        conn.dialect().likeClause(QStringLiteral("Nume_Firma")) +
                        QStringLiteral(" ORDER BY Cod_Fiscal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto rs = conn.query(sql, {Dialect::likePattern(c.text, c.before, c.after)});
        QStringList codes;
        // Has to cope with an empty result as well: for "beta" the loop body does not run and the
        // list stays empty.
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            codes.append(rs->value(0).toString());
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(DbSqlTest, ASecondStatementInOneTextIsRefused) {
    EXPECT_EQ(errorOf([&] { conn.query(QStringLiteral("SELECT 1; DELETE FROM Versiune_Schema")); }),
              err::EngineError);
    // The rows are still there, so the DELETE behind the semicolon was not run before the refusal.
    EXPECT_GT(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Versiune_Schema")).toInt(), 0);
}

} // namespace

// A write run again with the same text (kept prepared on SQLite) takes only the new values, follows the
// table when it changes under it, and keeps neither the table nor the connection from going.
TEST_F(DbSqlTest, RepeatedWritesFollowTheirTable) {
    conn.executeScript(QStringLiteral("CREATE TABLE Repetat (Id INTEGER, Nume VARCHAR(20));"));
    const QString insert = QStringLiteral("INSERT INTO Repetat (Id, Nume) VALUES (?, ?)");
    conn.execute(insert, {1, QStringLiteral("unu")});
    // The null must replace the value bound by the run before; a leftover "unu" would make the
    // count below 0.
    conn.execute(insert, {2, QVariant()});
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Repetat WHERE Nume IS NULL")).toInt(), 1);
    // A kept statement still holding its earlier second value could accept this silently, so the
    // number of values has to be checked on each run.
    EXPECT_NE(errorOf([&] { conn.execute(insert, {1}); }), 0) << "too few values";

    // The new table has its two columns in the opposite order. The insert names its columns, so a
    // statement prepared against the old table must be prepared again or 3 and "trei" would change
    // places.
    conn.executeScript(
        QStringLiteral("DROP TABLE Repetat; CREATE TABLE Repetat (Nume VARCHAR(20), Id INTEGER);"));
    conn.execute(insert, {3, QStringLiteral("trei")});
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT Nume FROM Repetat WHERE Id = 3")).toString(),
              QStringLiteral("trei"));
    // Dropping must succeed although the insert was just run and may still be held prepared.
    conn.executeScript(QStringLiteral("DROP TABLE Repetat;"));
    // Closing with that statement still held must work too. The new connection then runs the same
    // text from the start, and the single row counted at the end is the one it wrote.
    conn.close();
    conn = open(QLatin1String(Company));
    conn.executeScript(QStringLiteral("CREATE TABLE Repetat (Id INTEGER, Nume VARCHAR(20));"));
    conn.execute(insert, {4, QStringLiteral("patru")});
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Repetat")).toInt(), 1);
}
