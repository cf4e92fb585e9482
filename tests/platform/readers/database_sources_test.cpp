// The file databases: dBase files through shapelib, Access databases through libmdb.
#include "readers_support.h"

#include "platform/db/recordset.h"
#include "platform/readers/source_error.h"
#include "platform/readers/source_readers.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <shapefil.h>

using namespace qo;
using namespace qo::platform;
using namespace qo::platform::readers;
using qo::test::failureOf;

namespace {

// FACT.DBF: Numar (N 6), Client (C 20, Windows-1250), Data (D), Suma (N 10.2), Platit (L).
QString factDbf(const QTemporaryDir& dir) {
    // The name has no extension because shapelib adds .dbf itself. The code page mark goes into
    // the file header, and the reader needs it to turn the byte \x8a into S with caron.
    const QByteArray base = QFile::encodeName(dir.filePath(QStringLiteral("fact")));
    DBFHandle h = DBFCreateEx(base.constData(), "LDID/200");
    DBFAddField(h, "Numar", FTInteger, 6, 0);
    DBFAddField(h, "Client", FTString, 20, 0);
    // The native call stores the type letter as given, here D for a date and below L for a logical
    // value.
    DBFAddNativeFieldType(h, "Data", 'D', 8, 0);
    DBFAddField(h, "Suma", FTDouble, 10, 2);
    DBFAddNativeFieldType(h, "Platit", 'L', 1, 0);
    // The numbers 3, 11, 5 are out of order on purpose of the sort checks: file order starts with
    // 3 and descending order with 11. The last row has an empty date and an undecided logical
    // value.
    const struct {
        int number;
        const char* client;
        const char* date;
        double sum;
        const char* paid;
    } rows[] = {{3,
                 "\x8a"
                 "tef",
                 "20240305", 12.5, "T"},
                {11, "Beta", "20240101", 7, "F"},
                {5, "Gama", "", 0, "?"}};
    for (int r = 0; r < 3; ++r) {
        DBFWriteIntegerAttribute(h, r, 0, rows[r].number);
        DBFWriteStringAttribute(h, r, 1, rows[r].client);
        if (*rows[r].date)
            DBFWriteAttributeDirectly(
                h, r, 2, const_cast<char*>(rows[r].date)); // shapelib writes a date field as a number
        else
            DBFWriteNULLAttribute(h, r, 2);
        DBFWriteDoubleAttribute(h, r, 3, rows[r].sum);
        DBFWriteStringAttribute(h, r, 4, rows[r].paid);
    }
    // Closing writes out the pending record and the header, so it has to come before the rename
    // and before a reader opens the file.
    DBFClose(h);
    // The capitals matter to the callers: the sort text names the table [FACT], after the file.
    const QString upper = dir.filePath(QStringLiteral("FACT.DBF"));
    QFile::rename(dir.filePath(QStringLiteral("fact.dbf")), upper);
    return upper;
}

TEST(IsamSource, DbaseReadsTheTableNamedAfterTheFile) {
    QTemporaryDir dir;
    const QString path = factDbf(dir);
    // Counted once the fixture is closed. At the end of the test both recordsets are still alive,
    // so an equal count shows that they hold their rows in memory and keep no file open.
    const int files = qo::test::openFileCount();
    const auto rows = openIsamSource(path, QStringLiteral("dBASE IV"), {});
    ASSERT_EQ(rows->fieldCount(), 5);
    EXPECT_EQ(rows->field(1).name, QStringLiteral("Client"));
    ASSERT_EQ(rows->recordCount(), 3);
    EXPECT_EQ(rows->value(0).toInt(), 3);
    EXPECT_EQ(rows->value(1).toString(), QStringLiteral("\u0160tef"));
    EXPECT_EQ(rows->value(2).toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(rows->value(3).toDouble(), 12.5);
    EXPECT_TRUE(rows->value(4).toBool());
    // The last row was written without a date, which must read as null and not as some default
    // day.
    rows->moveLast();
    EXPECT_TRUE(rows->isNull(2));

    // The sort text reads the table [FACT], whatever the structure's table name was.
    const auto sorted =
        openIsamSource(path, QStringLiteral("dbase iii"), QStringLiteral("ORDER BY [FACT].Numar DESC"));
    // Unsorted, the first row would be 3. The format name in small letters is accepted on the way.
    EXPECT_EQ(sorted->value(0).toInt(), 11);
    EXPECT_EQ(qo::test::openFileCount(), files);
}

TEST(IsamSource, OnlyDbaseFormatsAreRead) {
    QTemporaryDir dir;
    const QString path = factDbf(dir);
    // The same file opens under a dBASE name with a version, so the refusals below come from the
    // format text alone.
    EXPECT_NO_THROW(openIsamSource(path, QStringLiteral("dBASE 5.0"), {}));
    // The bare word "dBASE" without a version is refused like a foreign format or an empty one.
    for (const QString& format : {QStringLiteral("Paradox 5.x"), QString(), QStringLiteral("dBASE")}) {
        // failureOf catches qo::Error alone, so an exception of another type would escape and fail
        // the test.
        const ErrorInfo e = failureOf([&] { openIsamSource(path, format, {}); });
        EXPECT_EQ(e.number, err::Unreachable) << format.toStdString();
        EXPECT_TRUE(e.description.contains(QStringLiteral("dBASE IV"))) << e.description.toStdString();
        EXPECT_EQ(e.source, ErrorSource);
    }
    // Here the format is accepted and the content is bad. Any error number will do, since
    // failureOf returns 0 when nothing was thrown.
    qo::test::writeBytes(dir.filePath(QStringLiteral("bad.dbf")), "not a dbase file at all");
    EXPECT_NE(failureOf([&] {
                  openIsamSource(dir.filePath(QStringLiteral("bad.dbf")), QStringLiteral("dBASE IV"), {});
              }).number,
              0);
}

// Fuzzer finds: a header that claims two billion records over a few bytes reads the records that are
// there, at once; a damaged file fails cleanly or reads what it holds.
TEST(IsamSource, DamagedFilesReadWhatTheyHold) {
    // The time limit catches a loop driven by the record count in the header instead of by the
    // bytes present.
    QElapsedTimer clock;
    clock.start();
    const auto rows =
        openIsamSource(QStringLiteral(QO_IMPORT_DATA "/huge_count.dbf"), QStringLiteral("dBASE IV"), {});
    EXPECT_LE(rows->recordCount(), 2);
    EXPECT_LT(clock.elapsed(), 5000);
}

// The Access rule over the tables read: "SELECT" in capitals runs the text as a query, small letters
// name a table; the sort text follows either after a blank.
TEST(AccessSource, ATextWithSelectIsAQueryElseATableName) {
    db::FieldInfo number;
    number.name = QStringLiteral("Numar");
    number.adoType = db::ado::Integer;
    db::RecordsetBuilder b({number});
    // The values are unsorted, and 10 sits exactly on the bound of the query below, which must
    // leave it out.
    for (const int n : {12, 3, 40, 10}) {
        b.appendInt(n);
        b.endRow();
    }
    const QList<QPair<QString, std::shared_ptr<db::Recordset>>> tables = {
        {QStringLiteral("Facturi"), b.finish()}};
    // The filter keeps 12 and 40, and the ordering clause is added behind the WHERE clause.
    const auto query = queryTablesOrTable(tables, QStringLiteral("SELECT * FROM Facturi WHERE Numar > 10"),
                                          QStringLiteral("ORDER BY Numar"));
    ASSERT_EQ(query->recordCount(), 2);
    EXPECT_EQ(query->value(0).toInt(), 12);
    // The table name matches whatever its case. Descending order brings 40 to the front, where the
    // unsorted table has 12.
    const auto table =
        queryTablesOrTable(tables, QStringLiteral("facturi"), QStringLiteral("ORDER BY Numar DESC"));
    ASSERT_EQ(table->recordCount(), 4);
    EXPECT_EQ(table->value(0).toInt(), 40);
    EXPECT_EQ(queryTablesOrTable(tables, QStringLiteral("Facturi"), {})->value(0).toInt(), 12);
    // The whole text is taken as a table name, so the error is a missing table and not a failed
    // query.
    EXPECT_EQ(
        failureOf([&] { queryTablesOrTable(tables, QStringLiteral("select * from Facturi"), {}); }).number,
        err::SourceTableMissing);
    for (const QString& text :
         {QStringLiteral("SELECT * FROM Facturi; DELETE FROM Facturi"),
          QStringLiteral("SELECT * FROM Facturi UNION SELECT 1 FROM pragma_table_info('x')")}) {
        const ErrorInfo e = failureOf([&] { queryTablesOrTable(tables, text, {}); });
        EXPECT_NE(e.number, 0) << text.toStdString();
        EXPECT_EQ(e.source, ErrorSource);
    }
}

// No Access database can be made on this system without another program's sample: the adapter runs
// over tests/import/data/facturi.mdb when one is there (table Facturi with a column Numar).
TEST(AccessSource, TableOrQueryAndSortText) {
    // The sample's rows are not fixed here, so the checks hold for any content: a filtered query
    // cannot return more rows than its table.
    const QString path = QStringLiteral(QO_IMPORT_DATA "/facturi.mdb");
    if (!QFile::exists(path))
        GTEST_SKIP() << "no Access fixture (mdbtools cannot write one)";
    const auto table = openAccessSource(path, QStringLiteral("Facturi"), QStringLiteral("ORDER BY Numar"));
    const auto query = openAccessSource(path, QStringLiteral("SELECT * FROM Facturi WHERE Numar > 10"),
                                        QStringLiteral("ORDER BY Numar"));
    EXPECT_LE(query->recordCount(), table->recordCount());
    EXPECT_EQ(failureOf([&] { openAccessSource(path, QStringLiteral("select * from Facturi"), {}); }).number,
              err::SourceTableMissing);
}

TEST(AccessSource, AFileThatIsNoDatabaseFailsCleanly) {
    QTemporaryDir dir;
    // Counted before either failure, so a handle left open on an error path shows at the end.
    const int files = qo::test::openFileCount();
    const QString path = dir.filePath(QStringLiteral("x.mdb"));
    // The file exists but its content is no database, which gives Unreachable; a path with no file
    // gives FileNotFound. Callers can tell the two apart by number.
    qo::test::writeBytes(path, QByteArray(4096, 'x'));
    const ErrorInfo e = failureOf([&] { openAccessSource(path, QStringLiteral("Facturi"), {}); });
    EXPECT_EQ(e.number, err::Unreachable);
    EXPECT_EQ(e.source, ErrorSource);
    EXPECT_EQ(failureOf([&] {
                  openAccessSource(dir.filePath(QStringLiteral("lipsa.mdb")), QStringLiteral("T"), {});
              }).number,
              err::FileNotFound);
    EXPECT_EQ(qo::test::openFileCount(), files);
}

} // namespace
