// The text sources: the normalised copy of a delimited file and its Schema.ini, the fixed-width
// section, the text reader, and the sort text run in the sandbox.
#include "readers_support.h"

#include "platform/db/recordset.h"
#include "platform/readers/copy_path.h"
#include "platform/readers/delimited_copy.h"
#include "platform/readers/source_error.h"
#include "platform/readers/source_readers.h"
#include "platform/readers/text_reader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::readers;
using qo::test::failureOf;
using qo::test::readBytes;
using qo::test::writeBytes;

namespace {

// Columns are numbered from 1, and the flag marks a number column: by default the first is text
// and the second a number. The Schema.ini body has neither a section line nor a final line end,
// because the code under test adds both. It names the semicolon even when another delimiter is
// passed, since the body is copied as given and not derived from the delimiter.
DelimitedStructure structure(const QString& delimiter, const QString& numberFormat = {},
                             QList<DelimitedStructure::Column> columns = {{1, false}, {2, true}}) {
    DelimitedStructure s;
    s.delimiter = delimiter;
    s.numberFormat = numberFormat;
    s.columns = columns;
    s.schemaIniBody = QStringLiteral("Format=Delimited(;)\r\nColNameHeader=False");
    return s;
}

TEST(CopyPath, StaysInTheSourcesFolder) {
    // A file name longer than four characters loses its last four, whatever they are: date.txt
    // becomes date, but pachet.text keeps its dot. Names of four or fewer are kept whole, so abcd
    // does not shrink to nothing. The length counts the file name alone, without the folder.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/x/facturi.csv"), QStringLiteral("/x/facturi_Nou.txt")},
        {QStringLiteral("/x/date.txt"), QStringLiteral("/x/date_Nou.txt")},
        {QStringLiteral("/x/pachet.text"), QStringLiteral("/x/pachet._Nou.txt")},
        {QStringLiteral("/x/ab"), QStringLiteral("/x/ab_Nou.txt")},
        {QStringLiteral("/x/abcd"), QStringLiteral("/x/abcd_Nou.txt")},
        {QStringLiteral("ab"), QStringLiteral("ab_Nou.txt")},
        {QStringLiteral("/x/.."), QStringLiteral("/x/.._Nou.txt")},
    };
    for (const auto& [source, copy] : cases)
        EXPECT_EQ(normalisedCopyPath(source), copy) << source.toStdString();
}

// The copy keeps the bytes of each field, ends every field with the delimiter, removes the quotes and
// converts the number columns of an RO or EN file to the locale's form.
TEST(DelimitedCopy, WritesTheNormalisedLines) {
    struct Case {
        const char* name;
        QByteArray source;
        DelimitedStructure structure;
        bool commaLocale;
        QByteArray copy;
    };
    // Without a header the copy starts with an empty line. Line ends become CRLF, also after a
    // last line that had none. Quotes do not protect a delimiter, so "A;1" splits into two fields.
    // With RO, 1.234,50 loses its grouping dot and takes the decimal sign of the target locale,
    // giving 1234.50 or 1234,50; the trailing zero shows that the text is edited and not printed
    // from a number. Without a number format nothing is converted, and a line may have too few
    // fields.
    const Case cases[] = {
        {"tab", "a\t1\r\nb\t2", structure(QStringLiteral("TAB")), false, "\r\na\t1\t\r\nb\t2\t\r\n"},
        {"blank", "a 1 x\n", structure(QStringLiteral("SPATIU")), false, "\r\na 1 x \r\n"},
        {"quoted delimiter splits", "\"A;1\";2\n", structure(QStringLiteral(";")), false, "\r\nA;1;2;\r\n"},
        {"RO point locale", "\"A1\";\"1.234,50\"\r\n", structure(QStringLiteral(";"), QStringLiteral("RO")),
         false, "\r\nA1;1234.50;\r\n"},
        {"RO comma locale", "\"A1\";\"1.234,50\"\r\n", structure(QStringLiteral(";"), QStringLiteral("RO")),
         true, "\r\nA1;1234,50;\r\n"},
        {"no number format", "\"A1\";\"1.234,50\"\r\n", structure(QStringLiteral(";")), false,
         "\r\nA1;1.234,50;\r\n"},
        {"EN point locale", "A1|1,234.56\n", structure(QStringLiteral("|"), QStringLiteral("EN")), false,
         "\r\nA1|1234.56|\r\n"},
        {"EN comma locale", "A1|1,234.56\n", structure(QStringLiteral("|"), QStringLiteral("EN")), true,
         "\r\nA1|1234,56|\r\n"},
        {"text columns keep their characters", "1.5,x;2\n",
         structure(QStringLiteral(";"), QStringLiteral("RO"), {{1, false}, {2, true}}), false,
         "\r\n1.5,x;2;\r\n"},
        {"a short line copied without number format", "a;1\nb\n", structure(QStringLiteral(";")), false,
         "\r\na;1;\r\nb;\r\n"},
        {"bytes of another code page pass unchanged", "\xe2\xa8;\xff\n", structure(QStringLiteral(";")),
         false, "\r\n\xe2\xa8;\xff;\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for every case, so a copy or Schema.ini from the case before cannot satisfy
        // the checks.
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("date.txt"));
        writeBytes(source, c.source);
        EXPECT_EQ(prepareDelimitedText(source, c.structure, c.commaLocale),
                  dir.filePath(QStringLiteral("date_Nou.txt")));
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("date_Nou.txt"))), c.copy);
        // The section is named after the copy and not after the source, because the copy is what
        // the text reader opens next.
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("Schema.ini"))),
                  QByteArray("[date_Nou.txt]\r\nFormat=Delimited(;)\r\nColNameHeader=False\r\n"));
    }
}

TEST(DelimitedCopy, CopiesTheHeaderLineUnchanged) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("facturi.csv"));
    writeBytes(source, "\"Cod\";\"Suma 1.000\"\r\n\"A1\";\"1.234,50\"\r\n");
    DelimitedStructure s = structure(QStringLiteral(";"), QStringLiteral("RO"));
    // The header line takes the place of the empty first line. It keeps its quotes, gets no
    // closing delimiter, and the 1.000 in its second name is not treated as a number; conversion
    // starts with the line after it.
    s.columnHeader = true;
    prepareDelimitedText(source, s, false);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("facturi_Nou.txt"))),
              QByteArray("\"Cod\";\"Suma 1.000\"\r\nA1;1234.50;\r\n"));
}

// A failure before the copy is written leaves the earlier copy and Schema.ini, and no file open.
TEST(DelimitedCopy, AFailureLeavesTheEarlierFiles) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("date.txt"));
    writeBytes(source, "A1;1\n");
    // A successful run first, so that there are earlier files to preserve. Their bytes and the
    // number of open files are recorded before anything fails.
    prepareDelimitedText(source, structure(QStringLiteral(";"), QStringLiteral("EN")), false);
    const QByteArray copy = readBytes(dir.filePath(QStringLiteral("date_Nou.txt")));
    const QByteArray ini = readBytes(dir.filePath(QStringLiteral("Schema.ini")));
    const int files = qo::test::openFileCount();

    // The first line is good and the second lacks its number column, so the failure comes halfway
    // through the source. With a number format set, that column must exist; the good line must
    // still not reach the old copy.
    writeBytes(source, "A2;2\nB2\n");
    const ErrorInfo shortLine = failureOf(
        [&] { prepareDelimitedText(source, structure(QStringLiteral(";"), QStringLiteral("EN")), false); });
    EXPECT_EQ(shortLine.number, SubscriptOutOfRange);
    EXPECT_EQ(shortLine.source, ErrorSource);
    EXPECT_TRUE(shortLine.description.contains(QStringLiteral("Line 2")))
        << shortLine.description.toStdString();

    // An empty delimiter cannot split a line and is refused as an argument error, with the word in
    // the message.
    const ErrorInfo noDelimiter =
        failureOf([&] { prepareDelimitedText(source, structure(QString()), false); });
    EXPECT_EQ(noDelimiter.number, InvalidArgument);
    EXPECT_TRUE(noDelimiter.description.contains(QStringLiteral("delimiter")));

    // The message has to name the file, as the user sees only the text.
    const ErrorInfo missing = failureOf([&] {
        prepareDelimitedText(dir.filePath(QStringLiteral("lipsa.txt")), structure(QStringLiteral(";")),
                             false);
    });
    EXPECT_EQ(missing.number, err::FileNotFound);
    EXPECT_EQ(missing.source, ErrorSource);
    EXPECT_TRUE(missing.description.contains(QStringLiteral("lipsa.txt")));

    // Compared after all three failures, so none of them may have touched either file.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("date_Nou.txt"))), copy);
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("Schema.ini"))), ini);
    EXPECT_EQ(qo::test::openFileCount(), files);
}

// The folder's Schema.ini holds the section of the last file read; a fixed-width source gets its own
// section and is read itself; a source of four characters or fewer gets <name>_Nou.txt beside it.
TEST(DelimitedCopy, SchemaIniHoldsTheLastFilesSection) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("unu.txt")), "a;1\n");
    writeBytes(dir.filePath(QStringLiteral("ab")), "b;2\n");
    // An older section under a differently cased name. It must be replaced as a whole, not
    // extended, or the folder would collect sections of past files.
    writeBytes(dir.filePath(QStringLiteral("SCHEMA.INI")), "[vechi.txt]\r\nFormat=CSVDelimited\r\n");
    prepareDelimitedText(dir.filePath(QStringLiteral("unu.txt")), structure(QStringLiteral(";")), false);
    prepareDelimitedText(dir.filePath(QStringLiteral("ab")), structure(QStringLiteral(";")), false);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("ab_Nou.txt"))));
    // The file found ignoring case is the one replaced.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Schema.ini"))));
    // Two files were prepared, but only the section of the second is left.
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("SCHEMA.INI"))),
              QByteArray("[ab_Nou.txt]\r\nFormat=Delimited(;)\r\nColNameHeader=False\r\n"));

    const QString fixed = dir.filePath(QStringLiteral("fix.txt"));
    // Widths 4 and 6 cut the first line into "A1  " and "0012.5". The blanks that pad a field are
    // not part of its value, and leading zeros do not matter: the checks below expect A1 and 12.5.
    writeBytes(fixed, "A1  0012.5\r\nB22 0003  \r\n");
    // The body is passed without a final line end, and one is added, as for the delimited copy.
    writeFixedSchemaIni(fixed, QStringLiteral("Format=FixedLength\r\nColNameHeader=False\r\n"
                                              "Col1=Cod Text Width 4\r\nCol2=Suma Double Width 6"));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("SCHEMA.INI"))),
              QByteArray("[fix.txt]\r\nFormat=FixedLength\r\nColNameHeader=False\r\nCol1=Cod Text Width 4\r\n"
                         "Col2=Suma Double Width 6\r\n"));
    const auto rows = openTextSource(fixed, {}, false);
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->field(0).name, QStringLiteral("Cod"));
    EXPECT_EQ(rows->value(QStringLiteral("Cod")).toString(), QStringLiteral("A1"));
    EXPECT_EQ(rows->value(QStringLiteral("Suma")).toDouble(), 12.5);
}

// The copy as the text reader reads it: no header gives F1..Fn and no row for the empty first line;
// the delimiter that ends each line opens no column; numbers read in the locale's form.
TEST(TextReader, ReadsTheNormalisedCopy) {
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("date.txt"));
        writeBytes(source, "\"A1\";\"1.234,50\"\r\n\"B2\";\"7\"\r\n");
        // The same flag goes to the writer and to the reader: the copy holds 1234,50 when it is
        // true and 1234.50 when it is false, and both must read as 1234.5.
        const QString copy =
            prepareDelimitedText(source, structure(QStringLiteral(";"), QStringLiteral("RO")), comma);
        const auto rows = openTextSource(copy, {}, comma);
        // Two and not three: each line of the copy ends with a delimiter, which could pass for an
        // empty third field.
        ASSERT_EQ(rows->fieldCount(), 2);
        EXPECT_EQ(rows->field(0).name, QStringLiteral("F1"));
        EXPECT_EQ(rows->field(1).name, QStringLiteral("F2"));
        ASSERT_EQ(rows->recordCount(), 2);
        EXPECT_EQ(rows->value(0).toString(), QStringLiteral("A1"));
        // The schema body declares no columns, so the number type has to come from the values
        // themselves.
        EXPECT_EQ(rows->value(1).metaType().id(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(rows->value(1).toDouble(), 1234.5);
    }
}

TEST(TextReader, HeaderNamesTypesAndCharacterSets) {
    QTemporaryDir dir;
    // One file with three sections, under a name in small letters, which the reader still finds.
    // Each source picks the section that carries its own name.
    writeBytes(dir.filePath(QStringLiteral("schema.ini")),
               "[a.csv]\r\nFormat=CSVDelimited\r\nColNameHeader=True\r\nCharacterSet=ANSI\r\n"
               "[b.txt]\r\nFormat=TabDelimited\r\nColNameHeader=False\r\nCharacterSet=65001\r\n"
               "Col2=Data DateTime\r\nCol3=Cant Integer\r\nDateTimeFormat=dd.mm.yyyy\r\n"
               "[c.txt]\r\nFormat=Whatever\r\n");
    // Windows-1250: \x8a is S caron; \x98 is no character there and reads as U+FFFD, not nothing.
    writeBytes(dir.filePath(QStringLiteral("a.csv")), "Cod,,Pret\r\n\x8a"
                                                      "1,x,12.5\r\nA\x98,\"y,z\",abc\r\n\r\n");
    const auto a = openTextSource(dir.filePath(QStringLiteral("a.csv")), {}, false);
    // The middle header name is empty, so that column is named F2 after its position.
    ASSERT_EQ(a->fieldCount(), 3);
    EXPECT_EQ(a->field(1).name, QStringLiteral("F2"));
    // The blank line at the end of the file makes no row.
    ASSERT_EQ(a->recordCount(), 2);
    EXPECT_EQ(a->value(0).toString(), QStringLiteral("\u01601"));
    a->moveNext();
    EXPECT_EQ(a->value(0).toString(), QStringLiteral("A\ufffd"));
    // The reader honours quotes around a delimiter, unlike the step that writes the normalised
    // copy.
    EXPECT_EQ(a->value(1).toString(), QStringLiteral("y,z"));
    // A column of numbers and text keeps each value.
    EXPECT_EQ(a->value(2).toString(), QStringLiteral("abc"));

    // UTF-8: an invalid byte reads as U+FFFD.
    writeBytes(dir.filePath(QStringLiteral("b.txt")), "\xc8"
                                                      "\xff\t05.03.2024\t7\r\nok\tnu\tx\r\n");
    const auto b = openTextSource(dir.filePath(QStringLiteral("b.txt")), {}, false);
    ASSERT_EQ(b->recordCount(), 2);
    // Two marks for two bytes: \xc8 begins a sequence that \xff cannot continue, and \xff is not
    // valid on its own. The tab after them still separates the fields.
    EXPECT_EQ(b->value(0).toString(), QStringLiteral("\ufffd\ufffd"));
    // The name comes from the Col2 line, as this section has no header, and the date is read by
    // the section's own DateTimeFormat.
    EXPECT_EQ(b->value(QStringLiteral("Data")).toDate(), QDate(2024, 3, 5));
    EXPECT_EQ(b->value(QStringLiteral("Cant")).toInt(), 7);
    b->moveNext();
    // The text is no date, yet it is kept as it stands even in a column declared DateTime.
    EXPECT_EQ(b->value(QStringLiteral("Data")).toString(), QStringLiteral("nu"));

    writeBytes(dir.filePath(QStringLiteral("c.txt")), "x\r\n");
    // The unknown format in the last section is refused and not replaced by a default.
    const ErrorInfo bad =
        failureOf([&] { openTextSource(dir.filePath(QStringLiteral("c.txt")), {}, false); });
    EXPECT_EQ(bad.number, err::Unreachable);
    EXPECT_EQ(bad.source, ErrorSource);
}

// The sort text runs on the file's rows alone: an ordering clause orders them; a second statement, an
// ATTACH or a write fails the read and reaches no file.
TEST(TextReader, TheSortTextRunsInTheSandbox) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("Schema.ini")),
               "[s.txt]\r\nFormat=Delimited(;)\r\nColNameHeader=True\r\n");
    writeBytes(dir.filePath(QStringLiteral("s.txt")), "Numar;Nume\r\n2;b\r\n10;a\r\n1;c\r\n");
    const QString path = dir.filePath(QStringLiteral("s.txt"));
    // Read as numbers, descending order starts with 10; compared as text, 2 would come first.
    const auto byNumber = openTextSource(path, QStringLiteral("ORDER BY Numar DESC"), false);
    ASSERT_EQ(byNumber->recordCount(), 3);
    EXPECT_EQ(byNumber->value(0).toInt(), 10);
    EXPECT_EQ(byNumber->value(1).toString(), QStringLiteral("a"));
    // A column name in square brackets is understood, and the name "a" belongs to row 10.
    EXPECT_EQ(openTextSource(path, QStringLiteral("ORDER BY [Nume]"), false)->value(0).toInt(), 10);

    // The database in the ATTACH text has a relative name, so the test moves into its own folder;
    // a file created by mistake would then appear where the last check looks.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // The second text is a plain ordering clause over a column that does not exist: it must fail
    // too, and not return unsorted rows.
    for (const QString& sort : {QStringLiteral("ORDER BY 1; ATTACH 'q.db' AS q"),
                                QStringLiteral("ORDER BY Lipsa"), QStringLiteral("; DROP TABLE x")}) {
        SCOPED_TRACE(sort.toStdString());
        const ErrorInfo e = failureOf([&] { openTextSource(path, sort, false); });
        // These checks do not leave the test when they fail, so the working folder is restored
        // below; an ASSERT here would skip that and disturb later tests.
        EXPECT_NE(e.number, 0);
        EXPECT_EQ(e.source, ErrorSource);
    }
    QDir::setCurrent(cwd);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("q.db"))));
}

} // namespace
