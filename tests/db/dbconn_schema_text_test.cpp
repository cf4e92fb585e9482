// Script text handling: statement splitting, the portable DDL words, the declared catalogue.
#include "platform/db/sql_text.h"
#include "server/schema_text.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Checks the text-level handling of SQL scripts, with no database open: cutting a script into
// statements, listing its words, translating portable column types for each engine, and reading
// declared columns out of tables and views. The tests feed literal scripts and compare exact
// results. A common thread is that quoted text and comments must not be mistaken for code.
TEST(ScriptSplitTest, SplitsOnlyAtStatementEnds) {
    struct Case {
        QString script;
        int statements;
    };
    // Empty pieces and pieces holding only a comment are not counted, so "SELECT 1;;  ; --
    // trailing" gives 1. A backslash escapes a quote only in an E string: E'\'' closes at its last
    // quote and leaves COMMIT and DELETE as statements of their own, while plain 'a\' ends right
    // after the backslash.
    const Case cases[] = {
        {QStringLiteral("SELECT 1; SELECT 2;"), 2},
        {QStringLiteral("INSERT INTO t VALUES ('a;b', 'it''s; fine'); -- done; really\nSELECT 1"), 2},
        {QStringLiteral("/* one; two */ SELECT 1;;  ; -- trailing"), 1},
        {QStringLiteral(
             "CREATE FUNCTION f() RETURNS int LANGUAGE plpgsql AS $$ BEGIN RETURN 1; END $$; SELECT f();"),
         2},
        {QStringLiteral("DO $body$ BEGIN PERFORM 1; PERFORM 2; END $body$; SELECT 1"), 2},
        {QStringLiteral(
             "CREATE TRIGGER g AFTER INSERT ON t BEGIN UPDATE t SET a = 1; DELETE FROM u; END; SELECT 1;"),
         2},
        {QStringLiteral("SELECT \"a;b\" FROM t"), 1},
        // PostgreSQL's escape strings end where the server ends them; "$" inside a name opens nothing.
        {QStringLiteral("SELECT E'\\'';COMMIT;DELETE FROM t;--'"), 3},
        {QStringLiteral("SELECT e'it\\'s; fine', E'\\\\'; SELECT 2"), 2},
        {QStringLiteral("SELECT 'a\\'; SELECT 2"), 2},
        {QStringLiteral("SELECT 1 AS a$b$; DELETE FROM t"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        EXPECT_EQ(sqltext::splitStatements(c.script).size(), c.statements);
    }
}

TEST(ScriptWordsTest, QuotedNamesReadAsTheServerReadsThem) {
    struct Case {
        QString text;
        QStringList words;
    };
    // String literals and comments yield no words, but quoted names do, without their quotes and
    // with doubled ones reduced to one. Unicode escapes are decoded, also with a custom escape
    // character: d!0061t!+000061 reads as data, while the U before it stays a word of its own.
    const Case cases[] = {
        {QStringLiteral("SELECT \"set_config\"('x') -- set_config"),
         {QStringLiteral("SELECT"), QStringLiteral("set_config")}},
        {QStringLiteral("SELECT 'set_config', \"a\"\"b\" FROM t$1"),
         {QStringLiteral("SELECT"), QStringLiteral("a\"b"), QStringLiteral("FROM"), QStringLiteral("t$1")}},
        {QStringLiteral("SELECT u&\"set\\005fconfig\", U&\"d!0061t!+000061\" UESCAPE '!'"),
         {QStringLiteral("SELECT"), QStringLiteral("u"), QStringLiteral("set_config"), QStringLiteral("U"),
          QStringLiteral("data"), QStringLiteral("UESCAPE")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(sqltext::words(c.text), c.words);
    }
}

TEST(PortableDdlTest, WordsBecomeTheEnginesTypes) {
    // The quoted default repeats the portable words and must come through unchanged. CODE ignores
    // letter case on both engines; citext takes no length, so PostgreSQL gets a CHECK to hold the
    // limit of 10.
    const QString ddl =
        QStringLiteral("CREATE TABLE t (Cod CODE(10) NOT NULL, Activ FLAG DEFAULT 0, Poza BLOB, "
                       "Nota VARCHAR(20) DEFAULT 'CODE(5) FLAG');");
    EXPECT_EQ(
        server::translateDdl(ddl, Backend::Sqlite),
        QStringLiteral("CREATE TABLE t (Cod VARCHAR(10) COLLATE NOCASE NOT NULL, Activ SMALLINT DEFAULT 0, "
                       "Poza BLOB, Nota VARCHAR(20) DEFAULT 'CODE(5) FLAG');"));
    EXPECT_EQ(
        server::translateDdl(ddl, Backend::Postgres),
        QStringLiteral("CREATE TABLE t (Cod citext CHECK (char_length(Cod) <= 10) NOT NULL, Activ SMALLINT "
                       "DEFAULT 0, Poza BYTEA, Nota VARCHAR(20) DEFAULT 'CODE(5) FLAG');"));
}

TEST(DeclaredCatalogueTest, TablesAndViewsDeclareTheirColumns) {
    const QString script = QStringLiteral(R"(
-- CREATE TABLE Comentat (x INTEGER)
CREATE TABLE Serii (
    Seria CODE(10) NOT NULL,
    Numar INTEGER NOT NULL,
    Suma NUMERIC(18, 2) DEFAULT 0,
    CONSTRAINT ck CHECK (Numar > 0),
    PRIMARY KEY (Seria, Numar)
);
CREATE VIEW V AS SELECT Seria, Suma, Seria || 'x' AS Eticheta FROM Serii;
/*@view V
Seria = Serii.Seria KEY
Suma = Serii.Suma
Eticheta VARCHAR(11)
*/
)");
    // The commented-out table and the CHECK constraint give no entries, while the PRIMARY KEY
    // clause marks both its columns. A view's columns are described by the @view block: "=
    // Serii.Suma" takes type, size and base table from that column, KEY sets the key mark, and a
    // computed column states its own type.
    const QList<server::CatalogueEntry> entries = server::declaredColumns(script);
    // Three table columns and three view columns, in script order. It must stop the test on a
    // mismatch, since the loop indexes the expected rows by entry.
    ASSERT_EQ(entries.size(), 6);
    struct Expect {
        const char* object;
        const char* column;
        int ordinal, ado, size, scale;
        bool key;
        const char* baseTable;
    };
    // Ordinals restart at 1 for each object. NUMERIC(18, 2) is reported with size 19 and scale 2,
    // and Eticheta, being computed, has no base table.
    const Expect expected[] = {
        {"Serii", "Seria", 1, 200, 10, 0, true, "Serii"}, {"Serii", "Numar", 2, 3, 4, 0, true, "Serii"},
        {"Serii", "Suma", 3, 131, 19, 2, false, "Serii"}, {"V", "Seria", 1, 200, 10, 0, true, "Serii"},
        {"V", "Suma", 2, 131, 19, 2, false, "Serii"},     {"V", "Eticheta", 3, 200, 11, 0, false, ""},
    };
    for (int i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        const Expect& x = expected[i];
        SCOPED_TRACE(e.object.toStdString() + "." + e.field.name.toStdString());
        EXPECT_EQ(e.object, QString::fromLatin1(x.object));
        EXPECT_EQ(e.field.name, QString::fromLatin1(x.column));
        EXPECT_EQ(e.ordinal, x.ordinal);
        EXPECT_EQ(e.field.adoType, x.ado);
        EXPECT_EQ(e.field.definedSize, x.size);
        EXPECT_EQ(e.field.scale, x.scale);
        EXPECT_EQ(e.field.isKey, x.key);
        EXPECT_EQ(e.field.baseTable, QString::fromLatin1(x.baseTable));
    }
}

} // namespace
