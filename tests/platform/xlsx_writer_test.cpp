// The spreadsheet writer: what each kind of value becomes, where the rows start, and failures.
#include "platform/db/recordset.h"
#include "platform/xlsx/xlsx_writer.h"
#include "recordset_rows.h"
#include "xlsx_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qo::test;
namespace xlsx = qo::platform::xlsx;

namespace {

// Each test gets its own temporary folder, removed with the fixture, so file names may repeat
// between tests.
class XlsxWriter : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// Three rows of every kind of value a recordset holds.
std::shared_ptr<Recordset> mixedRows() {
    // Values are appended in the order of these fields, which become columns A to G. The rows of
    // the recordset start at sheet row 2, below the header.
    RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 20), fieldOf("Cantitate", ado::Integer),
                        fieldOf("Pret", ado::Numeric, 0, 18, 2), fieldOf("Curs", ado::Double),
                        fieldOf("Data", ado::Date), fieldOf("Activ", ado::Boolean),
                        fieldOf("Poza", ado::LongVarBinary)});
    b.appendText(QStringLiteral("007"));
    b.appendInt(12);
    b.appendValue(QVariant(10.25));
    b.appendDouble(4.9751);
    b.appendDate(QDate(2024, 3, 15));
    b.appendInt(1);
    b.appendBytes(QByteArray("\x01\x02", 2));
    b.endRow();
    // The ampersand, quotes and angle brackets must be escaped in the sheet's XML, or the reader
    // would not get this text back.
    b.appendText(QStringLiteral("Mere, pere & \"prune\" <1>"));
    for (int i = 0; i < 6; ++i)
        b.appendNull();
    b.endRow();
    // Longer than the 32767 characters a cell can hold, so the writer has to cut it.
    b.appendText(QString(40000, QLatin1Char('x')));
    b.appendInt(-3);
    // The row ends after two of seven values. The fields left out count as null, which is why C4
    // is expected to be missing.
    b.endRow();
    return b.finish();
}

} // namespace

TEST_F(XlsxWriter, EachKindOfValueKeepsItsNature) {
    auto rs = mixedRows();
    // writeXlsx returns its error, so a false result means the file was written.
    ASSERT_FALSE(xlsx::writeXlsx(*rs, path("a.xlsx")));
    const auto cells = readSheet(path("a.xlsx"));

    struct Case {
        const char* ref;
        const char* type; // "" number, "str" any kind of text, "b" boolean
        const char* text;
    };
    // "007" has to stay text or it would lose its zeros. The date becomes a day count: 15 March
    // 2024 is 45366 days after 30 December 1899. Binary data is not written; its cell shows "Array
    // Field".
    const Case cases[] = {
        {"A1", "str", "Cod"},
        {"E1", "str", "Data"},
        {"G1", "str", "Poza"},
        {"A2", "str", "007"},
        {"B2", "", "12"},
        {"C2", "", "10.25"},
        {"D2", "", "4.9751"},
        {"E2", "", "45366"},
        {"F2", "b", "1"},
        {"G2", "str", "Array Field"},
        {"A3", "str", "Mere, pere & \"prune\" <1>"},
        {"B4", "", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // A missing reference would read as an empty cell with an empty type, which looks like a
        // number, so presence is checked first.
        ASSERT_TRUE(cells.contains(QString::fromLatin1(c.ref)));
        const SheetCell& cell = cells[QString::fromLatin1(c.ref)];
        // A text may be stored in the cell or in the shared string table; readSheet resolves both,
        // and either form is accepted.
        if (QByteArray(c.type) == "str")
            EXPECT_TRUE(cell.type == QLatin1String("s") || cell.type == QLatin1String("inlineStr"))
                << cell.type.toStdString();
        else
            EXPECT_EQ(cell.type, QString::fromLatin1(c.type));
        EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
    }
    // Null cells stay empty; the date carries a date format; an over-long text is cut to the cell limit.
    for (const char* ref : {"B3", "C3", "D3", "E3", "F3", "G3", "C4"})
        EXPECT_FALSE(cells.contains(QString::fromLatin1(ref))) << ref;
    EXPECT_EQ(cells[QStringLiteral("A4")].text.size(), 32767);
    const QString styles = QString::fromUtf8(zipMember(path("a.xlsx"), QStringLiteral("xl/styles.xml")));
    EXPECT_FALSE(cells[QStringLiteral("E2")].style.isEmpty());
    // The style index in the cell does not tell the format by itself, so the format code is looked
    // up in the styles part.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"dd.mm.yyyy\""))) << styles.toStdString();

    // Widths follow the longest text and stop at the cap.
    const QString sheet =
        QString::fromUtf8(zipMember(path("a.xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")));
    // Captures the first column of a width entry and its width.
    QRegularExpression col(QStringLiteral("<col min=\"(\\d+)\" max=\"\\d+\" width=\"([\\d.]+)\""));
    QMap<int, double> widths;
    for (auto it = col.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        widths[m.captured(1).toInt()] = m.captured(2).toDouble();
    }
    // One entry per field is expected; neighbouring columns merged into one range would lower the
    // count.
    ASSERT_EQ(widths.size(), 7);
    // Column 1 holds the text of 40000 characters and so reaches the cap, with a tolerance of one.
    EXPECT_NEAR(widths[1], xlsx::MaxColumnWidth, 1);
    EXPECT_LT(widths[2], 15);
    EXPECT_GT(widths[7], widths[2]); // "Array Field" is wider than "Cantitate" and its numbers
}

TEST_F(XlsxWriter, RowsStartAtTheCurrentRowAndTheRecordsetStaysPut) {
    struct Case {
        const char* what;
        int moveTo; // absolute position, 0 = BOF, -1 = EOF
        QList<int> ids;
    };
    const Case cases[] = {
        {"fresh", 1, {1, 2, 3, 4, 5}},
        {"third row", 3, {3, 4, 5}},
        {"before the first", 0, {1, 2, 3, 4, 5}},
        {"past the last", -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = fiveRows();
        // Stepping back from the first row reaches the position before it, and stepping on from
        // the last row the position past it. A fresh recordset stands on row 1.
        if (c.moveTo > 0)
            rs->setAbsolutePosition(c.moveTo);
        else if (c.moveTo == 0)
            rs->movePrevious();
        else
            rs->moveLast(), rs->moveNext();
        const int before = rs->absolutePosition();
        // The cases write to the same name, so an old file has to be replaced completely: rows
        // left from the case before would show up in "past the last", which expects none.
        ASSERT_FALSE(xlsx::writeXlsx(*rs, path("r.xlsx")));
        EXPECT_EQ(rs->absolutePosition(), before);
        const auto cells = readSheet(path("r.xlsx"));
        QList<int> ids;
        // Reads column A from row 2 down to the first missing cell, so the ids give both the rows
        // written and their order.
        for (int r = 2; cells.contains(QStringLiteral("A%1").arg(r)); ++r)
            ids << cells[QStringLiteral("A%1").arg(r)].text.toInt();
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(cells[QStringLiteral("F1")].text, QStringLiteral("Nota")); // the header is always there
    }
}

TEST_F(XlsxWriter, EmptyRecordsetGivesTheHeaderOnly) {
    RecordsetBuilder b(
        {fieldOf("Cod_Partener", ado::VarChar, 20), fieldOf("Nume_Partener", ado::VarChar, 150)});
    auto rs = b.finish();
    ASSERT_FALSE(xlsx::writeXlsx(*rs, path("e.xlsx")));
    const auto cells = readSheet(path("e.xlsx"));
    // QMap returns its keys sorted, so the comparison does not depend on the order of writing. Any
    // data row would add keys such as A2.
    EXPECT_EQ(cells.keys(), (QStringList{QStringLiteral("A1"), QStringLiteral("B1")}));
    EXPECT_EQ(cells[QStringLiteral("B1")].text, QStringLiteral("Nume_Partener"));
}

TEST_F(XlsxWriter, UnwritablePathIsReportedNotThrown) {
    auto rs = fiveRows();
    const auto error = xlsx::writeXlsx(*rs, path("missing-folder/x.xlsx"));
    // The error is read through below, so the test must stop here if there is none.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 75);
    EXPECT_FALSE(error->description.isEmpty());
}

TEST(XlsxExportPath, NamesAreNewAndKept) {
    const QString a = xlsx::uniqueExportPath();
    const QString b = xlsx::uniqueExportPath();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QDir::tempPath() + QStringLiteral("/Quorendo_")));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".xlsx")));
    // The file exists as soon as the name is handed out, which keeps a later call from choosing
    // the same name. Whoever asks for a path also gets a file to remove.
    EXPECT_TRUE(QFile::exists(a));
    // These files lie in the shared temporary folder and no fixture deletes them.
    QFile::remove(a);
    QFile::remove(b);
}
