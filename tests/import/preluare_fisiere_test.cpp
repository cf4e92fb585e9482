// The readers by import structure: the structure read from the company database with its name bound,
// the preparers, the whole-row readers and the mapped readers.
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "core/shared_state.h"
#include "import/preluare_fisiere.h"
#include "platform/db/recordset.h"
#include "platform/readers/copy_path.h"
#include "platform/readers/source_error.h"
#include "platform/xlsx/xlsx_writer.h"

#include <QFile>
#include <QTemporaryDir>

using namespace qo;
using namespace qo::import;

namespace {

// The bytes go to disk unchanged, since no text mode is asked for, so the \r\n written in a test
// is what the readers meet. A failed open records a failure and returns from this helper alone;
// the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that does not open gives an empty array, so the failure shows in the caller's comparison.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class PreluareFisiere : public test::DbFixture {
protected:
    // The order matters: the databases must exist before the company one is opened. The functions
    // under test are called without a connection, so the company connection is also placed in the
    // shared state for them.
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company_ = open(QLatin1String(Company));
        core::shared().Company_Connection = std::make_shared<platform::db::Connection>(company_);
    }
    // Undoes SetUp in reverse: the shared state, with its connection and the decimal-comma flag a
    // test may have set, is reset before the base fixture tears down.
    void TearDown() override {
        core::resetShared();
        DbFixture::TearDown();
    }

    struct Column {
        int number;
        bool header;
        QString destination;
        QString format;
    };
    // Stores one structure: a row in StructuraFisiereAntet and one row per column in
    // StructuraFisiereContinut. All varying values are bound, so a name with a quote is stored as
    // it stands. Tip_Fisier and Structura are always 'TEXT' and 'DELIMITATA', also for the
    // fixed-width and Excel tests.
    void addStructure(const QString& name, const QString& numberFormat, const QString& delimiter,
                      bool columnHeader, const QString& schemaIni, const QList<Column>& columns) {
        company_.execute(
            QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
                           "Structura, Delimitator, Column_Header, Format_Nr, SchemaIni_Name) "
                           "VALUES (?, 'ACHIZITIE', 'TEXT', 'DELIMITATA', ?, ?, ?, ?)"),
            {name, delimiter, columnHeader, numberFormat, schemaIni});
        // The header flag is written twice over: as Antet and as the choice of destination table,
        // so the two cannot disagree.
        for (const Column& c : columns)
            company_.execute(
                QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                               "Antet, Tabel_Destinatie, Dest_ColumnName, Format) VALUES (?, ?, ?, ?, ?, ?)"),
                {name, c.number, c.header,
                 c.header ? QStringLiteral("Intrari_Antet") : QStringLiteral("Intrari_Continut"),
                 c.destination, c.format});
    }

    platform::db::Connection company_;
    QTemporaryDir dir_;
};

// A structure name holding a quote reads its own rows; the copy is read under its Schema.ini section.
TEST_F(PreluareFisiere, ADelimitedSourceIsPreparedAndReadInTheSortOrder) {
    const QString name = QStringLiteral("Furnizor 'A'");
    addStructure(name, QStringLiteral("RO"), QStringLiteral(";"), true,
                 QStringLiteral("Format=Delimited(;)\r\nColNameHeader=True"),
                 {{1, true, QStringLiteral("Document_Numar"), QStringLiteral("TEXT")},
                  {2, false, QStringLiteral("Valoare"), QStringLiteral("NUMBER")}});
    // A decoy with a similar name, another delimiter and no header line. Were its rows picked up
    // for "Furnizor 'A'", the expected copy below would not come out.
    addStructure(QStringLiteral("Furnizor"), QString(), QStringLiteral("|"), false, QString(),
                 {{1, true, QStringLiteral("Document_Numar"), QStringLiteral("TEXT")}});
    const QString source = dir_.filePath(QStringLiteral("facturi.csv"));
    // Amounts in the RO format: the point groups thousands and the comma starts the decimals, so
    // "1.234,50" is 1234.5.
    writeBytes(source, "\"Numar\";\"Suma\"\r\n\"F1\";\"1.234,50\"\r\n\"F2\";\"7,25\"\r\n");
    // The same source is prepared once for each decimal setting, and the second pass must replace
    // the copy of the first. In the copy the header line keeps its quotes, while data lines lose
    // theirs, lose the thousands point, take the decimal sign of the setting and end with one more
    // delimiter.
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma);
        core::shared().Decimal_Comma_Locale = comma;
        Prepare_Delimited_Text(source, name);
        const QString copy = platform::readers::normalisedCopyPath(source);
        EXPECT_EQ(readBytes(copy), comma ? QByteArray("\"Numar\";\"Suma\"\r\nF1;1234,50;\r\nF2;7,25;\r\n")
                                         : QByteArray("\"Numar\";\"Suma\"\r\nF1;1234.50;\r\nF2;7.25;\r\n"));
        // Sorted as numbers, 7.25 comes before 1234.5 and F2 is first; sorted as text, "1234"
        // would come before "7" and F1 would be first.
        const auto rows = Open_Text_Source(copy, QStringLiteral("ORDER BY Suma"));
        ASSERT_EQ(rows->recordCount(), 2);
        EXPECT_EQ(rows->value(QStringLiteral("Numar")).toString(), QStringLiteral("F2"));
        EXPECT_DOUBLE_EQ(rows->value(QStringLiteral("Suma")).toDouble(), 7.25);
    }
    // Keeps the whole ErrorInfo, since both number and source are checked. If nothing is thrown, a
    // default ErrorInfo comes back. The name asked for here was not stored, and that has to
    // surface as NoCurrentRecord.
    const ErrorInfo e = [&] {
        try {
            Prepare_Delimited_Text(source, QStringLiteral("Furnizor 'B'"));
        } catch (const Error& error) {
            return error.info();
        }
        return ErrorInfo();
    }();
    EXPECT_EQ(e.number, err::NoCurrentRecord);
    EXPECT_EQ(e.source, platform::readers::ErrorSource);
}

TEST_F(PreluareFisiere, AFixedWidthSourceIsReadItself) {
    // The names and types used for reading, Cod and Cant, come from the Schema.ini text; the
    // structure's own column list holds only Cod_Articol.
    addStructure(QStringLiteral("Fix"), QString(), QString(), false,
                 QStringLiteral("Format=FixedLength\r\nColNameHeader=False\r\nCol1=Cod Text Width 3\r\n"
                                "Col2=Cant Integer Width 4"),
                 {{1, false, QStringLiteral("Cod_Articol"), QStringLiteral("TEXT")}});
    const QString source = dir_.filePath(QStringLiteral("fix.txt"));
    // Each line is 3 + 4 characters: "AB " and "  12", then "CD " and "   3".
    writeBytes(source, "AB   12\r\nCD    3\r\n");
    // Must run before the source is opened: it writes Schema.ini beside the source, with a section
    // named after the file. The source itself is then read, with no prepared copy.
    Write_Fixed_Schema_Ini(source, QStringLiteral("Fix"));
    EXPECT_TRUE(readBytes(dir_.filePath(QStringLiteral("Schema.ini"))).startsWith("[fix.txt]\r\n"));
    // Cant is an Integer column, so 3 sorts before 12 and the second line of the file comes first.
    const auto rows = Open_Text_Source(source, QStringLiteral("ORDER BY Cant"));
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->value(QStringLiteral("Cod")).toString(), QStringLiteral("CD"));
    EXPECT_EQ(rows->value(QStringLiteral("Cant")).toInt(), 3);
}

// Three documents in ten lines give three header rows and ten detail rows, whatever the sort text.
TEST_F(PreluareFisiere, TextHeaderAndDetailRows) {
    addStructure(QStringLiteral("Pachet"), QStringLiteral("EN"), QStringLiteral("TAB"), false,
                 QStringLiteral("Format=TabDelimited\r\nColNameHeader=False"),
                 {{1, true, QStringLiteral("Document_Numar"), QStringLiteral("TEXT")},
                  {2, true, QStringLiteral("Document_Data"), QStringLiteral("TEXT")},
                  {3, false, QStringLiteral("Cod_Articol"), QStringLiteral("TEXT")},
                  {4, false, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")}});
    QByteArray text;
    // D1 stands on four lines, D2 and D3 on three each, and they are interleaved, so grouping only
    // neighbouring lines would give more than three headers. Skipping the first letter with + 1
    // turns "D2" into the date 2024-03-02, so number and date change together.
    const char* documents[] = {"D1", "D2", "D1", "D3", "D2", "D1", "D3", "D3", "D2", "D1"};
    for (int i = 0; i < 10; ++i)
        text += QByteArray(documents[i]) + "\t2024-03-0" + QByteArray(documents[i] + 1) + "\tA" +
                QByteArray::number(i) + "\t1,00" + QByteArray::number(i) + ".5\r\n";
    const QString source = dir_.filePath(QStringLiteral("pachet.txt"));
    writeBytes(source, text);
    Prepare_Delimited_Text(source, QStringLiteral("Pachet"));
    const QString copy = platform::readers::normalisedCopyPath(source);
    // The second sort text would put the last line first, with 1009.5. The first detail row is
    // still expected to be 1000.5, read from "1,000.5" in the EN format, so the mapped readers
    // must keep the file order.
    for (const QString& sort : {QString(), QStringLiteral("ORDER BY F4 DESC")}) {
        const auto header = Open_Text_Header_Rows(copy, sort, QStringLiteral("Pachet"));
        ASSERT_EQ(header->recordCount(), 3);
        EXPECT_EQ(header->value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("D1"));
        header->moveLast();
        EXPECT_EQ(header->value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("D3"));
        const auto detail = Open_Text_Detail_Rows(copy, sort, QStringLiteral("Pachet"));
        ASSERT_EQ(detail->recordCount(), 10);
        EXPECT_DOUBLE_EQ(detail->value(QStringLiteral("Cantitate")).toDouble(), 1000.5);
    }
}

// A sheet of two invoices in five lines: two header rows in order of first appearance, five details.
TEST_F(PreluareFisiere, ExcelHeaderAndDetailRows) {
    addStructure(QStringLiteral("Excel"), QString(), QString(), false, QString(),
                 {{1, true, QStringLiteral("Document_Numar"), QStringLiteral("TEXT")},
                  {2, true, QStringLiteral("Cod_Furnizor"), QStringLiteral("TEXT")},
                  {3, false, QStringLiteral("Cod_Articol"), QStringLiteral("TEXT")}});
    // One description is copied three times and only the names are then changed. These sheet
    // titles differ from the destination names, so the mapping has to go by column number.
    platform::db::FieldInfo text;
    text.adoType = platform::db::ado::VarWChar;
    text.definedSize = 20;
    QList<platform::db::FieldInfo> fields(3, text);
    fields[0].name = QStringLiteral("Factura");
    fields[1].name = QStringLiteral("Furnizor");
    fields[2].name = QStringLiteral("Articol");
    platform::db::RecordsetBuilder b(fields);
    for (const char* line : {"F9 P1 a", "F3 P2 b", "F9 P1 c", "F3 P2 d", "F9 P1 e"}) {
        for (const QString& v : QString::fromLatin1(line).split(QLatin1Char(' ')))
            b.appendText(v);
        b.endRow();
    }
    const QString path = dir_.filePath(QStringLiteral("facturi.xlsx"));
    // writeXlsx gives back a value only on failure; the test stops here then, as the readers would
    // have no workbook.
    ASSERT_FALSE(platform::xlsx::writeXlsx(*b.finish(), path).has_value());

    // The sort text would put F3 before F9. F9 is expected first because it appears first in the
    // sheet.
    const auto header = Open_Excel_Header_Rows(path, QStringLiteral("Sheet1"),
                                               QStringLiteral("ORDER BY Factura"), QStringLiteral("Excel"));
    ASSERT_EQ(header->recordCount(), 2);
    EXPECT_EQ(header->value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("F9"));
    EXPECT_EQ(header->value(QStringLiteral("Cod_Furnizor")).toString(), QStringLiteral("P1"));
    const auto detail = Open_Excel_Detail_Rows(path, QStringLiteral("Sheet1"), {}, QStringLiteral("Excel"));
    ASSERT_EQ(detail->recordCount(), 5);
    EXPECT_EQ(detail->value(QStringLiteral("Cod_Articol")).toString(), QStringLiteral("a"));
    // A sheet name the workbook does not hold must be told as a missing table, not as an empty
    // result.
    EXPECT_EQ(test::errorOf([&] {
                  Open_Excel_Detail_Rows(path, QStringLiteral("Foaie"), {}, QStringLiteral("Excel"));
              }),
              err::SourceTableMissing);
    // A sort text that goes on with a second statement after the semicolon must end in
    // EngineError.
    EXPECT_EQ(test::errorOf([&] {
                  Open_Excel_Source(path, QStringLiteral("Sheet1"),
                                    QStringLiteral("ORDER BY 1; ATTACH 'q.db' AS q"));
              }),
              err::EngineError);
}

} // namespace
