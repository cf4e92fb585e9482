// The Excel sources (.xlsx through QuaZip, .xls through libfreexl) and the mapped readers over them.
#include "readers_support.h"

#include "platform/db/recordset.h"
#include "platform/readers/mapped_rows.h"
#include "platform/readers/source_error.h"
#include "platform/readers/source_readers.h"
#include "platform/readers/xls_reader.h"
#include "platform/xlsx/xlsx_writer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform;
using namespace qo::platform::readers;
using qo::test::failureOf;

namespace {

db::FieldInfo field(const QString& name, int type) {
    db::FieldInfo f;
    f.name = name;
    f.adoType = type;
    f.definedSize = type == db::ado::VarWChar ? 50 : 8;
    return f;
}

// A sheet of two invoices in five lines, written by the program's own .xlsx writer ("Sheet1").
QString invoicesWorkbook(const QTemporaryDir& dir) {
    // Values are appended by position, so the loop below must keep this column order. The mapping
    // test relies on it too: its source numbers start at 1, so 1 is Factura, 2 Data, 3 Articol and
    // 4 Cant.
    db::RecordsetBuilder b({field(QStringLiteral("Factura"), db::ado::VarWChar),
                            field(QStringLiteral("Data"), db::ado::Date),
                            field(QStringLiteral("Articol"), db::ado::VarWChar),
                            field(QStringLiteral("Cant"), db::ado::Double)});
    // F2 comes first and alternates with F1, although F1 sorts first and has the earlier date, so
    // order of appearance can be told from sorted order. The quantities all differ and the
    // largest, 5.5, is on the last line, so a descending sort brings "e" to the top.
    const struct {
        const char* invoice;
        QDate date;
        const char* item;
        double quantity;
    } lines[] = {{"F2", {2024, 3, 2}, "a", 1},
                 {"F1", {2024, 3, 1}, "b", 2},
                 {"F2", {2024, 3, 2}, "c", 3},
                 {"F1", {2024, 3, 1}, "d", 4},
                 {"F2", {2024, 3, 2}, "e", 5.5}};
    for (const auto& l : lines) {
        b.appendText(QString::fromLatin1(l.invoice));
        b.appendDate(l.date);
        b.appendText(QString::fromLatin1(l.item));
        b.appendDouble(l.quantity);
        b.endRow();
    }
    const auto rows = b.finish();
    const QString path = dir.filePath(QStringLiteral("facturi.xlsx"));
    // EXPECT rather than ASSERT: gtest's fatal assertions return without a value, so they can't be
    // used in a function that returns a QString. After a failed write the caller still gets the
    // path.
    EXPECT_FALSE(xlsx::writeXlsx(*rows, path).has_value());
    return path;
}

TEST(ExcelSource, XlsxGivesTheFirstRowAsNamesAndEachCellsType) {
    QTemporaryDir dir;
    const QString path = invoicesWorkbook(dir);
    // The writer names the sheet "Sheet1"; the lower-case name must find it, so sheet names match
    // regardless of case.
    const auto rows = openExcelSource(path, QStringLiteral("sheet1"), {});
    ASSERT_EQ(rows->fieldCount(), 4);
    EXPECT_EQ(rows->field(0).name, QStringLiteral("Factura"));
    EXPECT_EQ(rows->field(3).name, QStringLiteral("Cant"));
    ASSERT_EQ(rows->recordCount(), 5);
    EXPECT_EQ(rows->value(0).toString(), QStringLiteral("F2"));
    EXPECT_EQ(rows->value(1).toDate(), QDate(2024, 3, 2));
    EXPECT_EQ(rows->value(3).metaType().id(), QMetaType::Double);

    const auto sorted = openExcelSource(path, QStringLiteral("Sheet1"), QStringLiteral("ORDER BY Cant DESC"));
    EXPECT_EQ(sorted->value(QStringLiteral("Articol")).toString(), QStringLiteral("e"));
    EXPECT_EQ(sorted->value(QStringLiteral("Data")).toDate(), QDate(2024, 3, 2));

    const ErrorInfo missing = failureOf([&] { openExcelSource(path, QStringLiteral("Foaie"), {}); });
    EXPECT_EQ(missing.number, err::SourceTableMissing);
    EXPECT_EQ(missing.source, ErrorSource);
}

// A workbook written by hand (tests/import/data/formats.xlsx): a shared string in two runs, an inline
// string, a custom and a built-in date format, a time of day, a flag, a formula's text, a row without
// references.
TEST(ExcelSource, XlsxCellKinds) {
    const auto rows =
        openExcelSource(QStringLiteral(QO_IMPORT_DATA "/formats.xlsx"), QStringLiteral("SHEET1"), {});
    ASSERT_EQ(rows->fieldCount(), 4);
    EXPECT_EQ(rows->field(1).name, QStringLiteral("Data"));
    EXPECT_EQ(rows->field(2).name, QStringLiteral("Suma"));
    EXPECT_EQ(rows->field(3).name, QStringLiteral("F4"));
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->value(0).toString(), QStringLiteral("F1"));
    EXPECT_EQ(rows->value(1).toDate(), QDate(2024, 3, 5));
    EXPECT_DOUBLE_EQ(rows->value(2).toDouble(), 1234.5);
    // Checked by type, since a flag read as the number 1 would pass a toBool() check.
    EXPECT_EQ(rows->value(3).metaType().id(), QMetaType::Bool);
    rows->moveNext();
    EXPECT_EQ(rows->value(0).toString(), QStringLiteral("x"));
    // Compared as a QDateTime, since toDate() would give 5 March even if the time of day had been
    // lost.
    EXPECT_EQ(rows->value(1).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
}

TEST(ExcelSource, XlsKeepsEachCellsType) {
    const QString path = QStringLiteral(QO_IMPORT_DATA "/facturi.xls");
    const auto rows = openExcelSource(path, QStringLiteral("Facturi"), {});
    ASSERT_EQ(rows->fieldCount(), 4);
    EXPECT_EQ(rows->field(2).name, QStringLiteral("Data"));
    ASSERT_EQ(rows->recordCount(), 3);
    // The first row has a number in this column and the third row the text "X9", so a value's type
    // belongs to its cell and can't be inferred from the rows above.
    EXPECT_EQ(rows->value(0).toDouble(), 12);
    EXPECT_EQ(rows->value(1).toString(), QStringLiteral("Alfa SRL"));
    EXPECT_EQ(rows->value(2).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(rows->value(3).toDouble(), 1234.5);
    rows->moveNext();
    EXPECT_TRUE(rows->isNull(3));
    rows->moveNext();
    // Not the majority type with the rest Null: text stays text in a column of numbers or dates.
    EXPECT_EQ(rows->value(0).toString(), QStringLiteral("X9"));
    EXPECT_EQ(rows->value(2).toString(), QStringLiteral("fara data"));

    EXPECT_EQ(failureOf([&] { openExcelSource(path, QStringLiteral("Lipsa"), {}); }).number,
              err::SourceTableMissing);
    // A sheet that exists but has no data rows opens normally with zero records; the missing name
    // above is an error.
    EXPECT_EQ(openExcelSource(path, QStringLiteral("Gol"), {})->recordCount(), 0);
}

TEST(ExcelSource, AFileThatIsNoWorkbookFailsCleanly) {
    QTemporaryDir dir;
    // Taken before the first open and compared at the end, so a file handle left open on one of
    // the failure paths shows as a higher count.
    const int files = qo::test::openFileCount();
    // The first content starts with the ZIP signature, as an .xlsx does, but under an .xls name;
    // the others are plain text and an empty file.
    for (const QByteArray& bytes :
         {QByteArray("PK\x03\x04 not really"), QByteArray("plain text"), QByteArray()}) {
        const QString path = dir.filePath(QStringLiteral("x.xls"));
        qo::test::writeBytes(path, bytes);
        const ErrorInfo e = failureOf([&] { openExcelSource(path, QStringLiteral("Sheet1"), {}); });
        // The number need only be non-zero here, but the source must be ErrorSource for each
        // content.
        EXPECT_NE(e.number, 0);
        EXPECT_EQ(e.source, ErrorSource);
    }
    // Fuzzer finds: a sheet that claims a billion rows is damaged, not read row by row; libfreexl refuses
    // the other (and loses a little memory doing so).
    const ErrorInfo huge = failureOf([&] {
        openExcelSource(QStringLiteral(QO_IMPORT_DATA "/huge_dimensions.xls"), QStringLiteral("Facturi"), {});
    });
    EXPECT_EQ(huge.number, err::Unreachable);
    EXPECT_EQ(huge.source, ErrorSource);
    EXPECT_EQ(failureOf([&] {
                  openExcelSource(QStringLiteral(QO_IMPORT_DATA "/damaged_open.xls"),
                                  QStringLiteral("Sheet1"), {});
              }).source,
              ErrorSource);
    EXPECT_EQ(failureOf([&] {
                  openExcelSource(dir.filePath(QStringLiteral("lipsa.xlsx")), QStringLiteral("S"), {});
              }).number,
              err::FileNotFound);
    EXPECT_EQ(qo::test::openFileCount(), files);
}

// Header rows: one per distinct document in order of first appearance, under the destination names
// (a column mapped twice comes twice); detail rows: every line. The source's names reach no SQL.
TEST(MappedRows, HeaderAndDetailRows) {
    QTemporaryDir dir;
    const auto sheet = openExcelSource(invoicesWorkbook(dir), QStringLiteral("Sheet1"), {});
    const auto header = mappedHeaderRows(*sheet,
                                         {{1, QStringLiteral("Document_Numar")},
                                          {2, QStringLiteral("Document_Data")},
                                          {1, QStringLiteral("Numar_Intern")}},
                                         QStringLiteral("facturi.xlsx"));
    ASSERT_EQ(header->recordCount(), 2);
    ASSERT_EQ(header->fieldCount(), 3);
    EXPECT_EQ(header->field(2).name, QStringLiteral("Numar_Intern"));
    EXPECT_EQ(header->value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("F2"));
    EXPECT_EQ(header->value(QStringLiteral("Numar_Intern")).toString(), QStringLiteral("F2"));
    EXPECT_EQ(header->value(QStringLiteral("Document_Data")).toDate(), QDate(2024, 3, 2));
    header->moveNext();
    EXPECT_EQ(header->value(0).toString(), QStringLiteral("F1"));

    // The same sheet object is read again after the header pass, so all five lines must come back
    // wherever that pass left its current row.
    const auto detail =
        mappedDetailRows(*sheet, {{3, QStringLiteral("Cod_Articol")}, {4, QStringLiteral("Cantitate")}},
                         QStringLiteral("facturi.xlsx"));
    ASSERT_EQ(detail->recordCount(), 5);
    EXPECT_EQ(detail->field(1).name, QStringLiteral("Cantitate"));
    detail->moveLast();
    EXPECT_DOUBLE_EQ(detail->value(1).toDouble(), 5.5);

    EXPECT_EQ(failureOf([&] { mappedDetailRows(*sheet, {}, QStringLiteral("f")); }).number, err::EngineError);
    EXPECT_EQ(failureOf([&] {
                  mappedHeaderRows(*sheet, {{5, QStringLiteral("X")}}, QStringLiteral("f"));
              }).number,
              err::SourceTableMissing);
    // Column 0 is refused like column 5 of a four-column sheet. A zero-based index passed by
    // mistake is caught this way for the first column only; a later one would quietly pick its
    // left neighbour.
    EXPECT_EQ(failureOf([&] {
                  mappedHeaderRows(*sheet, {{0, QStringLiteral("X")}}, QStringLiteral("f"));
              }).number,
              err::SourceTableMissing);
}

} // namespace
